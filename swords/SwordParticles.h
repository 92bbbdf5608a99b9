#pragma once
// The emitters of the ultimate styles' pictures: their particles fade to
// nothing, stay where they were emitted (a trail in the world) and rise and
// fall in alpha over their life; some also spray along the turning sword.
#include "engine/particles/ParticleSystem.h"

inline void setGlowTrailParticle(eng::ParticleSystem* p, bool rotateWithSword) {
  if (!p) return;
  eng::Color4F end = p->getEndColor();
  end.a = 0;
  p->setEndColor(end);
  p->setPositionType(eng::ParticleSystem::PositionType::FREE);
  p->setStartAlphaGradient(true);
  if (rotateWithSword) p->setRotateWithSystem(true);
}

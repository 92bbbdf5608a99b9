#pragma once
// Everything that describes an emitter, as read from a particle file or from
// an <emitter> inside a studio file. Units: design units, seconds, degrees
// (counter-clockwise from +x for the emission angle, like a compass on the
// page), colours as floats in 0..1. "Var" fields are +- variances.
#include <string>

#include "engine/core/Math.h"

namespace eng {

enum class ParticlePositionType {
  FREE,      // particles stay where they were emitted (world space)
  RELATIVE,  // particles move with the emitter's parent, not with the emitter
  GROUPED,   // particles move with the emitter
};

struct ParticleConfig {
  float duration = -1;  // seconds of emission; -1 = forever
  int totalParticles = 100;
  float emissionRate = -1;  // per second; -1 = totalParticles / life

  float life = 1, lifeVar = 0;
  float angle = 90, angleVar = 0;
  float speed = 100, speedVar = 0;
  Vec2 gravity;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  Vec2 posVar;

  float startSize = 16, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;  // -1 = same as the start size
  float startSpin = 0, startSpinVar = 0;
  float endSpin = 0, endSpinVar = 0;

  Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
  Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};

  ParticlePositionType positionType = ParticlePositionType::FREE;
  // Alpha follows a curve that rises from 0 and falls back to 0 over each
  // particle's life (peak at mid-life), whatever the start and end alpha.
  bool startAlphaGradient = false;
  // Emission direction and particle rotation follow the emitter's rotation.
  bool rotateWithSystem = false;

  std::string texture;  // image path; empty = a soft round dot
  bool additive = false;
};

}  // namespace eng

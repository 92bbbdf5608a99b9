#pragma once
// What the pause button opens until the pause menu exists: the frozen battle
// picture, a dark veil and a resume button where the pause button was.
// Pushed over the battle scene, so the battle's actions, timers, physics and
// touches all stop; the resume button pops it again.
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Scene.h"

class PauseStandIn : public eng::Layer {
 public:
  // picture: the battle as it was (may be null without a renderer).
  static eng::Scene* scene(eng::RenderTexture* picture, const eng::Vec2& buttonPos);
  static PauseStandIn* create(eng::RenderTexture* picture, const eng::Vec2& buttonPos);
  bool initWithPicture(eng::RenderTexture* picture, const eng::Vec2& buttonPos);

  void onEnter() override;
  // Pops the scene (once) and lets the sound go on.
  void resumeBattle();

 private:
  bool m_bLeaving = false;
};

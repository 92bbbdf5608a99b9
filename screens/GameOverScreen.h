#pragma once
// The screen after the hero's death, in its simplest form: a tip and one
// button that plays the lost level again.
#include "common/GameKinds.h"
#include "engine/scene/Scene.h"

class GameOverScreen : public eng::Layer {
 public:
  static eng::Scene* createScene(LevelKind area, int levelCount, int level);
  static GameOverScreen* create(LevelKind area, int levelCount, int level);
  bool init(LevelKind area, int levelCount, int level);
  // Plays the level again.
  void replay();

  static constexpr float kReplayX = 640, kReplayY = 260;

 private:
  using eng::Layer::init;
  LevelKind m_eArea = e_village;
  int m_iLevelCount = 1;
  int m_iLevel = 1;
};

#pragma once
// A running physics scene with a light-sword manager in it, stepped at
// 1/60 s, with the effects and substitutes managers in place and the
// "heroRoundComp" posts counted.
#include <gtest/gtest.h>

#include "app/GlobalOperationsManager.h"
#include "common/EffectsManager.h"
#include "common/GameNotifications.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/KeyValueStore.h"
#include "swords/LightSwordManager.h"
#include "swords/NormalLightSword.h"
#include "swords/SwordsSubstitutesManager.h"
#include "game_env.h"

class SwordsTest : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(7, eng::LogLevel::Error);
    scene = eng::Scene::create();
    physics = eng::PhysicsWorld::create(scene);
    root = eng::Node::create();
    scene->addChild(root);
    root->addChild(EffectsManager::getInstance(), 60);
    root->addChild(SwordsSubstitutesManager::getInstance(), 40);
    manager = LightSwordManager::create();
    root->addChild(manager, 49);
    eng::NotificationCenter::instance().addObserver(this, GameNotifications::heroRoundComp,
                                                    [this](eng::Ref*) { ++roundsOver; });
    eng::Director::instance().runWithScene(scene);
    step();
  }
  // Frames of `seconds` at 1/60 s.
  static int frames(float seconds) { return int(seconds * 60 + 0.5f); }
  // A launch from the left of the screen towards the right, then the split.
  void launchAndSplit() {
    manager->shootSword({300, 360}, {400, 0}, e_normalProperty);
    step(frames(LightSwordManager::kDivideDelay) + 1);
  }
  // Loses a sub-sword (not the leader) as a wall would take it.
  void loseSubSword() {
    for (const auto& s : manager->getSwords())
      if (s.get() != manager->getMajorSword()) {
        manager->dealCollisionEventHappen(s.get(), e_objObstacle, "");
        return;
      }
  }

  eng::Scene* scene = nullptr;
  eng::PhysicsWorld* physics = nullptr;
  eng::Node* root = nullptr;
  LightSwordManager* manager = nullptr;
  int roundsOver = 0;
};

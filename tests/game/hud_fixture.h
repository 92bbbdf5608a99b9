/*
 * Puts a battle HUD into a running scene and starts its first level, so that a test can step
 * frames and compare the notifications that come out. The scene runs for a frame before the
 * recorder listens, and the recorder listens before the level starts.
 */
#pragma once
// A running scene holding one battle HUD on town level 1 (the real HUD
// assets), with a recorder of the notifications the HUD posts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LoadingBar.h"
#include "hud/MainScreenUILayer.h"
#include "hud/SwordsLightUI.h"
#include "game_env.h"

class HudTest : public GameEnv {
 protected:
  void SetUp() override {
    resetGame();
    eng::Scene* scene = eng::Scene::create();
    hud = MainScreenUILayer::create(e_village, 1);
    scene->addChild(hud, 100);
    eng::Director::instance().runWithScene(scene);
    step();
    // Whatever newLevelStart posts is therefore already in the log; a test that compares exact
    // lines clears it first.
    log.listen({GameNotifications::enemyRoundComp, GameNotifications::addLight, GameNotifications::removeLight,
                GameNotifications::clearLight, GameNotifications::closeAdd, GameNotifications::refreshBar,
                GameNotifications::switchUpdateBar});
    hud->newLevelStart(e_village, 1);
  }
  void TearDown() override {
    log.lines.clear();
    GameEnv::TearDown();
  }
  // Asks the HUD each time, because a new level replaces the tray object.
  size_t cells() const { return hud->getSwordsLightUI()->getLights().size(); }

  MainScreenUILayer* hud = nullptr;
  NotificationLog log;
};

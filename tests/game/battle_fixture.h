#pragma once
// The base of the tests that play the real battle scene: a fresh director,
// an in-memory store with the help guide off (the level, not its help), and
// a level stepped until it is playable.
#include <gtest/gtest.h>

#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/GameNotifications.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"
#include "game_env.h"

class BattleFixture : public GameEnv {
 protected:
  // Call from SetUp, after registering the test's own observers on `this`:
  // ASSERT_NO_FATAL_FAILURE(startBattle());
  void startBattle(LevelKind area = e_village, int level = 1) {
    resetGame(7, eng::LogLevel::Off);
    GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(false, false);
    eng::NotificationCenter::instance().addObserver(this, GameNotifications::levelStartComp,
                                                    [this](eng::Ref*) { started = true; });
    eng::Director::instance().runWithScene(MainScreenLogic::createScene(area, 11, level));
    for (int i = 0; i < 600 && !started; ++i) step();
    ASSERT_TRUE(started) << "the level never became playable";
    world = GameManager::getInstance()->getMainScreenLogic()->getWorldLayer();
    ASSERT_NE(world, nullptr);
  }

  bool started = false;
  MainScreenPictures* world = nullptr;
};

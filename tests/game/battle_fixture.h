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

class BattleFixture : public ::testing::Test {
 protected:
  // Call from SetUp, after registering the test's own observers on `this`:
  // ASSERT_NO_FATAL_FAILURE(startBattle());
  void startBattle(LevelKind area = e_village, int level = 1) {
    eng::Director::reset();
    eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
    eng::KeyValueStore::useInMemory();
    GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(false, false);
    eng::Log::setLevel(eng::LogLevel::Off);
    eng::Director::instance().setRenderEnabled(false);
    eng::NotificationCenter::instance().addObserver(this, GameNotifications::levelStartComp,
                                                    [this](eng::Ref*) { started = true; });
    eng::Director::instance().runWithScene(MainScreenLogic::createScene(area, 11, level));
    for (int i = 0; i < 600 && !started; ++i) step();
    ASSERT_TRUE(started) << "the level never became playable";
    world = GameManager::getInstance()->getMainScreenLogic()->getWorldLayer();
    ASSERT_NE(world, nullptr);
  }
  void TearDown() override {
    eng::NotificationCenter::instance().removeAllObservers(this);
    eng::Director::reset();
    eng::Log::setLevel(eng::LogLevel::Info);
  }
  static void step(int n = 1) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(1.f / 60.f);
  }

  bool started = false;
  MainScreenPictures* world = nullptr;
};

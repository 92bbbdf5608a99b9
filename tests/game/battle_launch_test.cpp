// The real battle scene on town level 1: a drag and lift launches (the shot
// state moves to 1); a lift in the cancel area at the top launches nothing.
#include <gtest/gtest.h>

#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"

namespace {

class BattleLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
    eng::KeyValueStore::useInMemory();
    GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(false, false);  // the level, not its help
    eng::Log::setLevel(eng::LogLevel::Error);
    eng::Director::instance().setRenderEnabled(false);
    eng::NotificationCenter::instance().addObserver(this, "levelStartComp", [this](eng::Ref*) { started = true; });
    eng::Director::instance().runWithScene(MainScreenLogic::createScene(e_village, 11, 1));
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
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(1.f / 60.f);
  }
  void drag(eng::Vec2 from, eng::Vec2 to) {
    auto& d = eng::Director::instance();
    d.queueTouch(eng::TouchPhase::BEGAN, 1, from);
    step();
    for (int i = 1; i <= 10; ++i) {
      d.queueTouch(eng::TouchPhase::MOVED, 1, from + (to - from) * (i / 10.f));
      step();
    }
    d.queueTouch(eng::TouchPhase::ENDED, 1, to);
    step();
  }
  bool started = false;
  MainScreenPictures* world = nullptr;
};

TEST_F(BattleLaunch, DragAndLiftLaunches) {
  EXPECT_EQ(world->getShotState(), 0);
  drag({300, 250}, {700, 400});
  EXPECT_EQ(world->getShotState(), 1);
}

TEST_F(BattleLaunch, LiftInTheCancelAreaLaunchesNothing) {
  drag({300, 250}, {640, 675});
  EXPECT_EQ(world->getShotState(), 0);
}

}  // namespace

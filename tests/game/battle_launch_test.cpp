// The real battle scene on town level 1: a drag and lift launches (the shot
// state moves to 1); a lift in the cancel area at the top launches nothing.
#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace {

class BattleLaunch : public BattleFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startBattle()); }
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

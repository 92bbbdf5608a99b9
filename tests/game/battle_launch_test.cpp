// The real battle scene on town level 1: a drag and lift launches (the shot
// state moves to 1); a lift in the cancel area at the top launches nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "swords/SwordsManager.h"

namespace {

class BattleLaunch : public BattleFixture {
 protected:
  // A fatal check inside startBattle returns only from that helper. This wrapper passes the
  // failure on, and gtest then skips the test body, which would use a null world.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startBattle()); }
  // Sends one touch event per frame: the press, ten equal moves, then the lift at the end point.
  // From 300,250 to 700,400 each move adds 40,15, so the first lands on 340,265.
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

TEST_F(BattleLaunch, LiftsFarOffTheScreenLaunchAndTheBattleGoesOn) {
  // Squaring 1e30 or 3e38 overflows a float to infinity, so a length or direction worked out from
  // such a lift could turn into a value that is not finite.
  const eng::Vec2 table[] = {{700, 1e30f}, {700, -1e30f}, {1e9f, 400}, {-1e9f, 400}, {3e38f, 3e38f}, {900, 1e7f}};
  for (const eng::Vec2& to : table) {
    SCOPED_TRACE(testing::Message() << to.x << "," << to.y);
    std::vector<std::string> errors;
    // startBattle passes Off as the log level, so it has to be lowered again in each round for
    // errors to reach the sink.
    eng::Log::setLevel(eng::LogLevel::Warn);
    eng::Log::setSink([&](eng::LogLevel l, const std::string& m) {
      if (l >= eng::LogLevel::Error) errors.push_back(m);
    });
    drag({300, 250}, to);
    for (int i = 0; i < 180; ++i) {
      step();
      const eng::Vec2 lead = world->getSwordsManager()->getCurMajorPosition();
      ASSERT_TRUE(std::isfinite(lead.x) && std::isfinite(lead.y)) << "frame " << i;
    }
    eng::Log::setSink(nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // startBattle steps only while this is false; left true, it would take the new battle as ready
    // without running a frame.
    started = false;
    ASSERT_NO_FATAL_FAILURE(startBattle());
  }
}

}  // namespace

// The round clock: 8 s of incense from the first launch; at each burn-out
// "enemyRoundComp", one more sword-qi cell, the halo, the bars refilled.
#include <cmath>

#include "engine/ui/LoadingBar.h"
#include "hud_fixture.h"

namespace {

using RoundClock = HudTest;

TEST_F(RoundClock, BurnsOutOnTheFirstFrameAfterEightSeconds) {
  ASSERT_EQ(cells(), 4u);  // town 1 starts with four cells
  log.lines.clear();
  hud->newLevelScheduleStart();
  EXPECT_EQ(log.lines, std::vector<std::string>{"switchUpdateBar true"});
  log.lines.clear();

  step(480);  // exactly 8 s of clock time: not over yet
  EXPECT_EQ(log.count("enemyRoundComp"), 0);
  EXPECT_LT(hud->getLevelClock()->getPercent(), 0.01f);
  step();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"enemyRoundComp", "addLight 0", "refreshBar", "switchUpdateBar true"}));
  EXPECT_EQ(cells(), 5u);
  EXPECT_FLOAT_EQ(hud->getLevelClock()->getPercent(), 100);  // the new round starts at 0

  log.lines.clear();
  step(480);
  EXPECT_EQ(log.count("enemyRoundComp"), 0);
  step();
  EXPECT_EQ(log.count("enemyRoundComp"), 1);
  EXPECT_EQ(cells(), 6u);
}

TEST_F(RoundClock, ALongFrameEndsTheRoundAtOnceAndDropsTheExcess) {
  hud->newLevelScheduleStart();
  step(360);  // 6 s
  EXPECT_NEAR(hud->getLevelClock()->getPercent(), 25, 0.01f);
  log.lines.clear();
  step(1, 3.f);
  EXPECT_EQ(log.count("enemyRoundComp"), 1);
  EXPECT_FLOAT_EQ(hud->getLevelClock()->getPercent(), 100);
  EXPECT_EQ(hud->getTimeSpark()->getPosition(), eng::Vec2(0, 720));
  step(480);
  EXPECT_EQ(log.count("enemyRoundComp"), 1);  // the dropped second does not shorten the next round
  step();
  EXPECT_EQ(log.count("enemyRoundComp"), 2);
}

TEST_F(RoundClock, BarAndSparkFollowTheBurningEnd) {
  eng::ui::LoadingBar* bar = hud->getLevelClock();
  EXPECT_EQ(bar->getDirection(), eng::ui::LoadingBar::Direction::RIGHT);
  EXPECT_EQ(bar->getPosition(), eng::Vec2(1280, 720));
  EXPECT_EQ(bar->getAnchorPoint(), eng::Vec2(1, 1));
  EXPECT_EQ(bar->getScaleX(), 1280);
  EXPECT_EQ(bar->getScaleY(), 10);
  EXPECT_EQ(bar->getOpacity(), 220);
  EXPECT_EQ(hud->getTimeSpark()->getPositionY(), 1000);  // parked until the clock runs

  hud->newLevelScheduleStart();
  step(240);  // half a round
  EXPECT_NEAR(bar->getPercent(), 50, 0.01f);
  EXPECT_NEAR(hud->getTimeSpark()->getPositionX(), 640, 0.2f);
  EXPECT_EQ(hud->getTimeSpark()->getPositionY(), 720);
}

TEST_F(RoundClock, StopsWhenTheLevelEnds) {
  hud->newLevelScheduleStart();
  step(100);
  log.lines.clear();
  hud->stopTimeRound();
  EXPECT_EQ(log.lines, std::vector<std::string>{"switchUpdateBar false"});
  const float held = hud->getLevelClock()->getPercent();
  step(600);
  EXPECT_EQ(log.count("enemyRoundComp"), 0);
  EXPECT_EQ(hud->getLevelClock()->getPercent(), held);
  EXPECT_FALSE(hud->isClockRunning());
}

TEST_F(RoundClock, AFullTrayLosesTheRoundsCell) {
  hud->newLevelScheduleStart();
  step(481 * 2);
  ASSERT_EQ(cells(), 6u);
  log.lines.clear();
  step(481);
  EXPECT_EQ(log.count("enemyRoundComp"), 1);
  EXPECT_EQ(log.count("addLight 0"), 0);
  EXPECT_EQ(cells(), 6u);
}

// A new level keeps the spark but rebuilds the root, tray, buttons, bar, halo
// and cancel button; the teardown leaves no clock running.
TEST_F(RoundClock, ANewLevelRebuildsTheUIButKeepsTheSpark) {
  hud->newLevelScheduleStart();
  step(300);
  eng::Node* spark = hud->getTimeSpark();
  eng::RefPtr<SwordsLightUI> oldTray(hud->getSwordsLightUI());
  log.lines.clear();
  hud->curLevelOver();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"switchUpdateBar false", "clearLight"}));
  EXPECT_EQ(hud->getLevelClock(), nullptr);
  EXPECT_EQ(hud->getHalo(), nullptr);
  EXPECT_EQ(hud->getCancelBtn(), nullptr);
  EXPECT_EQ(cells(), 0u);

  hud->newLevelStart(e_village, 2);
  EXPECT_EQ(hud->getTimeSpark(), spark);
  EXPECT_EQ(spark->getPositionY(), 1000);
  EXPECT_NE(hud->getSwordsLightUI(), oldTray.get());
  EXPECT_EQ(oldTray->getParent(), nullptr);
  ASSERT_NE(hud->getLevelClock(), nullptr);
  EXPECT_EQ(hud->getLevelClock()->getPercent(), 100);
  EXPECT_NE(hud->getHalo(), nullptr);
  EXPECT_NE(hud->getCancelBtn(), nullptr);
  EXPECT_EQ(cells(), 2u);  // town 2 starts with two
  int bars = 0;
  for (eng::Node* c : hud->getChildren()) bars += dynamic_cast<eng::ui::LoadingBar*>(c) != nullptr;
  EXPECT_EQ(bars, 1);
  step(600);
  EXPECT_EQ(log.count("enemyRoundComp"), 0);  // waits for the level's first launch
}

}  // namespace

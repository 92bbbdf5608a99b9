// The tower through the real executable: a new player meets tower 1's two
// pages of the ultimates, whose guide selects no sword button, before the
// battle, and the bot wins the level behind them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play_support.h"

namespace {

TEST(TowerPlay, TowerOneShowsTheUltimatesPagesThenIsWon) {
  const std::string data = tempPath("tower-help");
  std::filesystem::remove_all(data);
  const RunResult r = runVelmora("--headless --trace --bot --area tower --level 1 --seed 1 --data-dir " + data);
  const Trace t{r.output};
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const int started = t.frameOf("notify levelStartComp");
  ASSERT_GT(started, 0) << r.output;
  EXPECT_EQ(t.frameOf("notify helpChooseBtn godSwords"), started) << r.output;
  EXPECT_EQ(t.frameOf("scene HelpGuideLayer"), started) << r.output;
  // Two pages: two taps turn them (the first is swallowed as the page opens).
  const int back = t.frameOf("scene GameManager", started);
  EXPECT_GE(back, started + 60) << "the battle came back before the second page\n" << r.output;
  EXPECT_GT(t.frameOf("notify enemyDeadLevelOverComp", back), back) << r.output;
  EXPECT_EQ(t.count("notify heroDeadComp"), 0) << r.output;
  std::filesystem::remove_all(data);
}

}  // namespace

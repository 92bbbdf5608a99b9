// Fire 1 through the real executable: a new player meets the two pages of the
// advanced light style, which choose its sword button, and wins the level
// with that style through touches alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play_support.h"

namespace {

std::string tapAt(int frame, int x, int y) {
  std::ostringstream s;
  s << frame << " began 1 " << x << " " << y << "\n" << frame + 2 << " ended 1 " << x << " " << y << "\n";
  return s.str();
}

Trace play(const std::string& touches, int frames, const std::string& data) {
  const std::string script = tempPath("fire-touches.txt");
  std::ofstream(script) << touches;
  const RunResult r = runVelmora("--headless --area fire --level 1 --seed 1 --trace --frames " +
                                 std::to_string(frames) + " --touches " + script + " --data-dir " + data);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return Trace{r.output};
}

TEST(FirePlay, FireOneTeachesTheAdvancedLightStyleOnTwoPages) {
  const std::string data = tempPath("fire-help");
  std::filesystem::remove_all(data);
  // 150 is swallowed, 170 turns to the demo page, whose "next" button (190)
  // returns to the battle.
  const Trace run = play(tapAt(150, 640, 300) + tapAt(170, 640, 300) + tapAt(190, 1180, 100), 260, data);
  const int started = run.frameOf("notify levelStartComp");
  ASSERT_GT(started, 0) << run.output;
  EXPECT_EQ(run.frameOf("scene HelpGuideLayer"), started) << run.output;
  EXPECT_EQ(run.frameOf("notify helpChooseBtn lightSwords"), started) << run.output;
  const int back = run.frameOf("scene GameManager", started);
  EXPECT_GE(back, 192) << "the battle came back before the demo page\n" << run.output;
  EXPECT_LE(back, 194) << run.output;
  std::filesystem::remove_all(data);
}

// Position of the first `what` in the output at or after `from`, or npos.
size_t at(const Trace& t, const std::string& what, size_t from = 0) { return t.output.find(what, from); }

// The same three taps through the pages as a new player, then two launches
// of the style the guide chose. The jars stand on the floor at x 464, 784 and
// 1040 (y 128 to 170); each has 100 hit points, a fired sword or the leader
// strikes 75.
TEST(FirePlay, WinsFireOneWithTheAdvancedLightStyle) {
  const std::string data = tempPath("fire-win");
  std::filesystem::remove_all(data);
  const std::string touches =
      tapAt(150, 640, 300) + tapAt(170, 640, 300) + tapAt(190, 1180, 100) +
      // First cell: a launch low to the right. The drag halts the leader over
      // the slope; it fires two swords at each jar in turn, and its throw
      // follows the finger to the last one.
      "210 began 1 300 250\n214 moved 1 500 245\n218 moved 1 700 240\n222 ended 1 700 240\n"
      "250 began 1 464 150\n256 moved 1 464 152\n"
      "280 moved 1 784 150\n286 moved 1 784 152\n"
      "316 moved 1 1040 150\n322 moved 1 1040 152\n330 ended 1 1040 152\n"
      // Second cell: the volley finishes the last jar.
      "480 began 1 300 250\n484 moved 1 500 245\n488 moved 1 700 240\n492 ended 1 700 240\n"
      "520 began 1 1040 155\n526 moved 1 1040 157\n560 ended 1 1040 157\n";
  const Trace run = play(touches, 1000, data);
  ASSERT_GT(run.frameOf("notify helpChooseBtn lightSwords"), 0) << run.output;
  EXPECT_EQ(run.count("advanced light swords: launched"), 2) << "the guide chose the style\n" << run.output;
  EXPECT_EQ(run.count("the leader halts and fires"), 2) << run.output;
  EXPECT_EQ(run.count("the leader is thrown; 4 fired"), 2) << run.output;
  // Each launch's round ends at its throw, 1.5 s after its drag.
  EXPECT_NEAR(run.frameOf("notify heroRoundComp"), 250 + 90, 2) << run.output;
  EXPECT_NEAR(run.frameOf("notify heroRoundComp", 493), 520 + 90, 2) << run.output;
  EXPECT_EQ(run.count("wine: dies"), 3) << run.output;
  const int won = run.frameOf("notify enemyDeadLevelOverComp");
  EXPECT_GT(won, 520) << run.output;
  EXPECT_EQ(run.frameOf("notify heroDeadComp"), -1) << run.output;
  const size_t next = at(run, "subtitle: 熔炎二", at(run, "enemyDeadLevelOverComp"));
  EXPECT_NE(next, std::string::npos) << "the next level follows\n" << run.output;
  std::filesystem::remove_all(data);
}

}  // namespace

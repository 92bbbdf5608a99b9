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

// Waits for the advanced light style (swords/: a manager for e_lightSwords);
// until it exists a launch with that style starts no attack and the level
// cannot be won this way. Enable it when the style lands.
TEST(FirePlay, DISABLED_WinsFireOneWithTheAdvancedLightStyle) {
  const std::string data = tempPath("fire-win");
  std::filesystem::remove_all(data);
  helpGuideOff(data);
  // The advanced light button, then a launch low over the floor to the right;
  // while the swords fly, taps along the floor send the next ones (the style
  // fires again at each tap and slide).
  std::string touches = tapAt(150, 286, 62) +
                        "170 began 1 300 250\n173 moved 1 450 250\n176 moved 1 600 240\n179 ended 1 600 240\n";
  for (int k = 0; k < 12; ++k) {
    const int f = 200 + k * 30, x = 460 + (k % 4) * 180;
    touches += std::to_string(f) + " began 1 " + std::to_string(x) + " 150\n" + std::to_string(f + 6) + " moved 1 " +
               std::to_string(x + 40) + " 140\n" + std::to_string(f + 10) + " ended 1 " + std::to_string(x + 40) +
               " 140\n";
  }
  const Trace run = play(touches, 1800, data);
  EXPECT_EQ(run.frameOf("notify heroDeadComp"), -1) << run.output;
  EXPECT_GT(run.frameOf("notify enemyDeadLevelOverComp"), 170) << run.output;
  std::filesystem::remove_all(data);
}

}  // namespace

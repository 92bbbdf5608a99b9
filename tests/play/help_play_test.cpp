// The help guide through the real executable: a new player starting town 1
// meets its five pages over the frozen battle as the level becomes playable;
// the first tap is swallowed, the demo page turns by its button, the last
// tap returns to the battle, which then plays. A second start shows nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play_support.h"

namespace {

int frameOf(const std::string& out, const std::string& what, size_t from = 0) {
  const size_t at = out.find(what, from);
  if (at == std::string::npos) return -1;
  const size_t line = out.rfind('\n', at);
  return std::atoi(out.c_str() + (line == std::string::npos ? 0 : line + 1));
}

std::string tapAt(int frame, int x, int y) {
  std::ostringstream s;
  s << frame << " began 1 " << x << " " << y << "\n" << frame + 2 << " ended 1 " << x << " " << y << "\n";
  return s.str();
}

RunResult run(const std::string& touches, int frames, const std::string& data) {
  const std::string script = tempPath("help-touches.txt");
  std::ofstream(script) << touches;
  return runVelmora("--headless --area town --level 1 --seed 3 --trace --frames " + std::to_string(frames) +
                    " --touches " + script + " --data-dir " + data);
}

TEST(HelpPlay, TownOnePagesOnceThenTheBattle) {
  const std::string data = tempPath("help-data");
  std::filesystem::remove_all(data);
  // 150 swallowed; 170, 190, 210 pages 2-4; 230 misses page 4's button, 250
  // hits it; 270 on page 5 returns to the battle; 300 a launch there.
  const std::string taps = tapAt(150, 640, 300) + tapAt(170, 640, 300) + tapAt(190, 640, 300) +
                           tapAt(210, 640, 300) + tapAt(230, 640, 300) + tapAt(250, 1180, 100) +
                           tapAt(270, 640, 300) + "300 began 1 300 250\n303 moved 1 450 300\n309 moved 1 600 350\n312 ended 1 600 350\n";
  const RunResult first = run(taps, 360, data);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const int started = frameOf(first.output, "notify levelStartComp");
  ASSERT_GT(started, 0) << first.output;
  ASSERT_LT(started, 150);
  EXPECT_EQ(frameOf(first.output, "scene HelpGuideLayer"), started) << first.output;
  const size_t helpAt = first.output.find("scene HelpGuideLayer");
  const int back = frameOf(first.output, "scene GameManager", helpAt);
  EXPECT_GE(back, 272) << "the battle came back before the last page\n" << first.output;
  EXPECT_LE(back, 274) << first.output;
  const int launched = frameOf(first.output, "notify removeLight", helpAt);
  EXPECT_GE(launched, 312) << "the battle took a touch while the guide showed\n" << first.output;

  const RunResult second = run("", 200, data);
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_GT(frameOf(second.output, "notify levelStartComp"), 0);
  EXPECT_EQ(second.output.find("scene HelpGuideLayer"), std::string::npos) << "shown twice";
  std::filesystem::remove_all(data);
}

}  // namespace

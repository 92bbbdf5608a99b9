// The round clock and the cancel circle through the real executable: town
// level 1, a touch script, --trace. A lift in the cancel circle launches
// nothing and keeps the cell; the first launch uses a cell and starts the
// clock; 8 s later the round ends and a cell comes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play_support.h"

namespace {

struct Line {
  int frame;
  std::string what;  // "notify NAME [PAYLOAD]" or "scene NAME"
};

std::vector<Line> runTraced(const std::string& script, int frames) {
  const std::string dir = ::testing::TempDir();
  const std::string touches = dir + "/hud_play_touches.txt";
  std::ofstream(touches) << script;
  helpGuideOff(dir + "/hud_play_data");
  const std::string cmd = std::string(VELMORA_BIN) + " --headless --area town --level 1 --seed 5 --trace --frames " +
                          std::to_string(frames) + " --touches " + touches + " --data-dir " + dir +
                          "/hud_play_data 2>/dev/null";
  std::vector<Line> lines;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return lines;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) {
    std::istringstream in(buf);
    Line l;
    if (!(in >> l.frame)) continue;
    std::getline(in >> std::ws, l.what);
    lines.push_back(l);
  }
  pclose(p);
  return lines;
}

// Frames at which `what` was traced.
std::vector<int> framesOf(const std::vector<Line>& lines, const std::string& what) {
  std::vector<int> f;
  for (const Line& l : lines)
    if (l.what == what) f.push_back(l.frame);
  return f;
}

int countBetween(const std::vector<int>& frames, int from, int to) {
  int n = 0;
  for (int f : frames) n += f >= from && f <= to;
  return n;
}

TEST(HudPlay, CancelKeepsTheCellAndTheFirstLaunchStartsTheClock) {
  // 1) frames 200-230: aim from the hero and lift in the cancel circle (640, 660);
  // 2) frames 260-290: aim and lift up and to the left, away from the
  //    enemies (the level must not end before the round does): the launch.
  const std::string script =
      "200 began 1 300 250\n"
      "210 moved 1 450 420\n"
      "220 moved 1 600 600\n"
      "225 moved 1 640 655\n"
      "230 ended 1 640 655\n"
      "260 began 1 300 250\n"
      "275 moved 1 150 500\n"
      "290 ended 1 60 690\n";
  const std::vector<Line> lines = runTraced(script, 900);
  const std::vector<int> started = framesOf(lines, "notify levelStartComp");
  ASSERT_EQ(started.size(), 1u) << "the level never became playable";
  ASSERT_LT(started[0], 200);

  const std::vector<int> used = framesOf(lines, "notify removeLight");
  const std::vector<int> clock = framesOf(lines, "notify switchUpdateBar true");
  EXPECT_EQ(countBetween(used, 200, 259), 0) << "the cancelled lift used a cell";
  EXPECT_EQ(countBetween(clock, 0, 259), 0) << "the clock ran before the first launch";

  ASSERT_EQ(countBetween(used, 290, 290), 1) << "the lift at frame 290 launched nothing";
  ASSERT_EQ(countBetween(clock, 290, 290), 1) << "the first launch did not start the clock";

  ASSERT_TRUE(framesOf(lines, "notify enemyDeadLevelOverComp").empty()) << "the level ended before the round";
  ASSERT_TRUE(framesOf(lines, "notify heroDeadComp").empty());
  // The clock's first step is in the launch frame: 8 s later is frame 290 + 480.
  const std::vector<int> rounds = framesOf(lines, "notify enemyRoundComp");
  ASSERT_EQ(rounds, std::vector<int>{770});
  EXPECT_EQ(countBetween(framesOf(lines, "notify addLight light 0"), 770, 770), 1) << "no cell at the round's end";
  EXPECT_EQ(countBetween(framesOf(lines, "notify refreshBar"), 770, 770), 1);
}

}  // namespace

// The light swords through the real executable on town level 1, with a touch
// script and --trace: a drag shows the aim line and the lift launches; the
// sword splits into five; a drag steers the swarm down into the ground, where
// every sword dies on the obstacles; "heroRoundComp" re-arms launching, and a
// second sword dies on the top border. A screenshot in mid-flight is written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play_support.h"

namespace {

// Lift at 162 up and to the right (away from the monster); steer over and
// down into the ground left of it; a second launch straight up at 530.
const char* kScript =
    "150 began 1 300 260\n"
    "153 moved 1 380 320\n"
    "156 moved 1 460 380\n"
    "159 moved 1 520 420\n"
    "162 ended 1 520 420\n"
    "215 began 1 600 520\n"
    "225 moved 1 650 560\n"
    "250 moved 1 600 520\n"
    "290 moved 1 480 200\n"
    "310 moved 1 440 60\n"
    "360 ended 1 440 60\n"
    "520 began 1 300 260\n"
    "525 moved 1 320 500\n"
    "530 ended 1 330 700\n";

std::vector<int> framesOf(const std::string& out, const std::string& what) {
  std::vector<int> frames;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    int frame;
    std::string rest;
    if (l >> frame && std::getline(l >> std::ws, rest) && rest == what) frames.push_back(frame);
  }
  return frames;
}

int count(const std::string& out, const std::string& what) {
  int n = 0;
  for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
  return n;
}

TEST(SwordsPlay, LaunchSplitSteerDieAndLaunchAgain) {
  const std::string touches = tempPath("swords_touches.txt");
  const std::string shot = tempPath("swords_flight.png");
  std::ofstream(touches) << kScript;
  helpGuideOff(tempPath("swords_data"));
  const RunResult r = runVelmora("--headless --area town --level 1 --seed 3 --trace --frames 720 --touches " +
                                 touches + " --data-dir " + tempPath("swords_data") + " --screenshot " + shot + "@262");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::vector<int> used = framesOf(r.output, "notify removeLight");
  ASSERT_EQ(used, (std::vector<int>{162, 530})) << "two launches, at the two lifts\n" << r.output;
  EXPECT_EQ(count(r.output, "light swords: launched"), 2);
  EXPECT_EQ(count(r.output, "light swords: split into 5"), 2);
  EXPECT_GE(count(r.output, "hits an obstacle"), 1) << "the swarm steered into the ground";
  EXPECT_GE(count(r.output, "hits the border"), 1) << "the second sword flew out at the top";

  const std::vector<int> over = framesOf(r.output, "notify heroRoundComp");
  ASSERT_EQ(over.size(), 2u) << r.output;
  EXPECT_GT(over[0], 162);
  EXPECT_LT(over[0], 520) << "the first attack ended before the second lift";
  EXPECT_GT(over[1], 530);
  EXPECT_EQ(count(r.output, "notify enemyDeadLevelOverComp"), 0) << "the level must stay in play";

  std::ifstream png(shot, std::ios::binary | std::ios::ate);
  EXPECT_GT(int(png.tellg()), 10000) << "the mid-flight screenshot";
  std::remove(touches.c_str());
  std::remove(shot.c_str());
}

// The inputs that used to end the game, in one run: an aim at a finger a
// billion units away, a lift far below the screen, a lift far above it. The
// lines out of range give one line each and are skipped; the points the
// script may hold are moved onto the window; the swords fly and the run ends.
TEST(SwordsPlay, FarAwayFingersGiveOneLineEachAndTheGameGoesOn) {
  const std::string touches = tempPath("far_touches.txt");
  std::ofstream(touches) << "150 began 1 300 260\n"
                            "153 moved 1 1000000000 300\n"       // skipped: out of range
                            "156 moved 1 99999 300\n"            // the right edge: dots to the edge only
                            "162 ended 1 600 -1e30\n"            // skipped
                            "163 ended 1 700 -99999\n"           // a lift on the bottom edge
                            "520 began 1 300 260\n"
                            "525 moved 1 900 99999\n"            // the top edge
                            "530 ended 1 900 1e30\n"             // skipped
                            "531 ended 1 900 99999\n";
  helpGuideOff(tempPath("far_data"));
  const RunResult r = runVelmora("--headless --area town --level 1 --seed 3 --trace --frames 720 --touches " +
                                 touches + " --data-dir " + tempPath("far_data"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(count(r.output, "coordinates out of range"), 3) << r.output;
  EXPECT_EQ(count(r.output, "physics:"), 0) << r.output;
  EXPECT_EQ(count(r.output, "not finite"), 0) << r.output;
  EXPECT_GE(count(r.output, "light swords: launched"), 1) << r.output;
  EXPECT_GE(count(r.output, "notify heroRoundComp"), 1) << "an attack ended\n" << r.output;
  std::remove(touches.c_str());
}

}  // namespace

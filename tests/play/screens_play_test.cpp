// The pause menu through the real executable on town level 1, headless with
// --trace: the pause button opens it over the battle; replay plays the level
// again, continue goes back to the same battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "play_support.h"

namespace {

// The pause button, and the panel's buttons relative to it.
constexpr int kPauseX = 1204, kPauseY = 654;
constexpr int kReplayX = kPauseX - 505, kReplayY = kPauseY - 310;


std::string tapAt(int frame, int x, int y) {
  std::ostringstream s;
  s << frame << " began 1 " << x << " " << y << "\n" << frame + 2 << " ended 1 " << x << " " << y << "\n";
  return s.str();
}

Trace play(const std::string& name, const std::string& touches, int frames) {
  const std::string data = tempPath(name);
  std::filesystem::remove_all(data);
  const std::string script = tempPath(name + "-touches.txt");
  std::ofstream(script) << touches;
  helpGuideOff(data);
  RunResult r = runVelmora("--headless --area town --level 1 --seed 3 --trace --frames " + std::to_string(frames) +
                           " --touches " + script + " --data-dir " + data);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
  return {r.output};
}

TEST(PauseMenuPlay, ReplayPlaysTheLevelAgain) {
  const Trace run = play("pause-replay", tapAt(300, kPauseX, kPauseY) + tapAt(400, kReplayX, kReplayY), 600);
  const int paused = run.frameOf("scene GamePauseLayer");
  ASSERT_GT(paused, 300) << run.output;
  const int replay = run.frameOf("notify pauseReplay");
  // 0.5 s of fade and 0.1 s more after the press.
  ASSERT_GE(replay, 400 + 30) << run.output;
  EXPECT_LT(replay, 400 + 48);
  EXPECT_EQ(run.frameOf("scene GameManager", paused), replay);
  EXPECT_EQ(run.count("subtitle: 荒村一"), 2);
}

TEST(PauseMenuPlay, ContinueGoesBackToTheSameBattle) {
  const Trace run = play("pause-continue", tapAt(300, kPauseX, kPauseY) + tapAt(400, kPauseX, kPauseY), 600);
  const int paused = run.frameOf("scene GamePauseLayer");
  ASSERT_GT(paused, 300) << run.output;
  EXPECT_GE(run.frameOf("scene GameManager", paused), 400 + 30) << run.output;
  EXPECT_EQ(run.count("notify pauseReplay"), 0);
  EXPECT_EQ(run.count("subtitle: 荒村一"), 1);
}

}  // namespace

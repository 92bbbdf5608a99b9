// The level flow through the real executable on town level 1, headless with
// --trace: the subtitle names the level; a light sword kills the wine jar,
// the level is won and town level 2 loads, with the progress stored; left
// alone, the jar jumps towards the hero round after round, strikes him until
// he dies, and the game-over screen plays the level again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "play_support.h"

namespace {


Trace play(const std::string& name, const std::string& touches, int frames, const std::string& dataDir) {
  const std::string script = tempPath(name + "-touches.txt");
  std::ofstream(script) << touches;
  helpGuideOff(dataDir);
  RunResult r = runVelmora("--headless --area town --level 1 --seed 3 --trace --frames " + std::to_string(frames) +
                           " --touches " + script + " --data-dir " + dataDir);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return {r.output};
}

// Aims from the hero's hand and lifts the finger at (x, y): the launch.
std::string launchAt(int frame, int x, int y) {
  std::ostringstream s;
  s << frame << " began 1 300 250\n"
    << frame + 3 << " moved 1 " << (300 + x) / 2 << " " << (250 + y) / 2 << "\n"
    << frame + 9 << " moved 1 " << x << " " << y << "\n"
    << frame + 12 << " ended 1 " << x << " " << y << "\n";
  return s.str();
}

TEST(LevelFlowPlay, ALightSwordWinsTownOneAndTownTwoLoads) {
  const std::string data = tempPath("levelflow-win");
  std::filesystem::remove_all(data);
  // The jar stands on the ground at (784, 128): lift the finger on it.
  const Trace run = play("win", launchAt(200, 768, 140), 700, data);
  // Log lines carry no frame: the first level name comes before the level starts.
  const size_t name1 = run.output.find("subtitle: 荒村一");
  ASSERT_NE(name1, std::string::npos) << run.output;
  EXPECT_LT(name1, run.output.find("notify levelStartComp"));
  const int started = run.frameOf("notify levelStartComp");
  const int won = run.frameOf("notify enemyDeadLevelOverComp");
  const int over = run.frameOf("notify levelOverComp");
  const int next = run.frameOf("notify levelStartComp", over);
  ASSERT_GT(started, 0) << run.output;
  ASSERT_GT(won, started) << run.output;
  EXPECT_GT(over, won);
  EXPECT_GT(next, over);
  EXPECT_EQ(run.count("notify enemyDeadLevelOverComp"), 1);
  EXPECT_NE(run.output.find("subtitle: 荒村二"), std::string::npos);

  auto store = eng::KeyValueStore::open(data + "/" + eng::KeyValueStore::kFileName);
  EXPECT_EQ(store->getIntegerForKey("curNumOfSmallLevel", -1), 2);
  EXPECT_EQ(store->getIntegerForKey("numOfPassSmallLevel", -1), 3);
  std::filesystem::remove_all(data);
}

TEST(LevelFlowPlay, LeftAloneTheJarComesStrikesAndTheHeroFalls) {
  const std::string data = tempPath("levelflow-lose");
  std::filesystem::remove_all(data);
  // One launch up and away starts the round clock; then the jar gets its rounds.
  // Long after the game-over screen has come, a tap on its repeat button plays again.
  const std::string touches = launchAt(200, 200, 600) + "7400 began 2 640 260\n7402 ended 2 640 260\n";
  const Trace run = play("lose", touches, 7600, data);
  const int firstRound = run.frameOf("notify enemyRoundComp");
  const int firstBlow = run.frameOf("notify attackHeroSuccess atk 50 kind 1");
  const int dead = run.frameOf("notify heroDeadComp");
  const int gameOver = run.frameOf("scene GameOverLayer");
  ASSERT_GT(firstRound, 0) << run.output;
  // Nineteen columns away, two columns a round: many rounds pass before the first blow.
  EXPECT_GT(firstBlow, firstRound + 8 * 480) << run.output;
  EXPECT_EQ(run.count("notify attackHeroSuccess atk 50 kind 1"), 4);  // 200 points, 50 a blow
  EXPECT_GT(dead, firstBlow);
  EXPECT_GT(gameOver, dead);
  EXPECT_LT(gameOver, 7400);
  EXPECT_EQ(run.count("notify heroDeadComp"), 1);
  // The replay: a new battle of the same level.
  EXPECT_GT(run.frameOf("scene GameManager", gameOver), gameOver) << run.output;
  EXPECT_EQ(run.count("subtitle: 荒村一"), 2);
  std::filesystem::remove_all(data);
}

// --map: any tile map plays as the level named, in the area named.
TEST(LevelFlowPlay, AMapFromTheCommandLinePlaysAsTheLevel) {
  const std::string data = tempPath("map-entry");
  helpGuideOff(data);
  const RunResult won = runVelmora("--headless --bot --seed 1 --area fire --level 1 --map " VELMORA_ASSETS
                                   "/TiledMaps/TownMap/misson01.tmx --data-dir " + data);
  EXPECT_EQ(won.exitCode, 0) << won.output;
  EXPECT_NE(won.output.find("won fire 1"), std::string::npos) << won.output;
  EXPECT_NE(won.output.find("subtitle: 熔炎一"), std::string::npos) << won.output;

  const RunResult missing =
      runVelmora("--headless --frames 30 --area town --level 2 --map no-such-level.tmx --data-dir " + data);
  EXPECT_NE(missing.output.find("no-such-level.tmx"), std::string::npos) << missing.output;
  std::filesystem::remove_all(data);
}

// A battle started with --area/--level on a fresh save, then the area map:
// the map finds the progress the battle wrote, not a first run.
TEST(LevelFlowPlay, ADirectBattleThenTheAreaMapKeepsTheProgress) {
  const std::string data = tempPath("levelflow-direct");
  std::filesystem::remove_all(data);
  helpGuideOff(data);
  RunResult battle = runVelmora("--headless --area town --level 5 --seed 3 --frames 300 --data-dir " + data);
  ASSERT_EQ(battle.exitCode, 0) << battle.output;
  const std::string file = data + "/" + eng::KeyValueStore::kFileName;
  {
    auto store = eng::KeyValueStore::open(file);
    EXPECT_EQ(store->getIntegerForKey("numOfPassBigLevel", -1), 1);
    EXPECT_EQ(store->getIntegerForKey("numOfPassSmallLevel", -1), 6);
  }
  RunResult map = runVelmora("--headless --screen map --frames 60 --data-dir " + data);
  ASSERT_EQ(map.exitCode, 0) << map.output;
  auto store = eng::KeyValueStore::open(file);
  EXPECT_EQ(store->getIntegerForKey("numOfPassBigLevel", -1), 1);
  EXPECT_EQ(store->getIntegerForKey("numOfPassSmallLevel", -1), 6) << "the map took the save for a first run";
  std::filesystem::remove_all(data);
}

}  // namespace

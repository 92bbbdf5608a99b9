// The bosses of fire, ice and tower in the real executable, on their arenas,
// played by the bot (touches only): each part charges and acts in its way —
// strikes, volleys, summons, the laser at the hero's height — and, where the
// bot wins, the last part's death posts "bossDie" once and wins the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "play_support.h"

namespace {

struct ArenaCase {
  const char* area;
  int level;
  const char* map;
  std::vector<std::string> acts;  // lines each part's doing leaves in the log
  bool botWins;                   // on seed 1
};

class BossArena : public ::testing::TestWithParam<ArenaCase> {};

TEST_P(BossArena, ThePartsChargeAndActAndTheBossFallsOnce) {
  const ArenaCase& c = GetParam();
  const std::string data = tempPath(std::string("boss-") + c.area);
  helpGuideOff(data);
  const RunResult r = runVelmora(std::string("--headless --bot --trace --seed 1 --area ") + c.area + " --level " +
                                 std::to_string(c.level) + " --map " + VELMORA_SOURCE +
                                 "/tests/play/data/arenas/" + c.map + " --asset-root " + VELMORA_SOURCE + " --data-dir " + data);
  std::filesystem::remove_all(data);
  const Trace t{r.output};
  for (const std::string& act : c.acts) EXPECT_GE(t.count("boss part " + act), 1) << act << "\n" << r.output;
  EXPECT_LE(t.count("notify bossDie"), 1);
  if (!c.botWins) return;
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(t.count("notify bossDie"), 1);
  EXPECT_EQ(t.count("notify enemyDeadLevelOverComp"), 1);
  EXPECT_GT(t.frameOf("notify enemyDeadLevelOverComp"), t.frameOf("notify bossDie"));
  EXPECT_EQ(t.count("notify heroDeadComp"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Arenas, BossArena,
    ::testing::Values(
        ArenaCase{"fire", 21, "fire_boss.tmx",
                  {"meleeBody: charges", "meleeBody: strikes", "sunmonBody: charges", "sunmonBody: summons",
                   "meleeBody: dies", "sunmonBody: dies"},
                  true},
        ArenaCase{"ice", 19, "ice_boss.tmx",
                  {"melee: charges", "shot: charges", "shot: fires a volley", "body: summons",
                   "melee: dies", "shot: dies", "body: dies"},
                  true},
        // The laser finds the hero at his elevator's level (bottom until
        // elevators move) and strikes as the shield-breaking kind.
        ArenaCase{"tower", 26, "tower_boss.tmx",
                  {"LeftHand: moves to height 0", "LeftHand: charged at height 0", "LeftHand: fires the laser at height 0",
                   "RightHand: strikes", "Head: fires a volley", "SumBody: summons"},
                  false}));

// The laser is aimed a round before it fires, level with the hero's elevator
// (the red dusk shows): the bot strikes the lever and the beam misses him.
// That a beam that meets the hero strikes as the shield-breaking kind (10)
// is in boss_parts_test.
TEST(BossArenaLaser, TheBotRidesTheElevatorOutOfTheAimedLaser) {
  const std::string data = tempPath("boss-laser");
  helpGuideOff(data);
  const RunResult r = runVelmora(std::string("--headless --bot --trace --seed 1 --area tower --level 26 --map ") +
                                 VELMORA_SOURCE + "/tests/play/data/arenas/tower_boss.tmx --asset-root " + VELMORA_SOURCE + " --data-dir " + data);
  std::filesystem::remove_all(data);
  // The log lines and the trace lines come in the order they happened.
  const size_t fired = r.output.find("boss part LeftHand: fires the laser");
  ASSERT_NE(fired, std::string::npos) << r.output;
  EXPECT_NE(r.output.rfind("elevator: to level", fired), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("notify attackHeroSuccess atk 100 kind 10"), std::string::npos) << r.output;
}

}  // namespace

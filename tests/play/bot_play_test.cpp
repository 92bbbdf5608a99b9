// The bot through the real executable: it wins town levels 1 to 3 with
// nothing but touches (as a new player: through the help pages of level 1),
// says so in its last line and exits 0; every round it counts is a launch
// the game made; the same seed plays the same game; a level it cannot
// finish in the frames it is given is lost (timeout), exit 1; it opens a
// switch door by its two switches; it beats the fire boss.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "play_support.h"

namespace {

struct BotRun {
  int exitCode = -1;
  std::string output;
  std::string last;  // the last line
};

BotRun playBot(int level, const std::string& extra, const std::string& name, const std::string& area = "town") {
  const std::string data = tempPath(name);
  helpGuideOff(data);
  const RunResult r = runVelmora("--headless --bot --area " + area + " --level " + std::to_string(level) +
                                 " --data-dir " + data + " " + extra);
  std::filesystem::remove_all(data);
  BotRun run{r.exitCode, r.output, ""};
  std::istringstream in(r.output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) run.last = line;
  return run;
}

int count(const std::string& out, const std::string& what) {
  int n = 0;
  for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
  return n;
}

class BotPlay : public ::testing::TestWithParam<int> {};

TEST_P(BotPlay, WinsTheTownLevel) {
  const int level = GetParam();
  const BotRun run = playBot(level, "--seed 3 --trace", "bot-town-" + std::to_string(level));
  std::smatch m;
  const std::regex verdict("won town " + std::to_string(level) + " rounds ([0-9]+) frames ([0-9]+) health ([0-9]+)");
  ASSERT_TRUE(std::regex_match(run.last, m, verdict)) << run.last << "\n" << run.output;
  EXPECT_EQ(run.exitCode, 0);

  const int rounds = std::stoi(m[1]);
  const long frames = std::stol(m[2]);
  const int health = std::stoi(m[3]);
  EXPECT_GE(rounds, 1);
  EXPECT_GT(health, 0) << "a won level leaves the hero alive";
  EXPECT_LE(health, 200);
  EXPECT_LT(frames, 6000) << "a town level that takes the bot this long is a regression";
  // Each round is a launch of the game, and the bot stopped at the win.
  EXPECT_EQ(count(run.output, " swords: launched") + count(run.output, " sword: launched"), rounds) << run.output;
  EXPECT_EQ(count(run.output, "notify enemyDeadLevelOverComp"), 1);
  EXPECT_EQ(count(run.output, "notify heroDeadComp"), 0);
  EXPECT_NE(run.output.find(std::to_string(frames) + " notify enemyDeadLevelOverComp"), std::string::npos)
      << "the last frame is the frame of the win";
}

INSTANTIATE_TEST_SUITE_P(TownOneToThree, BotPlay, ::testing::Values(1, 2, 3));

TEST(BotPlayRuns, TheSameSeedPlaysTheSameGame) {
  const BotRun a = playBot(2, "--seed 11", "bot-seed");
  const BotRun b = playBot(2, "--seed 11", "bot-seed");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  EXPECT_EQ(a.last, b.last);
  EXPECT_EQ(a.output, b.output);
}

TEST(BotPlayRuns, ALevelNotFinishedInTheFramesGivenIsLost) {
  // 150 frames: the level name is still fading at 134, one launch at most.
  const BotRun run = playBot(3, "--seed 3 --frames 150", "bot-timeout");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(std::regex_match(run.last, std::regex("lost town 3 rounds [01] frames 150 health 0 \\(timeout\\)"))) << run.last;
}

// Ice 9 walls its thrower in behind a switch door: the bot wins only by
// flying one sword through both switches, the door's own way open.
TEST(BotPlayRuns, OpensASwitchDoorByItsTwoSwitches) {
  const BotRun run = playBot(9, "--seed 1 --trace", "bot-switch-door", "ice");
  ASSERT_TRUE(std::regex_match(run.last, std::regex("won ice 9 rounds [0-9]+ frames [0-9]+ health [0-9]+"))) << run.last << "\n"
                                                                                                 << run.output;
  EXPECT_GE(count(run.output, "bot aim at a switch"), 1) << run.output;
}

// Fire 21: 伏魔手's hands are worn down by advanced light volleys (the
// leader halts near a hand and fires there), and every blow the palm
// charges lands on the shield of the advanced heavy style.
TEST(BotPlayRuns, BeatsTheFireBossByVolleysUnderTheShield) {
  const BotRun run = playBot(21, "--seed 1 --trace", "bot-fire-boss", "fire");
  ASSERT_TRUE(std::regex_match(run.last, std::regex("won fire 21 rounds [0-9]+ frames [0-9]+ health [0-9]+"))) << run.last;
  EXPECT_GE(count(run.output, "bot halt the leader"), 1) << run.last;
  const int blows = count(run.output, "notify attackHeroSuccess atk 50 kind 11");
  EXPECT_GE(blows, 1) << run.last;
  EXPECT_EQ(count(run.output, "notify bossMeleeOnShield"), blows) << run.last;
}

}  // namespace

namespace {

// Tower 20's archers charge level with the elevator and shoot there the next
// round (two bolts of 100 take the hero's 200): the bot wins by striking the
// elevator's lever, so that the hero rides out of the bolt's height.
TEST(BotPlayRuns, RidesTheElevatorOutOfAnArchersBolt) {
  const BotRun run = playBot(20, "--seed 1 --trace", "bot-elevator", "tower");
  ASSERT_TRUE(std::regex_match(run.last, std::regex("won tower 20 rounds [0-9]+ frames [0-9]+ health [0-9]+"))) << run.last;
  EXPECT_GE(count(run.output, "the elevator's lever"), 1) << run.last;
}

}  // namespace

namespace {

// From the elevator's top level the lever lies below the platform the hero
// stands on: a sword sent straight down broke on the platform (the attack
// over at once, the charged bolt through). The bot flies round it, and the
// hero rides down out of the bolt's height.
TEST(BotPlayRuns, StrikesTheLeverFromTheTopLevelRoundThePlatform) {
  const BotRun run = playBot(20, "--seed 2 --trace", "bot-elevator-top", "tower");
  ASSERT_TRUE(std::regex_match(run.last, std::regex("won tower 20 rounds [0-9]+ frames [0-9]+ health [0-9]+"))) << run.last;
  const size_t top = run.output.find("elevator: to level 0");
  ASSERT_NE(top, std::string::npos) << run.output;
  EXPECT_NE(run.output.find("elevator: to level 1 (-192)", top), std::string::npos) << run.output;
}

// The tower boss: the bot rides out of his aimed laser (it never hits),
// shields the pestle and the volleys, takes the healing grass of tower 26
// when hurt, and outlasts his 22 100 health; the ending follows the win.
TEST(BotPlayRuns, WinsTheTowerBoss) {
  const BotRun run = playBot(26, "--seed 1 --trace --then 1800", "bot-tower-boss", "tower");
  ASSERT_TRUE(std::regex_match(run.last, std::regex("won tower 26 rounds [0-9]+ frames [0-9]+ health [0-9]+"))) << run.last;
  EXPECT_GE(count(run.output, "healing grass taken"), 1);
  EXPECT_GE(count(run.output, "hero: the shield opens"), 1);
  EXPECT_GE(count(run.output, "elevator: to level"), 1);
  EXPECT_EQ(count(run.output, "atk 100 kind 10"), 0) << "the laser met the hero";
  EXPECT_EQ(count(run.output, "notify bossDie"), 1);
  EXPECT_GT(run.output.find("scene GameWinLayer"), run.output.find("notify enemyDeadLevelOverComp")) << run.output;
  EXPECT_NE(run.output.find("scene GameWinLayer"), std::string::npos);
}

}  // namespace

namespace {

// Town 6, seed 6: a thrower's jar passes the light swords right beside the
// thrower. Chased to the hero at its own speed, it was never caught and the
// thrower lived on (the swords flew all four rounds of the hero's life);
// left alone, the swords stay on the thrower and win.
TEST(BotPlayRuns, LeavesAJarThatHasPassedTheSwordsForItsThrower) {
  const BotRun run = playBot(6, "--seed 6 --trace", "bot-passed-jar");
  ASSERT_TRUE(std::regex_match(run.last, std::regex("won town 6 rounds [0-9]+ frames [0-9]+ health [0-9]+"))) << run.last;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_LE(count(run.output, "attackHeroSuccess"), 1) << run.output;
}

}  // namespace

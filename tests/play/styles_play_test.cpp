// The later sword styles through the real executable, started with --sword
// and --souls on town maps played as other areas (--map): the advanced
// light volley and throw, the advanced heavy blades and shield, the two
// ultimates emptying the soul container, a closed ultimate refused, and the
// two souls a kill sends to the container in the tower.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play_support.h"

namespace {

// VELMORA_ASSETS expands to a string literal, which the compiler joins with the path after it.
const std::string kTownMap1 = VELMORA_ASSETS "/TiledMaps/TownMap/misson01.tmx";
// Platforms over the ground in columns 19 to 25 (x 608 to 831).
const std::string kTownMap8 = VELMORA_ASSETS "/TiledMaps/TownMap/misson08.tmx";

// Gives each case its own data folder, which also holds its touch script and screenshot. Several
// runs within one case share the folder, so the save file carries over while touches.txt is
// overwritten each time.
class StylesPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    data = tempPath(std::string("styles_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // This also creates the folder, which run() needs before it can write touches.txt there.
    helpGuideOff(data);
  }
  void TearDown() override { std::filesystem::remove_all(data); }
  Trace run(const std::string& args, const std::string& script, int frames) {
    const std::string touches = data + "/touches.txt";
    std::ofstream(touches) << script;
    const RunResult r = runVelmora("--headless --seed 3 --trace --frames " + std::to_string(frames) +
                                   " --touches " + touches + " --data-dir " + data + " " + args);
    // A failed exit is recorded but does not stop the case, so the trace still comes back for the
    // later checks.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Trace{r.output};
  }
  std::string data;
};

// The first stroke launches the swords and the second steers the firing. The screenshot at 225
// falls inside the firing time, which runs from 200 for 72 frames.
TEST_F(StylesPlay, AdvancedLightHaltsFiresAtTheFingerAndIsThrown) {
  const std::string shot = data + "/volley.png";
  const Trace t = run("--area fire --level 1 --map " + kTownMap1 + " --sword lightSwordsBtn --screenshot " + shot +
                          "@225",
                      "150 began 1 300 260\n156 moved 1 460 380\n162 ended 1 520 420\n"
                      "200 began 1 700 500\n205 moved 1 800 450\n260 moved 1 1000 300\n300 ended 1 1000 300\n",
                      420);
  EXPECT_EQ(t.count("advanced light swords: launched"), 1) << t.output;
  EXPECT_EQ(t.count("the leader halts and fires"), 1) << t.output;
  EXPECT_EQ(t.count("the leader is thrown; 4 fired"), 1) << t.output;
  // The drag comes at 200; firing lasts 1.2 s and the throw follows 0.3 s later.
  EXPECT_EQ(t.count("notify heroRoundComp"), 1) << t.output;
  // 1.2 s and 0.3 s make 1.5 s, or 90 frames at 60 a second: the round ends near 290, before the
  // finger lifts at 300. A missing line gives -1 and fails here too.
  EXPECT_NEAR(t.frameOf("notify heroRoundComp"), 200 + 90, 2) << t.output;
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);
}

TEST_F(StylesPlay, AdvancedHeavyRaisesABladeOnEveryPlatformOfTheColumnAndOpensTheShield) {
  // The first tap, at x 720, lies within the platforms' 608 to 831; the second, at x 400, lies
  // outside them, and must still open the shield and end its round.
  const Trace t = run("--area fire --level 1 --map " + kTownMap8 + " --sword lightHeavyBtn",
                      "150 began 1 720 500\n155 ended 1 720 500\n400 began 1 400 500\n405 ended 1 400 500\n", 600);
  EXPECT_EQ(t.count("the light column comes down at x 720"), 1) << t.output;
  EXPECT_EQ(t.count("advanced heavy sword: 2 blades rise"), 1) << t.output;
  EXPECT_EQ(t.count("advanced heavy sword: 0 blades rise"), 1) << "the gap at x 400 has no platform\n" << t.output;
  EXPECT_EQ(t.count("hero: the shield opens"), 2) << t.output;
  EXPECT_NEAR(t.frameOf("notify heroRoundComp"), 155 + 144, 1) << "2.4 s after the tap\n" << t.output;
  // Searching from 405 skips the first round's end near 299; the second is due at 549, inside the
  // 600 frames of the run.
  EXPECT_NEAR(t.frameOf("notify heroRoundComp", 405), 405 + 144, 1) << "without blades too\n" << t.output;
  EXPECT_EQ(t.count("notify heroRoundComp"), 2) << t.output;
}

TEST_F(StylesPlay, EachUltimateEndsItsRoundAndEmptiesTheContainer) {
  // roundFrames counts from the lift at 155: 300 frames are 5 s and end at 455, 336 are 5.6 s and
  // end at 491. A longer round needs more than the 560 frames run below.
  const struct {
    const char* button;
    const char* thrown;
    int roundFrames;
  } cases[] = {{"godSwordsBtn", "sword god: thrown", 300}, {"godHeavyBtn", "spinning heavy god: appears", 336}};
  for (const auto& c : cases) {
    const Trace t = run("--area tower --level 1 --map " + kTownMap1 + " --souls 6 --sword " + c.button,
                        "150 began 1 900 450\n155 ended 1 900 450\n", 560);
    EXPECT_EQ(t.count(c.thrown), 1) << c.button << "\n" << t.output;
    EXPECT_EQ(t.count("soul container: 6 souls spent"), 1) << c.button << "\n" << t.output;
    EXPECT_EQ(t.count("notify heroRoundComp"), 1) << c.button << "\n" << t.output;
    EXPECT_NEAR(t.frameOf("notify heroRoundComp"), 155 + c.roundFrames, 1) << c.button << "\n" << t.output;
  }
}

TEST_F(StylesPlay, WithoutSoulsTheUltimateIsRefusedWithOneLine) {
  const Trace t = run("--area tower --level 1 --map " + kTownMap1 + " --souls 0 --sword godSwordsBtn",
                      "150 began 1 900 450\n155 ended 1 900 450\n", 200);
  // The refusal is the one line that may name the option; the tap then launches the default style.
  EXPECT_EQ(t.count("--sword godSwordsBtn"), 1) << t.output;
  EXPECT_EQ(t.count("light swords: launched"), 1) << "the default style\n" << t.output;
  EXPECT_EQ(t.count("sword god: thrown"), 0) << t.output;
  // Five frames and no touches are enough, as this refusal comes at the start and not at a tap.
  const Trace town = run("--area town --level 1 --sword lightSwordsBtn", "", 5);
  EXPECT_EQ(town.count("--sword lightSwordsBtn: the town area has no such button"), 1) << town.output;
}

// The same touches kill in both areas, so the area alone decides whether souls are sent.
TEST_F(StylesPlay, AKillInTheTowerSendsTwoSoulsToTheContainerAndInTheTownNone) {
  const std::string script = "150 began 1 700 160\n155 ended 1 780 140\n170 began 1 780 130\n240 ended 1 780 130\n";
  const Trace tower = run("--area tower --level 1 --map " + kTownMap1, script, 500);
  const int dead = tower.frameOf("notify enemyDeadLevelOverComp");
  ASSERT_GT(dead, 0) << tower.output;
  EXPECT_EQ(tower.count("notify addEnemySoul 0.5"), 2) << tower.output;
  // The souls are reported about 1.5 s after the kill, so the run has to go on well past it.
  EXPECT_NEAR(tower.frameOf("notify addEnemySoul"), dead + 90, 5) << tower.output;
  const Trace town = run("--area town --level 1", script, 500);
  // Without a kill, the count of zero below would prove nothing.
  ASSERT_GT(town.frameOf("notify enemyDeadLevelOverComp"), 0) << town.output;
  EXPECT_EQ(town.count("addEnemySoul"), 0) << town.output;
}

}  // namespace

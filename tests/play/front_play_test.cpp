// The whole front of the game through the real executable, headless with
// --trace: a fresh start goes logo, login, title, area map, battle; the next
// start goes from the logo straight to the title; winning tower 26 plays the
// ending, stores "gameHaveEnd" and leads to the title's other form.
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

// Design points of the login screen, the title and the area map (town level 1 after the zoom).
constexpr int kCheckX = 440, kCheckY = 124, kGuestX = 950, kGuestY = 230;
constexpr int kTownX = 320, kTownY = 180, kTownLevel1X = 220, kTownLevel1Y = 160;

Trace run(const std::string& args) {
  RunResult r = runVelmora("--headless --trace --seed 2 " + args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return {r.output};
}

TEST(FrontPlay, AFreshStartGoesThroughLoginAndTheNextStartsAtTheTitle) {
  const std::string data = tempPath("front-fresh");
  std::filesystem::remove_all(data);
  helpGuideOff(data);
  const std::string script = tempPath("front-fresh.txt");
  std::ofstream(script) << tapAt(300, kCheckX, kCheckY) << tapAt(320, kGuestX, kGuestY) << tapAt(450, 640, 360)
                        << tapAt(520, kTownX, kTownY) << tapAt(580, kTownLevel1X, kTownLevel1Y);
  const Trace first = run("--frames 700 --data-dir " + data + " --touches " + script);
  EXPECT_EQ(first.frameOf("scene LogoLayer"), 1) << first.output;
  const int login = first.frameOf("scene OrvaneLoginLayer");
  ASSERT_GT(login, 100) << first.output;
  const int title = first.frameOf("scene GameStartLayer", login);
  ASSERT_GT(title, 320) << first.output;
  const int map = first.frameOf("scene LevelLayer", title);
  ASSERT_GT(map, 450) << first.output;
  EXPECT_GT(first.frameOf("scene GameManager", map), 580) << first.output;
  EXPECT_EQ(first.count("subtitle: 荒村一"), 1);

  const Trace second = run("--frames 300 --data-dir " + data);
  EXPECT_EQ(second.count("scene OrvaneLoginLayer"), 0) << second.output;
  EXPECT_GT(second.frameOf("scene GameStartLayer"), 100) << second.output;
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
}

TEST(FrontPlay, WinningTowerTwentySixPlaysTheEndingThenTheOtherTitle) {
  const std::string data = tempPath("front-ending");
  std::filesystem::remove_all(data);
  helpGuideOff(data);
  {
    auto kv = eng::KeyValueStore::open(data + "/" + eng::KeyValueStore::kFileName);
    kv->setIntegerForKey("numOfPassBigLevel", 4);
    kv->setIntegerForKey("numOfPassSmallLevel", 26);
  }
  // The bot taps through the closing lines (about 5 s), then the ending plays
  // (about 24 s). Tower 26 is played on a one-jar map in its place (--map): the
  // boss takes the bot some 22 000 frames (bot_play_test wins him on seed 1),
  // and what is tested here is the way to the ending.
  RunResult r = runVelmora("--headless --trace --bot --area tower --level 26 --map " VELMORA_ASSETS
                           "/TiledMaps/TownMap/misson01.tmx --then 2400 --data-dir " + data);
  const Trace t{r.output};
  const int won = t.frameOf("notify enemyDeadLevelOverComp");
  ASSERT_GT(won, 0) << r.output;
  const int ending = t.frameOf("scene GameWinLayer", won);
  ASSERT_GT(ending, won) << r.output;
  EXPECT_GT(t.frameOf("scene GameStartLayer", ending), ending + 60 * 20) << r.output;
  EXPECT_EQ(t.count("title: the scene after the ending"), 1);
  EXPECT_TRUE(eng::KeyValueStore::open(data + "/" + eng::KeyValueStore::kFileName)->getBoolForKey("gameHaveEnd"));
  std::filesystem::remove_all(data);
}

TEST(FrontPlay, TheTitleAfterTheEndingShowsTheOtherScene) {
  const std::string data = tempPath("front-after");
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  const Trace before = run("--frames 30 --screen title --data-dir " + data);
  EXPECT_EQ(before.count("title: the hero under the tower"), 1) << before.output;
  eng::KeyValueStore::open(data + "/" + eng::KeyValueStore::kFileName)->setBoolForKey("gameHaveEnd", true);
  const Trace after = run("--frames 30 --screen title --data-dir " + data);
  EXPECT_EQ(after.count("title: the scene after the ending"), 1) << after.output;
  std::filesystem::remove_all(data);
}

TEST(FrontPlay, VersionIsPrinted) {
  RunResult r = runVelmora("--version");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output.rfind("velmora ", 0), 0u) << r.output;
}

}  // namespace

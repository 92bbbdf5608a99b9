// The mechanisms and pick-ups through the real executable, on the maps of
// tests/play/maps/ (tools/mapgen/mechanisms.py) played with --map, each
// beside its area's tile set in a scratch folder: an elevator carrying the
// hero and a jar that jumped onto it, a falling trap killing the jars under
// it, a fire-enchanted sword burning a jar, an ice object freezing one and
// fire objects setting each other off, healing grass and a sword rune whose
// lights find the jars. Each run writes screenshots of its moments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "play_support.h"

namespace {

namespace fs = std::filesystem;

// The map `name` of `folder`, copied beside that area's tile set; its path.
std::string stageMap(const std::string& folder, const std::string& tiles, const std::string& name) {
  const fs::path dir = tempPath("maps_" + folder);
  fs::create_directories(dir);
  const fs::path src = fs::path(VELMORA_SOURCE);
  for (const char* ext : {".tsx", ".png"})
    fs::copy_file(src / "assets/TiledMaps" / folder / (tiles + ext), dir / (tiles + ext),
                  fs::copy_options::overwrite_existing);
  fs::copy_file(src / "tests/play/maps" / folder / name, dir / name, fs::copy_options::overwrite_existing);
  return (dir / name).string();
}

// Plays `map` as `area` level `level` with the touch script; --trace output.
Trace play(const std::string& map, const char* area, int level, const char* script, int frames,
           const std::string& shots) {
  const std::string touches = tempPath(std::string(area) + "_touches.txt");
  const std::string data = tempPath(std::string(area) + "_data");
  std::ofstream(touches) << script;
  helpGuideOff(data);
  const RunResult r = runVelmora("--headless --map " + map + " --area " + area + " --level " +
                                 std::to_string(level) + " --seed 3 --trace --frames " + std::to_string(frames) +
                                 " --touches " + touches + " --data-dir " + data + shots);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::remove(touches.c_str());
  return Trace{r.output};
}

bool pictureWritten(const std::string& path) {
  std::error_code ec;
  const bool ok = fs::file_size(path, ec) > 10000 && !ec;
  std::remove(path.c_str());
  return ok;
}

TEST(MechanismsPlay, TheElevatorCarriesTheHeroAndAJarThatJumpedOnIt) {
  const std::string map = stageMap("TowerMap", "tower_tiles", "elevator.tmx");
  const std::string up = tempPath("elevator_up.png"), top = tempPath("elevator_top.png");
  // Up from the bottom, then from the middle (the lever is above both), then
  // down from the top.
  const Trace t = play(map, "tower", 7,
                       "150 began 1 300 300\n153 moved 1 400 400\n156 ended 1 416 560\n"
                       "700 began 1 300 500\n703 moved 1 400 540\n706 ended 1 704 653\n"
                       "1200 began 1 300 600\n1203 moved 1 400 600\n1206 ended 1 640 496\n",
                       1500, " --screenshot " + up + "@640 --screenshot " + top + "@1000");
  // One step a strike: up to the middle, up to the top, down to the middle.
  const size_t first = t.output.find("elevator: to level 1 (+192)");
  const size_t second = t.output.find("elevator: to level 0 (+192)");
  const size_t third = t.output.find("elevator: to level 1 (-192)");
  ASSERT_NE(first, std::string::npos) << t.output;
  EXPECT_TRUE(second != std::string::npos && second > first) << t.output;
  EXPECT_TRUE(third != std::string::npos && third > second) << t.output;
  EXPECT_EQ(t.count("elevator: to level"), 3) << t.output;
  EXPECT_EQ(t.count("elevator: 1 riders"), 1) << "the hero\n" << t.output;
  EXPECT_EQ(t.count("elevator: 2 riders"), 1) << "the jar that jumped on\n" << t.output;
  EXPECT_TRUE(pictureWritten(up));
  EXPECT_TRUE(pictureWritten(top));
}

TEST(MechanismsPlay, TrapsBurstsAndTheFireChain) {
  const std::string map = stageMap("IceMap", "ice_tiles", "traps.tmx");
  const std::string fall = tempPath("traps_fall.png"), burn = tempPath("traps_burn.png"),
                    chain = tempPath("traps_chain.png");
  // The trap's trigger (a plain cell); a fire cell at the jar before the ice
  // object (a split sword strikes the object too); a plain cell at the first
  // fire object on the shelf.
  const Trace t = play(map, "ice", 12,
                       "150 began 1 300 198\n153 moved 1 350 198\n156 ended 1 400 198\n"
                       "700 began 1 300 190\n703 moved 1 350 185\n706 ended 1 784 150\n"
                       "1180 began 1 300 220\n1183 moved 1 400 230\n1186 ended 1 912 272\n",
                       1440, " --screenshot " + fall + "@272 --screenshot " + burn + "@886 --screenshot " + chain +
                                 "@1420");
  ASSERT_EQ(t.count("falling trap \"\" at"), 1) << t.output;
  EXPECT_EQ(t.count("wine: dies"), 3) << "two under the icicle, one burnt\n" << t.output;
  EXPECT_EQ(t.count("falling trap \"\" landed"), 1) << t.output;
  EXPECT_GE(t.count("enemy: burns"), 1) << t.output;
  EXPECT_EQ(t.count("ice object at (784, 144) bursts"), 1) << t.output;
  // The struck one, then each neighbour its flames reach, and no further.
  const size_t a = t.output.find("fire object at (912, 272) bursts");
  const size_t b = t.output.find("fire object at (944, 272) bursts");
  const size_t c = t.output.find("fire object at (976, 272) bursts");
  ASSERT_NE(a, std::string::npos) << t.output;
  EXPECT_TRUE(b != std::string::npos && b > a) << t.output;
  EXPECT_TRUE(c != std::string::npos && c > b) << t.output;
  EXPECT_EQ(t.count("fire object at"), 3) << t.output;
  EXPECT_TRUE(pictureWritten(fall));
  EXPECT_TRUE(pictureWritten(burn));
  EXPECT_TRUE(pictureWritten(chain));
}

TEST(MechanismsPlay, PickUpsComeAndGiveWhatTheyGive) {
  const std::string map = stageMap("IceMap", "ice_tiles", "props.tmx");
  const std::string grass = tempPath("props_grass.png"), lights = tempPath("props_lights.png");
  const Trace t = play(map, "ice", 12,
                       "270 began 1 300 198\n273 moved 1 350 198\n276 ended 1 400 198\n"
                       "800 began 1 300 250\n803 moved 1 400 280\n806 ended 1 640 318\n",
                       1100, " --screenshot " + grass + "@330 --screenshot " + lights + "@930");
  EXPECT_GE(t.count("healing grass on place 0"), 1) << t.output;
  EXPECT_EQ(t.count("healing grass taken"), 1) << t.output;
  EXPECT_EQ(t.count("sword rune taken"), 1) << t.output;
  EXPECT_GE(t.count("sword light "), 10) << t.output;
  EXPECT_GE(t.count("wine: dies"), 2) << "the lights found the jars\n" << t.output;
  EXPECT_TRUE(pictureWritten(grass));
  EXPECT_TRUE(pictureWritten(lights));
}

}  // namespace

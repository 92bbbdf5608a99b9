// The map validator: every committed map passes, and each rule reports its
// line on a copy of a real map with one small edit (written to a temporary
// asset folder, next to a copy of the tile set).
#include "tools/mapcheck/MapCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTown = fs::path(VELMORA_ASSETS) / "TiledMaps" / "TownMap";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// One edit: replace a text that occurs exactly once (in the map, or in the
// tile set), or set the cells c0..c1 of row r of a tile layer.
struct Edit {
  std::string from, to;
  bool tileset = false;
  std::string layer;
  int c0 = 0, c1 = 0, r = 0;
  unsigned gid = 0;
};
Edit text(std::string from, std::string to) {
  Edit e;
  e.from = std::move(from), e.to = std::move(to);
  return e;
}
Edit tilesetText(std::string from, std::string to) {
  Edit e = text(std::move(from), std::move(to));
  e.tileset = true;
  return e;
}
Edit cells(std::string layer, int c0, int c1, int r, unsigned gid) {
  Edit e;
  e.layer = std::move(layer), e.c0 = c0, e.c1 = c1, e.r = r, e.gid = gid;
  return e;
}
Edit cell(std::string layer, int c, int r, unsigned gid) { return cells(std::move(layer), c, c, r, gid); }

void replaceOnce(std::string& s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << "not in the file: " << from;
  ASSERT_EQ(s.find(from, at + 1), std::string::npos) << "more than once in the file: " << from;
  s.replace(at, from.size(), to);
}

// Rewrites the CSV data of a 40-column layer with the cells set.
void setCells(std::string& s, const Edit& e) {
  size_t layer = s.find("<layer id=");
  while (layer != std::string::npos &&
         s.compare(s.find("name=", layer), 7 + e.layer.size(), "name=\"" + e.layer + "\"") != 0)
    layer = s.find("<layer id=", layer + 1);
  ASSERT_NE(layer, std::string::npos) << "no layer " << e.layer;
  size_t begin = s.find('>', s.find("<data", layer)) + 1, end = s.find("</data>", begin);
  std::vector<unsigned> gids;
  std::stringstream csv(s.substr(begin, end - begin));
  for (std::string v; std::getline(csv, v, ',');) gids.push_back(unsigned(std::stoul(v)));
  for (int c = e.c0; c <= e.c1; ++c) gids.at(size_t(e.r) * 40 + size_t(c)) = e.gid;
  std::string data = "\n";
  for (size_t i = 0; i < gids.size(); ++i)
    data += std::to_string(gids[i]) + (i + 1 == gids.size() ? "\n" : (i + 1) % 40 ? "," : ",\n");
  s.replace(begin, end - begin, data);
}

struct BrokenMap {
  const char* what;
  const char* map;     // a committed town map
  const char* saveAs;  // its name in the copy ("" = the same)
  std::vector<Edit> edits;
  std::vector<std::string> lines;  // "{map}" = the copy's label, "{dir}" = its folder; a final '*' = any rest
};

const char* kHero = R"(<object id="1" name="hero" x="160" y="518" width="32" height="90"/>)";
const char* kJar = R"(<object id="2" x="768" y="576" width="32" height="32"/>)";
const char* kThrower = R"(<object id="4" x="1024" y="384" width="32" height="64"/>)";
const char* kDoor7 = R"(<object id="6" name="gate" x="960" y="448" width="32" height="160"/>)";
const char* kHole4 = R"(<object id="5" name="thrower" x="996" y="296" width="88" height="180"/>)";
const char* kTiming9 = R"(<property name="RecoverTime" value="12|24|9"/>)";
// The town has no pick-up places (they come in at ice 12): the pick-up cases
// give town 9 one.
const char* kProps9 = R"(<objectgroup id="8" name="propsPos">
  <properties>
   <property name="RecoverTime" value="12|24|9"/>
  </properties>
  <object id="10" name="grass" type="recover" x="586" y="252" width="28" height="28"/>
 </objectgroup>
</map>)";

std::string group(const std::string& name, const std::string& objects) {
  return "<objectgroup id=\"99\" name=\"" + name + "\">" + objects + "</objectgroup>\n</map>";
}

// clang-format off
const std::vector<BrokenMap>& brokenMaps() {
  static const std::vector<BrokenMap> cases = {
    // geometry and layers
    {"tile size", "misson01.tmx", "",
     {text(R"(tilewidth="32" tileheight="32" infinite)", R"(tilewidth="16" tileheight="32" infinite)")},
     {"{map}: map: 40 x 23 tiles of 16 x 32 px; a level is 40 x 23 (or 22) tiles of 32 x 32 px"}},
    {"no terrain layer", "misson01.tmx", "", {text(R"(name="background")", R"(name="ground")")},
     {"{map}: layer \"background\" is missing"}},
    {"meta shown", "misson01.tmx", "",
     {text(R"(name="meta" width="40" height="23" visible="0")", R"(name="meta" width="40" height="23")")},
     {"{map}: layer \"meta\" should be hidden (visible=\"0\")"}},
    {"GID of no tile set", "misson01.tmx", "", {cell("decor", 10, 5, 99)},
     {"{map}: layer \"decor\": 1 cell(s) hold GIDs no tile set has (first (10,5): GID 99)"}},
    {"decoration on terrain", "misson01.tmx", "", {cell("decor", 10, 21, 1)},
     {"{map}: layer \"decor\": 1 decoration tile(s) hide behind solid tiles (first (10,21))"}},
    {"tile set image", "misson01.tmx", "",
     {tilesetText(R"(source="town_tiles.png")", R"(source="town_tiles_old.png")")},
     {"{map}: tile set \"town_tiles\": image \"{dir}/town_tiles_old.png\" is missing"}},
    {"unreadable", "misson01.tmx", "", {text("</map>", "")}, {"{map}: cannot be read: XML error*"}},
    {"not a level name", "misson01.tmx", "misson1.tmx", {},
     {"{map}: map: not a level file (expected TiledMaps/<Area>Map/missonNN.tmx)"}},
    {"beyond the last level", "misson01.tmx", "misson12.tmx", {},
     {"{map}: map: not a level file (expected TiledMaps/<Area>Map/missonNN.tmx)"}},
    // object groups
    {"group typo", "misson01.tmx", "", {text("</map>", group("jumpMonstr", ""))},
     {"{map}: unknown object group \"jumpMonstr\" (a typo?)"}},
    {"group twice", "misson01.tmx", "", {text("</map>", group("hero", ""))},
     {"{map}: object group \"hero\" appears twice (only the first is read)"}},
    // the hero
    {"no hero", "misson01.tmx", "", {text(kHero, "")},
     {"{map}: hero: the group is missing or empty: the level cannot be played"}},
    {"hero in the air", "misson01.tmx", "", {text(R"(y="518" width="32")", R"(y="510" width="32")")},
     {"{map}: hero object 1: does not stand on a solid tile surface"}},
    {"hero in the ground", "misson01.tmx", "", {text(R"(y="518" width="32")", R"(y="550" width="32")")},
     {"{map}: hero object 1: overlaps solid tiles"}},
    {"hero in the middle", "misson01.tmx", "", {text(R"(name="hero" x="160")", R"(name="hero" x="352")")},
     {"{map}: hero object 1: not in the left quarter (feet at x 368)"}},
    {"hero too tall", "misson01.tmx", "",
     {text(R"(y="518" width="32" height="90")", R"(y="-92" width="32" height="700")")},
     {"{map}: hero object 1: reaches above the screen"}},
    // the meta layer
    {"two marks in a column", "misson01.tmx", "", {cell("meta", 30, 10, 32)},
     {"{map}: meta: column 30 has 2 marks (only the first counts)",
      "{map}: meta: the mark at (30,10) is not on a solid \"background\" tile"}},
    {"mark under a tile", "misson01.tmx", "", {cell("background", 26, 18, 1)},
     {"{map}: meta: the mark at (26,19) lies under another solid tile (no room to stand)"}},
    {"no mark beside the hero", "misson01.tmx", "", {cell("meta", 6, 19, 0)},
     {"{map}: meta: column 6 next to the hero has no ground mark"}},
    // enemies
    {"jar off its mark", "misson03.tmx", "", {cell("meta", 21, 19, 0)},
     {"{map}: jumpMonster object 2: does not stand on the ground mark of column 21"}},
    {"jar lands on no mark", "misson01.tmx", "", {cell("meta", 7, 19, 0)},
     {"{map}: meta: column 7 next to the hero has no ground mark",
      "{map}: jumpMonster object 2: would land in column 7, which has no ground mark"}},
    {"jar lands on the hero", "misson01.tmx", "", {cells("meta", 6, 22, 19, 0)},
     {"{map}: meta: column 6 next to the hero has no ground mark",
      "{map}: meta: column 7 next to the hero has no ground mark",
      "{map}: jumpMonster object 2: would land on or behind the hero (column 5)"}},
    {"jar too tall", "misson01.tmx", "",
     {text(R"(y="576" width="32" height="32")", R"(y="-92" width="32" height="700")")},
     {"{map}: jumpMonster object 2: not inside the visible screen"}},
    {"jar behind the hero", "misson01.tmx", "", {text(R"(x="768" y="576")", R"(x="128" y="544")")},
     {"{map}: jumpMonster object 2: stands left of the hero (enemies come from the right)",
      "{map}: jumpMonster object 2: would land on or behind the hero (column 4)"}},
    {"terrain in the way", "misson01.tmx", "", {cell("background", 15, 16, 1), cell("background", 15, 17, 1)},
     {"{map}: jumpMonster object 2: no clear line of flight from the hero (terrain in the way)"}},
    {"aim at the cancel circle", "misson01.tmx", "",
     {text("</map>", group("ghostMonster", R"(<object id="9" x="624" y="70" width="32" height="32"/>)"))},
     {"{map}: ghostMonster object 9: does not stand on a solid tile surface",
      "{map}: ghostMonster object 9: its aim point lies in the cancel circle"}},
    {"aim at the sword buttons", "misson01.tmx", "",
     {text("</map>", group("ghostMonster", R"(<object id="9" x="200" y="640" width="32" height="32"/>)"))},
     {"{map}: ghostMonster object 9: overlaps solid tiles",
      "{map}: ghostMonster object 9: its aim point lies on the sword buttons",
      "{map}: ghostMonster object 9: no clear line of flight from the hero (terrain in the way)"}},
    {"no enemy", "misson01.tmx", "", {text(kJar, "")},
     {"{map}: no enemy: the level would be won on its first frame"}},
    {"boss name", "misson11.tmx", "", {text(R"(name="townBoss")", R"(name="fireBoss")")},
     {"{map}: boss object 2: name \"fireBoss\" spawns no boss in the town (expected \"townBoss\")",
      "{map}: boss: level 11 is the boss level and has no \"townBoss\" object"}},
    {"boss before the boss level", "misson11.tmx", "misson10.tmx", {},
     {"{map}: boss object 2: bosses belong to level 11 only",
      "{map}: help: 1 help group(s), the level has 0 help page(s)"}},
    {"thrower look", "misson04.tmx", "",
     {text(kThrower, R"(<object id="4" type="fire" x="1024" y="384" width="32" height="64"/>)")},
     {"{map}: noHandMonster object 4: type \"fire\" is not a thrower look (\"\" or \"ice\")"}},
    {"thrower too early", "misson04.tmx", "misson03.tmx", {},
     {"{map}: noHandMonster object 4: throwers arrive at level 4",
      "{map}: help: 1 help group(s), the level has 0 help page(s)"}},
    {"thrower in the air", "misson04.tmx", "", {text(R"(x="1024" y="384")", R"(x="1024" y="352")")},
     {"{map}: noHandMonster object 4: does not stand on a solid tile surface",
      "{map}: noHandMonster object 4: the ground under it is not a drop position (needs two air cells above)",
      "{map}: noHandMonster object 4: no ground beside it at its level: it cannot patrol"}},
    {"archer height", "misson01.tmx", "",
     {text("</map>", group("archer", R"(<object id="9" type="left" x="768" y="544" width="32" height="64"/>)"))},
     {"{map}: archer object 9: type \"left\" is not an archer height (\"top\", \"middle\" or \"low\")"}},
    // mechanisms
    {"switch door without its second switch", "misson01.tmx", "",
     {text("</map>", group("woodenDoorOrgan", R"(<object id="9" x="900" y="500" width="32" height="32"/>)"
                                              R"(<object id="10" x="960" y="500" width="32" height="96"/>)"))},
     {"{map}: woodenDoorOrgan: 2 objects is not a whole number of 3-object mechanisms (the last 2 are ignored)"}},
    {"elevator look", "misson01.tmx", "",
     {text("</map>", group("elevatorOrgan",
         R"(<object id="9" x="160" y="608" width="32" height="32"><properties>)"
         R"(<property name="ani" value="lift"/></properties></object>)"
         R"(<object id="10" x="1000" y="300" width="32" height="32"/>)"
         R"(<object id="11" x="900" y="400" width="96" height="32"><properties>)"
         R"(<property name="ani" value="band"/></properties></object>)"
         R"(<object id="12" x="1000" y="400" width="32" height="32"/>)"))},
     {"{map}: elevatorOrgan object 9: \"ani\" \"lift\" is not an animation of the elevator "
      "(Enemy/jiguan/Elevator/elevator.csb)"}},
    {"hero off the elevator", "misson01.tmx", "",
     {text("</map>", group("elevatorOrgan", R"(<object id="9" x="900" y="400" width="96" height="32"/>)"
                                            R"(<object id="10" x="1000" y="300" width="32" height="32"/>)"))},
     {"{map}: hero object 1: does not stand on the elevator platform (elevatorOrgan object 9), which carries him"}},
    {"elevator without a trigger", "misson01.tmx", "",
     {text("</map>", group("elevatorOrgan", R"(<object id="9" x="160" y="608" width="32" height="32"/>)"))},
     {"{map}: elevatorOrgan: 1 objects is not a whole number of 2-object mechanisms (the last 1 are ignored)"}},
    {"no room above the elevator", "misson01.tmx", "",
     {text("</map>", group("elevatorOrgan", R"(<object id="9" x="160" y="608" width="32" height="32"/>)"
                                            R"(<object id="10" x="400" y="300" width="32" height="32"/>)")),
      cell("background", 5, 10, 1)},
     {"{map}: elevatorOrgan object 9: the 384 px above the platform are not all air (it climbs 2 x 192)"}},
    {"falling body over nothing", "misson01.tmx", "",
     {text("</map>", group("fallOrgan", R"(<object id="9" x="1290" y="300" width="64" height="64"/>)"
                                        R"(<object id="10" x="1000" y="300" width="32" height="32"/>)"))},
     {"{map}: fallOrgan object 9: nothing solid below the falling body: it would fall out of the level"}},
    {"falling body in the rock", "misson01.tmx", "",
     {text("</map>", group("fallOrgan", R"(<object id="9" x="900" y="600" width="64" height="64"/>)"
                                        R"(<object id="10" x="1000" y="300" width="32" height="32"/>)"))},
     {"{map}: fallOrgan object 9: the falling body overlaps solid tiles"}},
    {"falling trap type", "misson01.tmx", "",
     {text("</map>", group("fallOrgan", R"(<object id="9" type="lava" x="900" y="300" width="64" height="64"/>)"
                                        R"(<object id="10" x="1000" y="300" width="32" height="32"/>)"))},
     {"{map}: fallOrgan object 9: type \"lava\" is no falling trap (\"\", \"fire\", \"ice\" or \"tower\"): "
      "it is not built"}},
    {"stone door too early", "misson07.tmx", "misson06.tmx", {},
     {"{map}: stoneDoorOrgan object 6: stone doors arrive at level 7",
      "{map}: help: 1 help group(s), the level has 0 help page(s)"}},
    {"stone door in the air", "misson07.tmx", "",
     {text(R"(y="448" width="32" height="160")", R"(y="456" width="32" height="144")")},
     {"{map}: stoneDoorOrgan object 6: does not stand on solid ground"}},
    {"stone door in the ground", "misson07.tmx", "", {text(R"(x="960" y="448")", R"(x="960" y="480")")},
     {"{map}: stoneDoorOrgan object 6: overlaps solid tiles"}},
    {"stone door on the hero", "misson07.tmx", "",
     {text(kDoor7, std::string(kDoor7) + R"(<object id="9" x="160" y="448" width="32" height="96"/>)")},
     {"{map}: stoneDoorOrgan object 9: covers the hero"}},
    // help pages
    {"a help page short", "misson01.tmx", "",
     {text(R"(<objectgroup id="10" name="helpMaskPos4">
  <object id="7" name="enemy" x="744" y="482" width="80" height="150"/>
 </objectgroup>)", "")},
     {"{map}: help: 4 help group(s), the level has 5 help page(s)"}},
    {"help group name", "misson04.tmx", "", {text(R"(name="helpMaskPos")", R"(name="helpMaskPos1")")},
     {"{map}: help: the groups should be named helpMaskPos"}},
    {"help page without hole", "misson04.tmx", "", {text(kHole4, "")},
     {"{map}: help: group helpMaskPos has no hole"}},
    {"hole off the screen", "misson01.tmx", "", {text(R"(x="0" y="16" width="1280")", R"(x="0" y="-10" width="1280")")},
     {"{map}: help: helpMaskPos object 3: lies outside the 1280 x 720 screen"}},
    {"hole image", "misson04.tmx", "",
     {text(R"(name="thrower" x="996")", R"(name="thrower" type="CustomResource/Help/roundMask.png" x="996")")},
     {"{map}: help: helpMaskPos object 5: hole image \"CustomResource/Help/roundMask.png\" is missing"}},
    // pick-ups
    {"a pick-up place with its timing is fine", "misson09.tmx", "", {text("</map>", kProps9)}, {}},
    {"pick-up type", "misson09.tmx", "", {text("</map>", kProps9), text(R"(type="recover")", R"(type="herb")")},
     {"{map}: propsPos object 10: type \"herb\" is neither \"recover\" nor \"swords\""}},
    {"pick-up in the ground", "misson09.tmx", "", {text("</map>", kProps9), text(R"(x="586" y="252")", R"(x="586" y="460")")},
     {"{map}: propsPos object 10: overlaps solid tiles"}},
    {"timing of two parts", "misson09.tmx", "", {text("</map>", kProps9), text("12|24|9", "12|24")},
     {"{map}: propsPos: RecoverTime \"12|24\" is not \"first|interval|lifetime\""}},
    {"timing not a number", "misson09.tmx", "", {text("</map>", kProps9), text("12|24|9", "12|x|9")},
     {"{map}: propsPos: RecoverTime \"12|x|9\" is not \"first|interval|lifetime\""}},
    {"timing negative", "misson09.tmx", "", {text("</map>", kProps9), text("12|24|9", "-1|24|9")},
     {"{map}: propsPos: RecoverTime \"-1|24|9\" is not \"first|interval|lifetime\""}},
    {"timing with no interval", "misson09.tmx", "", {text("</map>", kProps9), text("12|24|9", "12|0|9")},
     {"{map}: propsPos: RecoverTime \"12|0|9\": an interval under 0.1 s is refused by the game (the defaults apply)"}},
    {"timing of four parts", "misson09.tmx", "", {text("</map>", kProps9), text("12|24|9", "12|24|9|3")},
     {"{map}: propsPos: RecoverTime \"12|24|9|3\" is not \"first|interval|lifetime\""}},
    {"timing with a bare point", "misson09.tmx", "", {text("</map>", kProps9), text("12|24|9", "12.|24|9")},
     {"{map}: propsPos: RecoverTime \"12.|24|9\" is not \"first|interval|lifetime\""}},
    {"timing with spaces and decimals is fine", "misson09.tmx", "", {text("</map>", kProps9), text("12|24|9", " 1.5 | 24 | 0 ")}, {}},
    {"no timing", "misson09.tmx", "", {text("</map>", kProps9), text(kTiming9, "")},
     {"{map}: propsPos: recover places but no RecoverTime property (defaults apply)"}},
    {"timing typo", "misson09.tmx", "",
     {text("</map>", kProps9), text(kTiming9, std::string(kTiming9) + R"(<property name="RecoverTimes" value="1|2|3"/>)")},
     {"{map}: propsPos: unknown group property \"RecoverTimes\""}},
  };
  return cases;
}
// clang-format on

class MapCheck : public ::testing::Test {
 protected:
  void SetUp() override { eng::FileUtils::setAssetRoot(VELMORA_ASSETS); }
};

TEST_F(MapCheck, EveryCommittedMapPasses) {
  std::vector<std::string> maps = mapcheck::findMaps(std::string(VELMORA_ASSETS) + "/TiledMaps");
  ASSERT_GE(maps.size(), 11u);
  for (const std::string& m : maps) EXPECT_EQ(joined(mapcheck::checkMapFile(m, m)), "");
}

// Pick-ups come in at ice 12 with their help page; a place in the town would
// show that page there.
TEST_F(MapCheck, TheTownHasNoPickUpPlaces) {
  for (int level = 1; level <= 11; ++level) {
    const fs::path file = kTown / ((level < 10 ? "misson0" : "misson") + std::to_string(level) + ".tmx");
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("name=\"propsPos\""), std::string::npos) << file;
  }
}

TEST_F(MapCheck, TellsTheLevelByTheFileName) {
  struct Case {
    const char* path;
    const char* area;
    int level;
  } cases[] = {
      {"TiledMaps/TownMap/misson03.tmx", "town", 3},    {"/x/TiledMaps/TownMap/misson11.tmx", "town", 11},
      {"TiledMaps/FireMap/misson21.tmx", "fire", 21},   {"TiledMaps/IceMap/misson19.tmx", "ice", 19},
      {"TiledMaps/TowerMap/misson26.tmx", "tower", 26}, {"TiledMaps/TownMap/misson12.tmx", "", 0},
      {"TiledMaps/TownMap/misson3.tmx", "", 0},         {"TiledMaps/TownMap/misson010.tmx", "", 0},
      {"TiledMaps/TownMap/misson00.tmx", "", 0},        {"TiledMaps/TownMap/mission03.tmx", "", 0},
      {"TiledMaps/Town/misson03.tmx", "", 0},           {"TiledMaps/TownMap/misson03.tsx", "", 0},
  };
  for (const Case& c : cases) {
    mapcheck::LevelId id = mapcheck::levelOf(c.path);
    EXPECT_EQ(id.area, c.area) << c.path;
    EXPECT_EQ(id.level, c.level) << c.path;
  }
}

TEST_F(MapCheck, EachRuleNamesTheMapAndTheObjectOnABrokenCopy) {
  fs::path tmp = fs::temp_directory_path() / ("velmora_mapcheck_" + std::to_string(getpid()));
  fs::remove_all(tmp);
  int n = 0;
  for (const BrokenMap& b : brokenMaps()) {
    SCOPED_TRACE(b.what);
    fs::path dir = tmp / std::to_string(n++) / "TiledMaps" / "TownMap";
    fs::create_directories(dir);
    fs::copy_file(kTown / "town_tiles.png", dir / "town_tiles.png");
    std::string map = readFile(kTown / b.map), tileset = readFile(kTown / "town_tiles.tsx");
    for (const Edit& e : b.edits) {
      if (!e.layer.empty())
        setCells(map, e);
      else
        replaceOnce(e.tileset ? tileset : map, e.from, e.to);
    }
    std::string name = *b.saveAs ? b.saveAs : b.map;
    std::ofstream(dir / name, std::ios::binary) << map;
    std::ofstream(dir / "town_tiles.tsx", std::ios::binary) << tileset;

    std::string label = "TiledMaps/TownMap/" + name;
    std::vector<std::string> got = mapcheck::checkMapFile((dir / name).string(), label);
    std::vector<std::string> want;
    for (std::string line : b.lines) {
      for (auto [key, value] : {std::pair<std::string, std::string>{"{map}", label}, {"{dir}", dir.string()}})
        for (size_t at; (at = line.find(key)) != std::string::npos;) line.replace(at, key.size(), value);
      want.push_back(line);
    }
    // A final '*' stands for the rest of the line (the reader's own words).
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
      if (!want[i].empty() && want[i].back() == '*' && got[i].rfind(want[i].substr(0, want[i].size() - 1), 0) == 0)
        want[i] = got[i];
    EXPECT_EQ(joined(got), joined(want));
  }
  fs::remove_all(tmp);
}

}  // namespace

// Each area's tile set carries a level: its sample map (tools/mapgen/mapgen.py
// --samples), placed beside a copy of the tile set as the level it was drawn
// for, passes every rule. This catches a tile set whose ground mark, decoration
// ids or image the level rules do not accept.
TEST_F(MapCheck, EachAreaTileSetCarriesItsSampleLevel) {
  const fs::path samples = fs::path(VELMORA_SOURCE) / "tests" / "mapcheck" / "data" / "samples";
  fs::path tmp = fs::temp_directory_path() / ("velmora_samples_" + std::to_string(getpid()));
  fs::remove_all(tmp);
  int n = 0;
  for (const char* area : {"FireMap", "IceMap", "TowerMap"}) {
    SCOPED_TRACE(area);
    const fs::path tiles = fs::path(VELMORA_ASSETS) / "TiledMaps" / area;
    const fs::path dir = tmp / "TiledMaps" / area;
    fs::create_directories(dir);
    int tileSets = 0;
    for (const auto& e : fs::directory_iterator(tiles)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".tsx") ++tileSets;
      if (ext == ".tsx" || ext == ".png") fs::copy_file(e.path(), dir / e.path().filename());
    }
    EXPECT_EQ(tileSets, 1);
    for (const auto& e : fs::directory_iterator(samples / area)) {
      fs::copy_file(e.path(), dir / e.path().filename());
      const std::string label = std::string("TiledMaps/") + area + "/" + e.path().filename().string();
      EXPECT_EQ(joined(mapcheck::checkMapFile((dir / e.path().filename()).string(), label)), "");
      ++n;
    }
  }
  EXPECT_EQ(n, 3);
  fs::remove_all(tmp);
}

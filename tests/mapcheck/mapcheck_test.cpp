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

// The committed maps serve only as sources here: the tests read or copy them, and edited versions
// are written to a temporary folder.
const fs::path kMaps = fs::path(VELMORA_ASSETS) / "TiledMaps";

// Binary mode keeps the line ends as they are, which the multi-line search texts below depend on.
// A file that cannot be opened gives "", and a text edit on it then fails with "not in the file".
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Turns a list of messages into one text, so a failed comparison shows all lines at once. No
// messages give "", which is what the tests for passing maps compare against.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// One edit: replace a text that occurs exactly once (in the map, or in the
// tile set), or set the cells c0..c1 of row r of a tile layer.
struct Edit {
  // Used only while layer is empty. An empty "to" deletes the text that was found.
  std::string from, to;
  // Sends the text edit to the .tsx file instead of the map; a cell edit ignores it.
  bool tileset = false;
  // A non-empty name is what makes this a cell edit; the fields from and to are then not looked
  // at.
  std::string layer;
  // Columns and row count from 0 at the top left, and c1 is included: c0 = 6, c1 = 22 sets 17
  // cells.
  int c0 = 0, c1 = 0, r = 0;
  // The tile number written to each cell; 0 is the empty cell in the TMX format, so it clears a
  // tile or a ground mark.
  unsigned gid = 0;
};
// Leaves layer empty, so the test loop treats the result as a text edit on the map.
Edit text(std::string from, std::string to) {
  Edit e;
  e.from = std::move(from), e.to = std::move(to);
  return e;
}
// The same text edit, aimed at the copied tile set; the map itself stays unchanged.
Edit tilesetText(std::string from, std::string to) {
  Edit e = text(std::move(from), std::move(to));
  e.tileset = true;
  return e;
}
// Fills a run of cells in one row. A vertical shape needs one edit per row, as the case "terrain
// in the way" does with two cells in column 15.
Edit cells(std::string layer, int c0, int c1, int r, unsigned gid) {
  Edit e;
  e.layer = std::move(layer), e.c0 = c0, e.c1 = c1, e.r = r, e.gid = gid;
  return e;
}
Edit cell(std::string layer, int c, int r, unsigned gid) { return cells(std::move(layer), c, c, r, gid); }

// Insists on a single match, so that an edit cannot silently change a different object when a map
// is redrawn. ASSERT_* needs a void function and returns only from this helper: on failure the
// text stays as it was and the calling test goes on.
void replaceOnce(std::string& s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << "not in the file: " << from;
  // The second search starts one character after the first match, so overlapping matches count as
  // well.
  ASSERT_EQ(s.find(from, at + 1), std::string::npos) << "more than once in the file: " << from;
  s.replace(at, from.size(), to);
}

// Rewrites the CSV data of a 40-column layer with the cells set.
void setCells(std::string& s, const Edit& e) {
  size_t layer = s.find("<layer id=");
  // Steps from one layer tag to the next until the name fits. The comparison covers the closing
  // quote: the 7 stands for name=" (6 characters) plus that quote, so "meta" compares 11
  // characters and cannot match a layer whose name merely starts with it.
  while (layer != std::string::npos &&
         s.compare(s.find("name=", layer), 7 + e.layer.size(), "name=\"" + e.layer + "\"") != 0)
    layer = s.find("<layer id=", layer + 1);
  ASSERT_NE(layer, std::string::npos) << "no layer " << e.layer;
  // The range between the end of the opening data tag and its closing tag, so the tag's own
  // attributes are kept.
  size_t begin = s.find('>', s.find("<data", layer)) + 1, end = s.find("</data>", begin);
  std::vector<unsigned> gids;
  std::stringstream csv(s.substr(begin, end - begin));
  // Splits at commas only. A line break in front of a number does no harm because stoul skips
  // leading whitespace; a value without digits would throw.
  for (std::string v; std::getline(csv, v, ',');) gids.push_back(unsigned(std::stoul(v)));
  // Cells are stored row by row, 40 to a row: column 10 of row 5 is index 5 * 40 + 10 = 210. An
  // index past the end of the data throws through at(), but a column of 40 or more would land in
  // the next row.
  for (int c = e.c0; c <= e.c1; ++c) gids.at(size_t(e.r) * 40 + size_t(c)) = e.gid;
  // The values are written back in the same form: a comma after each one, a line break after every
  // 40th, and no comma after the last, since a trailing comma would stand for one more value.
  std::string data = "\n";
  for (size_t i = 0; i < gids.size(); ++i)
    data += std::to_string(gids[i]) + (i + 1 == gids.size() ? "\n" : (i + 1) % 40 ? "," : ",\n");
  // The offsets still hold here because the text has not been touched since they were found.
  s.replace(begin, end - begin, data);
}

// "IceMap/misson09.tmx" -> (IceMap, misson09.tmx); a bare name is the town's.
struct MapPlace {
  std::string folder, file;
};
// Serves both the source map and the save name. A bare save name therefore means the town whatever
// the source was, and a case that stays in another area has to write the folder out, as
// "FireMap/misson10.tmx" does.
MapPlace placeOf(const std::string& name) {
  size_t slash = name.find('/');
  if (slash == std::string::npos) return {"TownMap", name};
  return {name.substr(0, slash), name.substr(slash + 1)};
}
// The tile set of an area folder (one .tsx there): "town_tiles".
std::string tileSetOf(const std::string& folder) {
  // Takes the first .tsx the directory listing returns, in no defined order, so an area folder
  // must hold just one. The name comes without its extension because the test adds both ".tsx" and
  // ".png" to it.
  for (const auto& e : fs::directory_iterator(kMaps / folder))
    if (e.path().extension() == ".tsx") return e.path().stem().string();
  return "";
}

struct BrokenMap {
  // Names the case in the trace that goes with each failure; it has no effect on the check.
  const char* what;
  const char* map;     // a committed map: "misson04.tmx" (the town's) or "IceMap/misson09.tmx"
  const char* saveAs;  // its name in the copy ("" = the same), with the area folder as above
  // Applied in order, each to the result of the one before, so a later edit can change text that
  // an earlier one put in.
  std::vector<Edit> edits;
  // The complete expected output in the order reported. An empty list means the edited map must
  // pass.
  std::vector<std::string> lines;  // "{map}" = the copy's label, "{dir}" = its folder; a final '*' = any rest
};

// The search texts from here on are copied from the maps character for character; when a map
// changes, its text here must change too, or replaceOnce fails. The hero's feet are at y 518 + 90
// = 608, the top edge of row 19 (19 * 32), and x 160 is column 5, the column named in the expected
// lines.
const char* kHero = R"(<object id="1" name="hero" x="160" y="518" width="32" height="90"/>)";
// The jar of town 1, in column 768 / 32 = 24 with its bottom at 576 + 32 = 608, level with the
// hero's feet. It is the only enemy there: taking it out must give the "no enemy" line.
const char* kJar = R"(<object id="2" x="768" y="576" width="32" height="32"/>)";
// The thrower of town 4, with its bottom at 384 + 64 = 448, the top edge of row 14. The case that
// moves it up to y 352 lifts it by exactly one tile, which leaves it in the air.
const char* kThrower = R"(<object id="4" x="1024" y="384" width="32" height="64"/>)";
// The stone door of town 7: its bottom is at 448 + 160 = 608, on the ground. One case keeps this
// door and adds a second one over the hero.
const char* kDoor7 = R"(<object id="6" name="gate" x="960" y="448" width="32" height="160"/>)";
// The only hole on town 4's help page. Removing it leaves the group in place but empty, which is a
// different fault from a missing group.
const char* kHole4 = R"(<object id="5" name="thrower" x="996" y="296" width="88" height="180"/>)";
// This line is also part of kProps9 below and is searched for in that inserted text, so an edit
// that uses it has to come after the one that adds kProps9. The two must stay identical.
const char* kTiming9 = R"(<property name="RecoverTime" value="12|24|9"/>)";
// The town has no pick-up places (they come in at ice 12): the pick-up cases
// give town 9 one and save it as ice 13.
const char* kProps9 = R"(<objectgroup id="8" name="propsPos">
  <properties>
   <property name="RecoverTime" value="12|24|9"/>
  </properties>
  <object id="10" name="grass" type="recover" x="586" y="252" width="28" height="28"/>
 </objectgroup>
</map>)";
// Only the start of the tag, up to the type, so an edit can swap the type and leave the position
// and size that follow.
const char* kRock11 = R"(<object id="4" type="fire" )";
// An attribute object of fire 7. Its case moves it from y 480 to y 600, so that it spans 600 to
// 632 and ends up in solid tiles, where no sword reaches it.
const char* kOrgan7 = R"(<object id="8" x="992" y="480" width="32" height="32"/>)";

// The hero of tower 7, who starts on the elevator platform: his feet are at 454 + 90 = 544, a
// multiple of 32. The case that sets y to 422 puts them at 512, one tile above the platform.
const char* kHeroOnLift = R"(<object id="1" name="hero" x="160" y="454" width="32" height="90"/>)";
// The object that sets off the elevator of tower 7. Its case changes only y, from 368 to 608,
// which puts it inside the floor.
const char* kLiftTrigger7 = R"(<object id="6" x="288" y="368" width="32" height="32"/>)";
// Just the name and position of the boss in tower 26, since only y changes: from 320 to 224, three
// tiles up. His laser then misses the hero's torso at all three elevator heights.
const char* kTowerBoss = R"(name="towerBoss" x="800" y="320")";
// The whole elevator group of tower 26, platform and trigger together. Taking it out affects two
// rules at once: the hero loses the ground he stands on, and the boss's laser has no elevator to
// follow.
const char* kLift26 = R"(<objectgroup id="9" name="elevatorOrgan">
  <object id="6" x="128" y="608" width="96" height="32"/>
  <object id="7" x="288" y="432" width="32" height="32"/>
 </objectgroup>)";

// Made to replace the text "</map>", which is why it ends with that tag again; without it the copy
// would no longer be readable XML. An empty object string gives an empty group, enough for the
// cases about group names.
std::string group(const std::string& name, const std::string& objects) {
  return "<objectgroup id=\"99\" name=\"" + name + "\">" + objects + "</objectgroup>\n</map>";
}

// clang-format off
const std::vector<BrokenMap>& brokenMaps() {
  // Each case edits a committed map and lists every line the checker must then report, side
  // effects included: clearing the mark in column 7 of town 1 affects both the hero's surroundings
  // and the jar's landing place. Cases that add kProps9 do so first; "timing of two parts" then
  // finds the inserted "12|24|9" once and turns it into "12|24". A case with a save name but no
  // edits tests the file name or level rules: the same map is judged as another level.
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
     {"{map}: woodenDoorOrgan: 2 objects is not a whole number of 3-object mechanisms (the last 2 are ignored)",
      "{map}: woodenDoorOrgan: no switch doors in the town"}},
    {"elevator look", "misson01.tmx", "",
     {text("</map>", group("elevatorOrgan",
         R"(<object id="9" x="900" y="300" width="96" height="32"><properties>)"
         R"(<property name="ani" value="lift"/></properties></object>)"
         R"(<object id="10" x="1000" y="300" width="32" height="32"/>)"
         R"(<object id="11" x="900" y="400" width="96" height="32"><properties>)"
         R"(<property name="ani" value="band"/></properties></object>)"
         R"(<object id="12" x="1000" y="400" width="32" height="32"/>)"))},
     {"{map}: hero object 1: does not stand on the elevator platform (elevatorOrgan object 9): he rides it",
      "{map}: elevatorOrgan object 9: \"ani\" \"lift\" is not an animation of the elevator "
      "(Enemy/jiguan/Elevator/elevator.csb)",
      "{map}: elevatorOrgan object 9: at the top the hero would stand above the screen",
      "{map}: elevatorOrgan object 11: at the top the hero would stand above the screen",
      "{map}: elevatorOrgan: more than one elevator (the hero rides every one, the archers follow one)"}},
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
    {"a pick-up place with its timing is fine", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9)}, {}},
    {"pick-up type", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text(R"(type="recover")", R"(type="herb")")},
     {"{map}: propsPos object 10: type \"herb\" is neither \"recover\" nor \"swords\""}},
    {"pick-up in the ground", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text(R"(x="586" y="252")", R"(x="586" y="460")")},
     {"{map}: propsPos object 10: overlaps solid tiles"}},
    {"timing of two parts", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text("12|24|9", "12|24")},
     {"{map}: propsPos: RecoverTime \"12|24\" is not \"first|interval|lifetime\""}},
    {"timing not a number", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text("12|24|9", "12|x|9")},
     {"{map}: propsPos: RecoverTime \"12|x|9\" is not \"first|interval|lifetime\""}},
    {"timing negative", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text("12|24|9", "-1|24|9")},
     {"{map}: propsPos: RecoverTime \"-1|24|9\" is not \"first|interval|lifetime\""}},
    {"timing of four parts", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text("12|24|9", "12|24|9|3")},
     {"{map}: propsPos: RecoverTime \"12|24|9|3\" is not \"first|interval|lifetime\""}},
    {"timing with a bare point", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text("12|24|9", "12.|24|9")},
     {"{map}: propsPos: RecoverTime \"12.|24|9\" is not \"first|interval|lifetime\""}},
    {"timing with spaces and decimals is fine", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text("12|24|9", " 1.5 | 24 | 0 ")}, {}},
    {"no timing", "misson09.tmx", "IceMap/misson13.tmx", {text("</map>", kProps9), text(kTiming9, "")},
     {"{map}: propsPos: recover places but no RecoverTime property (defaults apply)"}},
    {"timing typo", "misson09.tmx", "IceMap/misson13.tmx",
     {text("</map>", kProps9), text(kTiming9, std::string(kTiming9) + R"(<property name="RecoverTimes" value="1|2|3"/>)")},
     {"{map}: propsPos: unknown group property \"RecoverTimes\""}},
    // the fire area's own rules
    {"fire help short of a page", "FireMap/misson03.tmx", "",
     {text(R"(<objectgroup id="11" name="helpMaskPos2">
  <object id="7" name="shield" x="130" y="276" width="92" height="170"/>
 </objectgroup>)", "")},
     {"{map}: help: 2 help group(s), the level has 3 help page(s)"}},
    {"aim at the four sword buttons", "FireMap/misson01.tmx", "",
     {text("</map>", group("ghostMonster", R"(<object id="99" x="360" y="640" width="32" height="32"/>)"))},
     {"{map}: ghostMonster object 99: overlaps solid tiles",
      "{map}: ghostMonster object 99: its aim point lies on the sword buttons",
      "{map}: ghostMonster object 99: no clear line of flight from the hero (terrain in the way)"}},
    {"falling body of another area", "FireMap/misson11.tmx", "", {text(kRock11, R"(<object id="4" type="tower" )")},
     {"{map}: fallOrgan object 4: type \"tower\" is not the fire area's falling body (\"fire\")"}},
    {"falling trap too early", "FireMap/misson11.tmx", "FireMap/misson10.tmx", {},
     {"{map}: fallOrgan object 4: falling traps arrive at level 11",
      "{map}: help: 1 help group(s), the level has 0 help page(s)"}},
    {"falling body over no ground", "FireMap/misson11.tmx", "", {text(R"(type="fire" x="736")", R"(type="fire" x="1312")")},
     {"{map}: fallOrgan object 4: no solid ground below it: it would fall off the map"}},
    {"falling trigger walled in", "FireMap/misson11.tmx", "", {cells("background", 20, 21, 9, 1)},
     {"{map}: fallOrgan object 5 (trigger): no sword reaches it (terrain in the way)"}},
    {"falling trigger in the rock", "FireMap/misson11.tmx", "", {text(R"(<object id="5" x="704" y="256")", R"(<object id="5" x="704" y="224")")},
     {"{map}: fallOrgan object 5 (trigger): overlaps solid tiles",
      "{map}: fallOrgan object 5 (trigger): no sword reaches it (terrain in the way)"}},
    {"attribute objects too early", "FireMap/misson07.tmx", "FireMap/misson06.tmx", {},
     {"{map}: fireOrgan object 7: attribute objects arrive at level 7",
      "{map}: fireOrgan object 8: attribute objects arrive at level 7",
      "{map}: help: 1 help group(s), the level has 0 help page(s)"}},
    {"attribute object out of reach", "FireMap/misson07.tmx", "", {text(kOrgan7, R"(<object id="8" x="992" y="600" width="32" height="32"/>)")},
     {"{map}: fireOrgan object 8: overlaps solid tiles",
      "{map}: fireOrgan object 8: no sword reaches it (terrain in the way)"}},
    // the ice area: switch doors from ice 9, pick-up places from ice 12
    {"switch door before its level", "IceMap/misson09.tmx", "IceMap/misson08.tmx", {},
     {"{map}: woodenDoorOrgan: switch doors arrive at level 9",
      "{map}: help: 1 help group(s), the level has 0 help page(s)"}},
    {"switch door off the ground", "IceMap/misson09.tmx", "",
     {text(R"(name="door" x="960" y="448" width="32" height="160")",
           R"(name="door" x="960" y="456" width="32" height="144")")},
     {"{map}: woodenDoorOrgan object 5: the door (the middle of its three) does not stand on solid ground"}},
    {"switch in the glacier", "IceMap/misson09.tmx", "",
     {text(R"(name="switch2" x="1088" y="296")", R"(name="switch2" x="1088" y="384")")},
     {"{map}: woodenDoorOrgan object 6: the switch overlaps solid tiles",
      "{map}: woodenDoorOrgan object 6: no clear line of flight from the hero to the switch (terrain in the way)"}},
    {"switch above the screen", "IceMap/misson09.tmx", "",
     {text(R"(name="switch2" x="1088" y="296")", R"(name="switch2" x="1088" y="-20")")},
     {"{map}: woodenDoorOrgan object 6: the switch is not inside the visible screen"}},
    {"pick-up place in the town", "misson09.tmx", "", {text("</map>", kProps9)},
     {"{map}: propsPos: no pick-up places before ice 12 (their help page is there)"}},
    {"pick-up place at ice 11", "IceMap/misson12.tmx", "IceMap/misson11.tmx", {},
     {"{map}: help: 1 help group(s), the level has 0 help page(s)",
      "{map}: propsPos: no pick-up places before ice 12 (their help page is there)"}},
    {"rune timing of two parts", "IceMap/misson12.tmx", "", {text("14|24|9", "14|24")},
     {"{map}: propsPos: SwordsTime \"14|24\" is not \"first|interval|lifetime\""}},
    {"rune places without timing", "IceMap/misson12.tmx", "",
     {text(R"(<property name="SwordsTime" value="14|24|9"/>)", "")},
     {"{map}: propsPos: swords places but no SwordsTime property (defaults apply)"}},
    // the tower: elevators, archers, the boss's laser, the falling pieces
    {"hero off the elevator", "TowerMap/misson07.tmx", "", {text(kHeroOnLift, R"(<object id="1" name="hero" x="160" y="422" width="32" height="90"/>)")},
     {"{map}: hero object 1: does not stand on the elevator platform (elevatorOrgan object 5): he rides it"}},
    {"elevator too early", "TowerMap/misson07.tmx", "TowerMap/misson06.tmx", {},
     {"{map}: elevatorOrgan object 5: elevators arrive at level 7",
      "{map}: help: 1 help group(s), the level has 0 help page(s)"}},
    {"a beam over the elevator", "TowerMap/misson07.tmx", "", {cells("background", 4, 6, 8, 9)},
     {"{map}: elevatorOrgan object 5: needs 384 px of air above it (terrain in its way)"}},
    {"elevator trigger in the floor", "TowerMap/misson07.tmx", "", {text(kLiftTrigger7, R"(<object id="6" x="288" y="608" width="32" height="32"/>)")},
     {"{map}: elevatorOrgan object 6 (trigger): overlaps solid tiles",
      "{map}: elevatorOrgan object 6 (trigger): no sword reaches it (terrain in the way)"}},
    {"archer too early", "TowerMap/misson08.tmx", "TowerMap/misson07.tmx", {},
     {"{map}: archer object 6: archers arrive at level 8"}},
    {"archer bolts off the hero", "TowerMap/misson08.tmx", "", {text(R"(type="low" x="1094")", R"(type="middle" x="1094")")},
     {"{map}: archer object 6: its low bolt (y 27) misses the hero's torso at the elevator's bottom (y 202-272)",
      "{map}: archer object 6: its middle bolt (y 219) misses the hero's torso at the elevator's middle (y 394-464)",
      "{map}: archer object 6: its top bolt (y 411) misses the hero's torso at the elevator's top (y 586-656)"}},
    {"archer riding off the screen", "TowerMap/misson10.tmx", "", {text(R"(type="top" x="966")", R"(type="low" x="966")")},
     {"{map}: archer object 7: its low bolt (y 603) misses the hero's torso at the elevator's bottom (y 202-272)",
      "{map}: archer object 7: its middle bolt (y 795) misses the hero's torso at the elevator's middle (y 394-464)",
      "{map}: archer object 7: its top bolt (y 987) misses the hero's torso at the elevator's top (y 586-656)",
      "{map}: archer object 7: rides above the screen at its top height"}},
    {"archer riding under the floor", "TowerMap/misson10.tmx", "", {text(R"(type="low" x="1126")", R"(type="top" x="1126")")},
     {"{map}: archer object 6: its low bolt (y -165) misses the hero's torso at the elevator's bottom (y 202-272)",
      "{map}: archer object 6: its middle bolt (y 27) misses the hero's torso at the elevator's middle (y 394-464)",
      "{map}: archer object 6: its top bolt (y 219) misses the hero's torso at the elevator's top (y 586-656)",
      "{map}: archer object 6: rides below the screen at its low height"}},
    {"tower boss above his dais", "TowerMap/misson26.tmx", "", {text(kTowerBoss, R"(name="towerBoss" x="800" y="224")")},
     {"{map}: boss object 2: does not stand on a solid tile surface",
      "{map}: boss object 2: its low laser (y 240) misses the hero's torso at the elevator's bottom (y 138-208)",
      "{map}: boss object 2: its middle laser (y 432) misses the hero's torso at the elevator's middle (y 330-400)",
      "{map}: boss object 2: its top laser (y 624) misses the hero's torso at the elevator's top (y 522-592)"}},
    {"tower boss without an elevator", "TowerMap/misson26.tmx", "", {text(kLift26, "")},
     {"{map}: hero object 1: does not stand on a solid tile surface",
      "{map}: boss object 2: the tower boss's laser follows the elevator and the level has none"}},
    {"falling piece of another area", "TowerMap/misson04.tmx", "", {text(R"(type="tower" x="704")", R"(type="fire" x="704")")},
     {"{map}: fallOrgan object 4: type \"fire\" is not the tower area's falling body (\"tower\")"}},
    {"falling piece too early", "TowerMap/misson04.tmx", "TowerMap/misson03.tmx", {},
     {"{map}: fallOrgan object 4: falling traps arrive at level 4"}},
  };
  // A reference to the static list, which is built on the first call and lives until the program
  // ends.
  return cases;
}
// clang-format on

class MapCheck : public ::testing::Test {
 protected:
  // Set before every test in this fixture, and always to the real asset folder, also when the map
  // under test is a copy in a temporary folder.
  void SetUp() override { eng::FileUtils::setAssetRoot(VELMORA_ASSETS); }
};

TEST_F(MapCheck, EveryCommittedMapPasses) {
  std::vector<std::string> maps = mapcheck::findMaps(std::string(VELMORA_ASSETS) + "/TiledMaps");
  // With no maps found, the loop below would check nothing and pass, so a minimum is required
  // first.
  ASSERT_GE(maps.size(), 11u);
  // The path doubles as the label, so every reported line names its file. Comparing with "" prints
  // all the lines when a map fails.
  for (const std::string& m : maps) EXPECT_EQ(joined(mapcheck::checkMapFile(m, m)), "");
}

// Pick-ups come in at ice 12 with their help page; a place in the town would
// show that page there.
TEST_F(MapCheck, TheTownHasNoPickUpPlaces) {
  // Covers all eleven town levels. The file number has two digits: 9 gives "misson09.tmx" and 10
  // gives "misson10.tmx".
  for (int level = 1; level <= 11; ++level) {
    const fs::path file = kMaps / "TownMap" / ((level < 10 ? "misson0" : "misson") + std::to_string(level) + ".tmx");
    std::ifstream in(file);
    // A file that did not open would read as empty text and pass the search below, so the test
    // stops here instead.
    ASSERT_TRUE(in) << file;
    std::stringstream text;
    text << in.rdbuf();
    // Looks for the attribute in the raw text, so an empty group of that name fails as well.
    EXPECT_EQ(text.str().find("name=\"propsPos\""), std::string::npos) << file;
  }
}

TEST_F(MapCheck, TellsTheLevelByTheFileName) {
  // An empty area with level 0 is the expected answer for a path that names no level.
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
  // The refused paths each break one part of the pattern: a number past the town's last level, one
  // digit or three, level 00, another spelling of the file name, a folder without "Map", and
  // another extension. Level numbers run on per area, so 21 is valid for fire and 26 for the tower
  // although the town ends at 11.
  for (const Case& c : cases) {
    mapcheck::LevelId id = mapcheck::levelOf(c.path);
    EXPECT_EQ(id.area, c.area) << c.path;
    EXPECT_EQ(id.level, c.level) << c.path;
  }
}

TEST_F(MapCheck, EachRuleNamesTheMapAndTheObjectOnABrokenCopy) {
  // The process id keeps test runs that go on at the same time out of each other's folders.
  fs::path tmp = fs::temp_directory_path() / ("velmora_mapcheck_" + std::to_string(getpid()));
  // Clears what an earlier process with the same id may have left, as copy_file throws when its
  // target exists. A folder that is not there is no error.
  fs::remove_all(tmp);
  int n = 0;
  for (const BrokenMap& b : brokenMaps()) {
    SCOPED_TRACE(b.what);
    // An empty save name means the map keeps its own name and folder. Otherwise the copy becomes
    // another level, perhaps in another area: town 9 saved as "IceMap/misson13.tmx" is checked by
    // the ice area's rules.
    const MapPlace from = placeOf(b.map), to = placeOf(*b.saveAs ? b.saveAs : b.map);
    const fs::path source = kMaps / from.folder;
    // Looked up in the source folder, because the map refers to the tile set it was drawn with. A
    // town map saved as an ice level still brings the town's tile set along.
    const std::string tiles = tileSetOf(from.folder);
    // Each case has its own numbered folder, so neither a map nor an edited tile set can leak into
    // the next case. The "TiledMaps/<Area>Map" part is kept below it because the level is told by
    // the path.
    fs::path dir = tmp / std::to_string(n++) / "TiledMaps" / to.folder;
    fs::create_directories(dir);
    // The image is copied as it is. The case about a missing image changes the name in the tile
    // set, not the file.
    fs::copy_file(source / (tiles + ".png"), dir / (tiles + ".png"));
    // Both texts are edited in memory only; the committed files are never written to.
    std::string map = readFile(source / from.file), tileset = readFile(source / (tiles + ".tsx"));
    // In list order, and each edit goes to one place: cells into the map, text into the map or the
    // tile set.
    for (const Edit& e : b.edits) {
      if (!e.layer.empty())
        setCells(map, e);
      else
        replaceOnce(e.tileset ? tileset : map, e.from, e.to);
    }
    const std::string name = to.file;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. A named stream would still be open, perhaps with unwritten data, when the checker
    // reads the map. The same holds for the tile set below.
    std::ofstream(dir / name, std::ios::binary) << map;
    std::ofstream(dir / (tiles + ".tsx"), std::ios::binary) << tileset;

    // The label has the usual form of a map path and leaves out the temporary folder, so the
    // expected lines can be written without knowing it.
    std::string label = "TiledMaps/" + to.folder + "/" + name;
    std::vector<std::string> got = mapcheck::checkMapFile((dir / name).string(), label);
    std::vector<std::string> want;
    // Taken by value, since the placeholders are filled in on the copy and the shared case list
    // must stay unchanged.
    for (std::string line : b.lines) {
      // Fills in every occurrence of both placeholders: "{map}: layer ..." becomes
      // "TiledMaps/TownMap/misson01.tmx: layer ..." for town 1. The search restarts from the front
      // after each replacement, so it ends only because the values do not contain their own
      // placeholder.
      for (auto [key, value] : {std::pair<std::string, std::string>{"{map}", label}, {"{dir}", dir.string()}})
        for (size_t at; (at = line.find(key)) != std::string::npos;) line.replace(at, key.size(), value);
      want.push_back(line);
    }
    // A final '*' stands for the rest of the line (the reader's own words).
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
      if (!want[i].empty() && want[i].back() == '*' && got[i].rfind(want[i].substr(0, want[i].size() - 1), 0) == 0)
        want[i] = got[i];
    // Compares the whole lists, so a missing, additional or reordered line fails. A starred line
    // has been replaced by the reported one if the part before the star matched; if not, it still
    // ends in '*' and shows up in the difference.
    EXPECT_EQ(joined(got), joined(want));
  }
  // Failed expectations do not stop the loop, so the folder is removed after failing cases too.
  fs::remove_all(tmp);
}

}  // namespace

// Each area's tile set carries a level: its sample map (tools/mapgen/mapgen.py
// --samples), placed beside a copy of the tile set as the level it was drawn
// for, passes every rule. This catches a tile set whose ground mark, decoration
// ids or image the level rules do not accept.
TEST_F(MapCheck, EachAreaTileSetCarriesItsSampleLevel) {
  // One folder per area, named like the area folders under TiledMaps; the loop below uses the same
  // name for both.
  const fs::path samples = fs::path(VELMORA_SOURCE) / "tests" / "mapcheck" / "data" / "samples";
  fs::path tmp = fs::temp_directory_path() / ("velmora_samples_" + std::to_string(getpid()));
  fs::remove_all(tmp);
  int n = 0;
  for (const char* area : {"FireMap", "IceMap", "TowerMap"}) {
    SCOPED_TRACE(area);
    const fs::path tiles = fs::path(VELMORA_ASSETS) / "TiledMaps" / area;
    const fs::path dir = tmp / "TiledMaps" / area;
    fs::create_directories(dir);
    // Counted during the copy, so that a second tile set in an area, or none at all, is reported.
    int tileSets = 0;
    for (const auto& e : fs::directory_iterator(tiles)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".tsx") ++tileSets;
      // Only tile sets and images are copied. The area's committed maps stay behind, so a sample
      // with the same file name finds no file in its way; copy_file would throw on one.
      if (ext == ".tsx" || ext == ".png") fs::copy_file(e.path(), dir / e.path().filename());
    }
    EXPECT_EQ(tileSets, 1);
    // Runs after the tile set is in place, since a sample map needs it beside itself to be read.
    for (const auto& e : fs::directory_iterator(samples / area)) {
      fs::copy_file(e.path(), dir / e.path().filename());
      // Built from the area and the file name, so a failure names the sample as a level and not by
      // its temporary path.
      const std::string label = std::string("TiledMaps/") + area + "/" + e.path().filename().string();
      EXPECT_EQ(joined(mapcheck::checkMapFile((dir / e.path().filename()).string(), label)), "");
      ++n;
    }
  }
  // Three samples in all for the three areas. An empty sample folder would otherwise skip its area
  // without any failure.
  EXPECT_EQ(n, 3);
  fs::remove_all(tmp);
}

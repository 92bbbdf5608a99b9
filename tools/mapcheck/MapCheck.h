#pragma once
// The level-map rules: what the game code relies on in a map of TiledMaps/
// and what a level there has to hold (docs/levels/town.md, "Validator").
//
// Shared by the `mapcheck` tool (tools/mapcheck/main.cpp) and its test
// (tests/mapcheck/), which compiles MapCheck.cpp into itself: a folder of
// tools/ is one executable, so there is no library to link.
//
// Every broken rule gives one line "<map>: <what>: <rule>", for example
//   TiledMaps/TownMap/misson03.tmx: jumpMonster object 2: does not stand on the ground mark of column 21
#include <string>
#include <vector>

#include "engine/tilemap/TMXMapInfo.h"

namespace mapcheck {

// Which level a map is, told by its place: ".../<Area>Map/missonNN.tmx" with the
// game's file name ("misson0N.tmx" below 10). Unknown place: area "", level 0.
struct LevelId {
  std::string area;  // "town", "fire", "ice" or "tower"
  int level = 0;     // 1 .. the area's level count
};
LevelId levelOf(const std::string& path);

// The problems of a map that was read; `label` names the map in every line.
std::vector<std::string> checkMap(const eng::TMXMapInfo& map, const LevelId& id, const std::string& label);

// Reads the map at `path` (asset-relative, or absolute) and checks it. A map
// that cannot be read gives the one line "<label>: cannot be read: <why>"
// (the reader's message; the log sink is borrowed while reading and set back
// to stderr after). Files the map names resolve as the reader resolves them;
// other files the rules look at (hole images, the elevator's scene file)
// under FileUtils' asset root.
std::vector<std::string> checkMapFile(const std::string& path, const std::string& label);

// Every ".tmx" under `dir` (recursively), sorted; empty when `dir` is no folder.
std::vector<std::string> findMaps(const std::string& dir);

}  // namespace mapcheck

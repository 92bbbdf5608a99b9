/*
 * Holds the fixed facts of the four areas in one table and answers lookups by kind, by name and by
 * level. The lookups all go through allAreas(), and those that take a kind reach their row through
 * areaDef(), which uses the kind as an index, so the rows must stay in the order of the kinds. An
 * unknown kind falls back to the first row, while an unknown name gives null. Level numbers count
 * from 1 and are not checked against an area's level count.
 */
#include "common/Areas.h"

#include <cstdio>

// The table is built on the first call and lives until the program ends, so references and
// pointers into it may be kept. Fields a row leaves out take the defaults of AreaDef, and those it
// names must follow the order in which AreaDef declares them.
const std::vector<AreaDef>& allAreas() {
  static const std::vector<AreaDef> areas = {
      {
          .kind = e_village,
          .name = "town",
          .enumName = "e_village",
          .levelTitle = "荒村",
          .mapFolder = "TownMap",
          .levelCount = 11,
          .bossName = "townBoss",
          .bossKind = e_townBoss,
          .backgrounds = {{.fromLevel = 1,
                           .file = "BG/Town/Bg1/Town.csb",
                           .fadingParticles = {"body/star/realStar/Particle_1", "near/rain/Particle",
                                               "near/wu/wuPlist"}}},
          .ambienceEvent = 24,
          .swordButtonPanel = "level1Btn",
          .startCells = {4, 2, 2, 2, 2, 3, 3, 2, 3, 2, 2, 2, 3, 3, 3, 3, 3, 4},
          .throwersFrom = 4,
          .doorsFrom = 7,
          .mapsAuthored = true,
      },
      {
          .kind = e_lava,
          .name = "fire",
          .enumName = "e_lava",
          .levelTitle = "熔炎",
          .mapFolder = "FireMap",
          .levelCount = 21,
          .bossName = "fireBoss",
          .bossKind = e_fireBoss,
          .backgrounds = {{.fromLevel = 1, .file = "BG/Fire/Bg1/FireBg.csb"},
                          {.fromLevel = 11,
                           .file = "BG/Fire/Bg2/FireBg2.csb",
                           .fadingParticles = {"rain2/fall1", "rain2/fall2"}}},
          .ambienceEvent = 25,
          .swordButtonPanel = "level2Btn",
          .startCells = {2, 2, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 1, 3, 3, 3, 3, 3, 4},
          .attributeObjectsFrom = 7,
          .fallingTrapsFrom = 11,
          .fallingTrapType = "fire",
          .mapsAuthored = true,
      },
      {
          .kind = e_glacier,
          .name = "ice",
          .enumName = "e_glacier",
          .levelTitle = "极川",
          .mapFolder = "IceMap",
          .levelCount = 19,
          .bossName = "iceBoss",
          .bossKind = e_iceBoss,
          .backgrounds = {{.fromLevel = 1, .file = "BG/Ice/Bg1/IceBg1.csb"},
                          {.fromLevel = 13, .file = "BG/Ice/Bg2/Ice.csb", .fadingParticles = {"body/star/Particle_3"}}},
          .ambienceEvent = 26,
          .swordButtonPanel = "level2Btn",
          .fireCells = true,
          .startCells = {2, 1, 2, 2, 1, 2, 2, 2, 2, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 5},
          .switchDoorsFrom = 9,
          .pickUpsFrom = 12,
          .mapsAuthored = true,
      },
      {
          .kind = e_demonTower,
          .name = "tower",
          .enumName = "e_demonTower",
          .levelTitle = "妖塔",
          .mapFolder = "TowerMap",
          .levelCount = 26,
          .bossName = "towerBoss",
          .bossKind = e_towerBoss,
          .backgrounds = {{.fromLevel = 1, .file = "BG/Tower/bg1/TowerBg1.csb", .fadingParticles = {"rain/Particle_2"}},
                          {.fromLevel = 13, .file = "BG/Tower/bg2/TowerBg2.csb"},
                          {.fromLevel = 25,
                           .file = "BG/Tower/bg3/Tower.csb",
                           .fadingParticles = {"rain/Particle_4"},
                           .lightningFile = "BG/Tower/bg3/TowerLight.csb",
                           .lightningTimeline = "BG/Tower/bg3/LightingBG.csb"}},
          .reloadBackgroundAtBoss = false,
          .backgroundStrip = false,
          .ambienceEvent = 27,
          .swordButtonPanel = "level3Btn",
          .fireCells = true,
          .iceCells = true,
          .startCells = {4, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3, 5},
          .soulContainer = true,
          .fallingTrapsFrom = 4,
          .elevatorsFrom = 7,
          .archersFrom = 8,
          .fallingTrapType = "tower",
          .switchDoorsFrom = 1,
          .pickUpsFrom = 1,
          .mapsAuthored = true,
      },
  };
  return areas;
}

// Relies on the kinds being consecutive from e_village to e_demonTower; an area added after the
// tower must move the upper bound, or areaDef() would answer with the town.
bool isArea(int kind) { return kind >= e_village && kind <= e_demonTower; }

const AreaDef& areaDef(int kind) { return allAreas()[isArea(kind) ? size_t(kind) : 0]; }

// The match is exact and case-sensitive, on the short name such as "ice". Unlike areaDef() there
// is no fallback row, so callers must handle null.
const AreaDef* areaNamed(const std::string& name) {
  for (const AreaDef& a : allAreas())
    if (name == a.name) return &a;
  return nullptr;
}

std::string areaMapFile(int kind, int level) {
  char name[32];
  // Levels below 10 get a leading zero: level 7 of the fire area gives
  // TiledMaps/FireMap/misson07.tmx, level 12 gives misson12.tmx. The longest int still fits the 32
  // characters.
  std::snprintf(name, sizeof name, level >= 10 ? "misson%d.tmx" : "misson0%d.tmx", level);
  return std::string("TiledMaps/") + areaDef(kind).mapFolder + "/" + name;
}

const AreaBackgroundDef& areaBackground(int kind, int level) {
  const AreaDef& a = areaDef(kind);
  const AreaBackgroundDef* shown = &a.backgrounds.front();
  // The last entry that starts at or before the level wins, so backgrounds must be listed by
  // rising fromLevel. In the tower, level 12 keeps the first, 13 to 24 take the second and 25 and
  // 26 the third. A level below 1 gets the first entry, which is why the list may not be empty.
  for (const AreaBackgroundDef& b : a.backgrounds)
    if (level >= b.fromLevel) shown = &b;
  return *shown;
}

// True when a background starts exactly at this level, or at the area's last level if the row asks
// for a reload there. Tower level 25 is true by its entry, but 26 is false because that row turns
// the reload off. Level 1 does not count as a change through its entry. The test looks at this
// level alone, so a jump from 10 to 12 in the fire area would not notice the change at 11.
bool areaBackgroundChanges(int kind, int level) {
  const AreaDef& a = areaDef(kind);
  if (level == a.levelCount && a.reloadBackgroundAtBoss) return true;
  for (const AreaBackgroundDef& b : a.backgrounds)
    if (b.fromLevel > 1 && b.fromLevel == level) return true;
  return false;
}

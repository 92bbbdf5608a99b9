#pragma once
// The four areas of the game, one row each. Every fact about an area that the
// battle, the HUD, the screens, the asset checks and the map checker need is a
// field of its row; adding an area's levels means editing its row only.
#include <string>
#include <vector>

#include "common/GameKinds.h"

// One battle background and the first level it is shown at.
struct AreaBackgroundDef {
  int fromLevel = 1;         // shown from this level on (loaded again there)
  const char* file = "";     // studio scene, "BG/Town/Bg1/Town.csb"
  // Emitters under the root ("near/rain/Particle") that start transparent and
  // fade in and out over their life.
  std::vector<const char*> fadingParticles = {};
  // A lightning frame round the background: its node "frontBG" is the
  // background, its node "lightingBG" flashes with the timeline below.
  const char* lightningFile = nullptr;
  const char* lightningTimeline = nullptr;
};

struct AreaDef {
  LevelKind kind = e_village;
  const char* name = "";       // "town": the command line, the map checker, the bot
  const char* enumName = "";   // "e_village": help identifiers are built from it
  const char* levelTitle = ""; // "荒村": level names 荒村一 ... (UTF-8)
  const char* mapFolder = "";  // "TownMap": maps "TiledMaps/TownMap/missonNN.tmx"
  int levelCount = 0;          // the last level is the boss level
  const char* bossName = "";   // the boss's object name in the map's "boss" group
  EnemyKind bossKind = e_townBoss;  // what that object spawns

  // Backgrounds by first level, ascending; the first starts at level 1.
  std::vector<AreaBackgroundDef> backgrounds = {};
  bool reloadBackgroundAtBoss = true;  // the boss level loads its background again, with "bossAction"
  bool backgroundStrip = true;         // the bottom 1280x128 of the background is copied above it

  int ambienceEvent = 24;                 // sound event started at every level start
  const char* swordButtonPanel = "level1Btn";  // the HUD's sword-button panel
  // Enchantments a new sword-qi cell may carry besides none.
  bool fireCells = false;
  bool iceCells = false;
  // Sword-qi cells in the tray at the start of each level (index level - 1).
  std::vector<int> startCells = {};
  // Dead enemies free souls that fill the soul container (two per kill), and a
  // full container opens the ultimate styles.
  bool soulContainer = false;

  // Level design: the first level with ranged throwers, with doors, with
  // attribute objects and with falling traps.
  int throwersFrom = 1;
  int doorsFrom = 1;
  int attributeObjectsFrom = 1;
  int fallingTrapsFrom = 1;
  // The first level with elevators and the first with heavy-crossbow archers.
  int elevatorsFrom = 1;
  int archersFrom = 1;
  // The "type" every falling body of the area's maps carries ("fire": lava
  // rocks); null when any type the game builds fits.
  const char* fallingTrapType = nullptr;
  // The first level with switch doors and the first with pick-up places; 0: none in this area.
  int switchDoorsFrom = 0;
  int pickUpsFrom = 0;
  // Its level maps are in assets/ and declared to the asset checks.
  bool mapsAuthored = false;
};

// The rows, in LevelKind order.
const std::vector<AreaDef>& allAreas();
bool isArea(int kind);
// The row of an area; the town's for a number that is not an area.
const AreaDef& areaDef(int kind);
// The row named "town", "fire", "ice" or "tower"; null for anything else.
const AreaDef* areaNamed(const std::string& name);

// "TiledMaps/TownMap/misson05.tmx", "TiledMaps/FireMap/misson12.tmx".
std::string areaMapFile(int kind, int level);
// The background shown at a level.
const AreaBackgroundDef& areaBackground(int kind, int level);
// Whether a level loads a background (the first level of a background after
// the first, and the boss level where it reloads).
bool areaBackgroundChanges(int kind, int level);

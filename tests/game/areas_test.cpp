// The area table: what the battle derives from each row.
#include <gtest/gtest.h>

#include <string>

#include "common/Areas.h"

namespace {

// A row's position must equal its kind. Addresses are compared, not contents, so both lookups have
// to return the table's own row and not a copy.
TEST(Areas, RowsAreInKindOrderAndNamedOnce) {
  ASSERT_EQ(allAreas().size(), 4u);
  int total = 0;
  for (size_t i = 0; i < allAreas().size(); ++i) {
    const AreaDef& a = allAreas()[i];
    EXPECT_EQ(int(a.kind), int(i));
    EXPECT_EQ(areaNamed(a.name), &a);
    EXPECT_EQ(&areaDef(a.kind), &a);
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(a.backgrounds.empty()) << a.name;
    EXPECT_EQ(a.backgrounds.front().fromLevel, 1) << a.name;
    EXPECT_GE(a.startCells.size(), size_t(a.levelCount)) << a.name << ": a start count for every level";
    total += a.levelCount;
  }
  // The sum over the areas; adding or removing a level means changing this number too.
  EXPECT_EQ(total, 77);
  EXPECT_EQ(areaNamed("moon"), nullptr);
  // One below the first kind, the first number past the four rows, and one far out.
  for (int bad : {-1, 4, 1000}) {
    EXPECT_FALSE(isArea(bad));
    EXPECT_EQ(&areaDef(bad), &areaDef(e_village)) << "a number that is not an area reads as the town";
  }
}

// The level number is padded to two digits, so 1 becomes 01 and 10 stays as it is. The folder
// comes from the area's row, and "misson" is the spelling the paths use.
TEST(Areas, MapFileNames) {
  EXPECT_EQ(areaMapFile(e_village, 1), "TiledMaps/TownMap/misson01.tmx");
  EXPECT_EQ(areaMapFile(e_village, 9), "TiledMaps/TownMap/misson09.tmx");
  EXPECT_EQ(areaMapFile(e_lava, 10), "TiledMaps/FireMap/misson10.tmx");
  EXPECT_EQ(areaMapFile(e_demonTower, 26), "TiledMaps/TowerMap/misson26.tmx");
}

// Which background each level shows, and the levels that load one: a new
// background's first level, and the boss level where it reloads (not in the tower).
TEST(Areas, BackgroundsByLevel) {
  struct Case {
    LevelKind area;
    int level;
    const char* file;
    bool changes;
  };
  // Lava shows the three cases: level 11 brings in a new file, 20 keeps it, and 21 names the same
  // file yet still counts as a change. An area's first level is not a change.
  const Case cases[] = {
      {e_village, 1, "BG/Town/Bg1/Town.csb", false},    {e_village, 10, "BG/Town/Bg1/Town.csb", false},
      {e_village, 11, "BG/Town/Bg1/Town.csb", true},    {e_lava, 10, "BG/Fire/Bg1/FireBg.csb", false},
      {e_lava, 11, "BG/Fire/Bg2/FireBg2.csb", true},    {e_lava, 20, "BG/Fire/Bg2/FireBg2.csb", false},
      {e_lava, 21, "BG/Fire/Bg2/FireBg2.csb", true},    {e_glacier, 12, "BG/Ice/Bg1/IceBg1.csb", false},
      {e_glacier, 13, "BG/Ice/Bg2/Ice.csb", true},      {e_glacier, 19, "BG/Ice/Bg2/Ice.csb", true},
      {e_demonTower, 12, "BG/Tower/bg1/TowerBg1.csb", false}, {e_demonTower, 13, "BG/Tower/bg2/TowerBg2.csb", true},
      {e_demonTower, 24, "BG/Tower/bg2/TowerBg2.csb", false}, {e_demonTower, 25, "BG/Tower/bg3/Tower.csb", true},
      {e_demonTower, 26, "BG/Tower/bg3/Tower.csb", false},
  };
  for (const Case& c : cases) {
    // Compares the text of the paths, since the file is a C string and equal paths may have
    // different addresses.
    EXPECT_STREQ(areaBackground(c.area, c.level).file, c.file) << areaDef(c.area).name << " " << c.level;
    EXPECT_EQ(areaBackgroundChanges(c.area, c.level), c.changes) << areaDef(c.area).name << " " << c.level;
  }
  EXPECT_NE(areaBackground(e_demonTower, 25).lightningFile, nullptr);
  EXPECT_FALSE(areaDef(e_demonTower).backgroundStrip);
  EXPECT_TRUE(areaDef(e_glacier).backgroundStrip);
}

}  // namespace

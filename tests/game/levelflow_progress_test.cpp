// Level progression: the names, the boss texts at the boss levels, the
// level count, and the rule that writes the stored progress.
#include "enemies_fixture.h"
#include "app/GlobalOperationsManager.h"
#include "battle/LevelChangeManager.h"
#include "battle/MainScreenPictures.h"
#include "common/G_CodeConverter.h"

namespace {

using enemytest::NotificationLog;

// Stands for a key missing from the store: store() deletes the key when given it, and stored()
// returns it when there is no key. Progress values are positive, so it cannot be mistaken for one.
constexpr int kAbsent = -1;

class ProgressTest : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(7, eng::LogLevel::Off);  // the areas without art yet log their missing files
    scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene.get());
    step();
  }
  void TearDown() override {
    // Drops the fixture's reference now; as a member it would otherwise hold the scene until after
    // the base teardown.
    scene = nullptr;
    GameEnv::TearDown();
  }
  static std::string key(const char* name) { return GlobalOperationsManager::playerKey(name); }
  static void store(const char* name, int v) {
    if (v == kAbsent) eng::KeyValueStore::instance().deleteValueForKey(key(name));
    else eng::KeyValueStore::instance().setIntegerForKey(key(name), v);
  }
  static int stored(const char* name) {
    auto& kv = eng::KeyValueStore::instance();
    return kv.hasKey(key(name)) ? kv.getIntegerForKey(key(name)) : kAbsent;
  }
  // The world layer of a level: building it loads the level's map.
  MainScreenPictures* world(LevelKind area, int level) {
    // The scene keeps the layer, so the returned pointer is good only until removeAllChildren.
    MainScreenPictures* w = MainScreenPictures::create(area, 20, level);
    scene->addChild(w);
    return w;
  }
  eng::RefPtr<eng::Scene> scene;
};

// big and small are the progress stored before the level loads, smallAfter what must be stored
// afterwards. big has no such field because loading must leave it alone.
struct SmallCase {
  const char* what;
  LevelKind area;
  int level, big, small;
  int smallAfter;
};

TEST_F(ProgressTest, LoadingALevelOfTheNewestAreaOpensTheNextOne) {
  // The small number moves only if the loaded area is the one big points at (1 village, 2 lava)
  // and the level has reached the stored one. It then becomes level + 1: loading 5 turns 5 into 6,
  // while loading 3 leaves 5. With nothing stored, level 1 writes no small number and level 2
  // writes 3.
  const SmallCase cases[] = {
      {"first run, level 1", e_village, 1, kAbsent, kAbsent, kAbsent},
      {"first run, level 2", e_village, 2, kAbsent, kAbsent, 3},
      {"newest level", e_village, 5, 1, 5, 6},
      {"an older level of the newest area", e_village, 3, 1, 5, 5},
      {"replaying an older area", e_village, 9, 2, 4, 4},
      {"the newest area", e_lava, 4, 2, 4, 5},
  };
  for (const SmallCase& c : cases) {
    store(StoredKeys::numOfPassBigLevel, c.big);
    store(StoredKeys::numOfPassSmallLevel, c.small);
    world(c.area, c.level);
    EXPECT_EQ(stored(StoredKeys::curNumOfSmallLevel), c.level) << c.what;
    EXPECT_EQ(stored(StoredKeys::numOfPassSmallLevel), c.smallAfter) << c.what;
    EXPECT_EQ(stored(StoredKeys::numOfPassBigLevel), c.big) << c.what;
    scene->removeAllChildren();
    step();
  }
}

struct BigCase {
  const char* what;
  LevelKind area;
  int big, small;
  int bigAfter, smallAfter;
};

TEST_F(ProgressTest, WinningAnAreasLastLevelOpensTheNextArea) {
  // Winning the newest area raises big by one and sets small to 2, as in town 1, 12 to 2, 2. If
  // ice is already open (big 3), a town win changes nothing, and the tower, area 4, has no area
  // after it. Missing keys count as the town being the newest.
  const BigCase cases[] = {
      {"town, first run", e_village, kAbsent, kAbsent, 2, 2},
      {"town", e_village, 1, 12, 2, 2},
      {"town, ice already open", e_village, 3, 7, 3, 7},
      {"fire", e_lava, 2, 22, 3, 2},
      {"ice", e_glacier, 3, 20, 4, 2},
      {"tower: the last area", e_demonTower, 4, 27, 4, 27},
  };
  for (const BigCase& c : cases) {
    MainScreenPictures* w = world(c.area, 1);
    // Stored after the world is built, because building it may itself write the small number; this
    // way updateUserBigLevelState starts from exactly the values of the case.
    store(StoredKeys::numOfPassBigLevel, c.big);
    store(StoredKeys::numOfPassSmallLevel, c.small);
    w->updateUserBigLevelState();
    EXPECT_EQ(stored(StoredKeys::numOfPassBigLevel), c.bigAfter) << c.what;
    EXPECT_EQ(stored(StoredKeys::numOfPassSmallLevel), c.smallAfter) << c.what;
    scene->removeAllChildren();
    step();
  }
}

TEST_F(ProgressTest, LevelNames) {
  struct Name {
    LevelKind area;
    int level;
    const char* name;
  };
  // Numbers from twenty on are written with the single character 廿, so 20 is 廿 and 26 is 廿六, and
  // ten is 十 without a leading 一.
  for (const Name& n : {Name{e_village, 1, "荒村一"}, Name{e_village, 10, "荒村十"}, Name{e_village, 11, "荒村十一"},
                        Name{e_lava, 21, "熔炎廿一"}, Name{e_glacier, 19, "极川十九"},
                        Name{e_demonTower, 20, "妖塔廿"}, Name{e_demonTower, 26, "妖塔廿六"}})
    EXPECT_EQ(LevelChangeManager::levelName(n.area, n.level), n.name);
}

// rewards is the number of lines the end subtitle shows after the boss level; the introduction is
// one line in every area.
struct BossTexts {
  LevelKind area;
  int bossLevel;
  size_t rewards;
};

TEST_F(ProgressTest, TheBossLevelsHaveTheirIntroductionAndRewards) {
  for (const BossTexts& b : {BossTexts{e_village, 11, 4}, BossTexts{e_lava, 21, 3}, BossTexts{e_glacier, 19, 6},
                             BossTexts{e_demonTower, 26, 3}}) {
    auto* m = LevelChangeManager::create();
    scene->addChild(m);
    m->setCurLevelKind(b.area);
    // One level before the boss both subtitles must be empty: the texts depend on the exact level,
    // not just on the area.
    m->setCurLevel(b.bossLevel - 1);
    m->levelStart();
    EXPECT_EQ(m->getSubtitle()->getLineCount(), 0u);
    m->levelOver(true);
    EXPECT_EQ(m->getSubtitle()->getLineCount(), 0u);
    m->setCurLevel(b.bossLevel);
    m->levelStart();
    EXPECT_EQ(m->getSubtitle()->getLineCount(), 1u);
    m->levelOver(false);
    EXPECT_EQ(m->getSubtitle()->getLineCount(), b.rewards);
    EXPECT_EQ(m->getChildrenCount(), 1u);  // each subtitle replaces the one before
  }
  const auto intro = LevelChangeManager::bossIntroduction(e_village);
  // The texts are kept in GBK, so they are converted before being compared with the UTF-8
  // literals.
  EXPECT_EQ(G_CodeConverter::getInstance()->GBKString2UTF8(intro[0].text), "遭遇强敌-琵琶歌姬-");
  EXPECT_EQ(intro[0].color, eng::Color3B(182, 242, 210));
  const auto rewards = LevelChangeManager::bossRewards(e_glacier);
  EXPECT_EQ(G_CodeConverter::getInstance()->GBKString2UTF8(rewards[4].text),
            "领悟绝世剑式“剑六十四”，需积聚怪物魂魄发动");
}

TEST_F(ProgressTest, ALevelChangeLastsUntilTheLevelIsPlayable) {
  auto* m = LevelChangeManager::create();
  scene->addChild(m);
  m->setTotalLevel(2);
  m->setCurLevel(1);
  EXPECT_FALSE(m->getLevelChanging());
  m->levelStart();
  EXPECT_TRUE(m->getLevelChanging());
  // Enough for a start without lines, which takes 133 frames: one to begin, 72 of black cover and
  // 60 of fading.
  step(200);
  EXPECT_FALSE(m->getLevelChanging());
  m->levelOver(false);
  EXPECT_TRUE(m->getLevelChanging());
  EXPECT_TRUE(m->changeToNextLevel());
  EXPECT_EQ(m->getCurLevel(), 2);
  // The level number goes up even when the answer is false: with two levels in all, going from 2
  // gives 3 and false. A caller must look at the result before using getCurLevel.
  EXPECT_FALSE(m->changeToNextLevel());
  EXPECT_EQ(m->getCurLevel(), 3);
}

}  // namespace

// The area map: what the stored progress opens, zooming into an area and out,
// the level buttons' run, the dotted line and starting a level.
#include <cmath>

#include "battle/GameManager.h"
#include "battle/LevelChangeManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/ScreenRouter.h"
#include "engine/graphics/DrawNode.h"
#include "engine/studio/Timeline.h"
#include "screens/LevelLayer.h"
#include "screens/ScreenSound.h"
#include "screens_fixture.h"

namespace {

using State = LevelLayer::CurState;

class AreaMap : public ScreenTest {
 protected:
  // The map reads these values while it is built, so this comes before open(). The newest area
  // opens one level fewer than the small value: 7 opens levels 1 to 6. Older areas are open in
  // full.
  void progress(int big, int small, bool ended = false) {
    auto& kv = eng::KeyValueStore::instance();
    kv.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), big);
    kv.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), small);
    kv.setBoolForKey(GlobalOperationsManager::playerKey(StoredKeys::gameHaveEnd), ended);
  }
  // Each call builds a new map and moves the pointer to it; buttons taken from an earlier one must
  // not be used any more.
  void open() {
    eng::Director::instance().runWithScene(LevelLayer::createScene());
    step();
    map = dynamic_cast<LevelLayer*>(eng::Director::instance().getRunningScene()->getChildren().at(0));
    ASSERT_NE(map, nullptr);
  }
  // The index starts at 0 and counts only open areas, so asking for a locked one makes at() throw.
  eng::Vec2 areaCentre(int i) const { return map->areaButtons().at(size_t(i)).touchNode->getWorldPosition(); }
  // Taps an area and waits out the zoom.
  void enter(int i) {
    tap(areaCentre(i));
    step(31);
  }
  // Both ends of the range count, so an animation resting on its last frame is still inside.
  static bool inside(eng::Timeline* tl, const char* name) {
    const eng::AnimationInfo a = tl->getAnimationInfo(name);
    return tl->getCurrentFrame() >= a.startIndex && tl->getCurrentFrame() <= a.endIndex;
  }
  // Returns null as soon as a link of the chain is missing, so a test can check for a started
  // battle without crashing.
  static LevelChangeManager* battleLevels() {
    GameManager* g = GameManager::m_pGameManagerScene;
    if (!g || !g->getMainScreenLogic() || !g->getMainScreenLogic()->getWorldLayer()) return nullptr;
    return g->getMainScreenLogic()->getWorldLayer()->getLevelManager();
  }
  LevelLayer* map = nullptr;
};

TEST_F(AreaMap, AFirstRunStoresTheStartAndOpensTownLevelOneWithTheLastLevelDark) {
  open();
  auto& kv = eng::KeyValueStore::instance();
  // The default asked for is 0, so 1 and 2 prove that the first run stored its start and did not
  // merely assume it.
  EXPECT_EQ(kv.getIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), 0), 1);
  EXPECT_EQ(kv.getIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), 0), 2);
  ASSERT_EQ(map->areaButtons().size(), 1u);
  EXPECT_EQ(map->areaButtons()[0].touchNode->getName(), "townAreaClickRect");
  ASSERT_EQ(map->levelButtons(LevelLayer::e_town).size(), 1u);
  EXPECT_EQ(map->levelButtons(LevelLayer::e_town)[0].touchNode->getName(), "mission_1");
  // The area's last level is shown dark while it is still locked; here that is level 11, with only
  // level 1 open.
  ASSERT_NE(map->getDarkLevel(LevelLayer::e_town), nullptr);
  EXPECT_EQ(map->getDarkLevel(LevelLayer::e_town)->getName(), "mission_11");
  // The container keeps its line root, level 1 and the dark last level.
  EXPECT_EQ(map->getLevelContainer(LevelLayer::e_town)->getChildrenCount(), 3u);
  EXPECT_EQ(map->getLevelCount("townAreaBtn"), 11);
  EXPECT_FALSE(map->getLevelContainer(LevelLayer::e_town)->isVisible());
  // The newest open area breathes.
  EXPECT_TRUE(inside(map->areaButtons()[0].timeline, "breathe"));
}

TEST_F(AreaMap, TheProgressOpensAreasAndLevels) {
  struct Case {
    int big, small;
    size_t open[4];
    bool dark[4];
  };
  const Case cases[] = {
      {1, 7, {6, 0, 0, 0}, {true, false, false, false}},
      {2, 4, {11, 3, 0, 0}, {false, true, false, false}},
      {4, 26, {11, 21, 19, 25}, {false, false, false, true}},  // the tower's last level is still to win
      {4, 27, {11, 21, 19, 26}, {false, false, false, false}},
      {4, 36, {11, 21, 19, 26}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    progress(c.big, c.small);
    open();
    EXPECT_EQ(map->areaButtons().size(), size_t(c.big));
    // Areas count from 0 here, while the map's states start with the overview, hence the +1.
    for (int a = 0; a < 4; ++a) {
      const State s = State(a + 1);
      EXPECT_EQ(map->levelButtons(s).size(), c.open[a]) << c.big << "/" << c.small << " area " << a;
      EXPECT_EQ(map->getDarkLevel(s) != nullptr, c.dark[a]) << c.big << "/" << c.small << " area " << a;
    }
    // An area that is still locked reports no levels at all, not its real number.
    EXPECT_EQ(map->getLevelCount("fireAreaBtn"), c.big >= 2 ? 21 : 0);
    EXPECT_EQ(map->getLevelCount("towerAreaBtn"), c.big >= 4 ? 26 : 0);
  }
}

TEST_F(AreaMap, BadStoredProgressFallsBackWithoutLosingIt) {
  // 9 is past the four areas and opens them all; -3 still leaves level 1. The map corrects only
  // what it shows, so the stored 9 is read back unchanged.
  progress(9, -3);
  open();
  EXPECT_EQ(map->areaButtons().size(), 4u);
  EXPECT_EQ(map->levelButtons(LevelLayer::e_tower).size(), 1u);  // level 1 at least
  auto& kv = eng::KeyValueStore::instance();
  EXPECT_EQ(kv.getIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), 0), 9);
}

TEST_F(AreaMap, AfterTheEndingNoAreaBreathes) {
  progress(4, 20, true);
  open();
  for (auto& b : map->areaButtons()) EXPECT_TRUE(inside(b.timeline, "stop"));
  progress(4, 20, false);
  open();
  EXPECT_TRUE(inside(map->areaButtons().back().timeline, "breathe"));
  // Before the ending only the newest area breathes, so the first one is still even though it is
  // open.
  EXPECT_TRUE(inside(map->areaButtons().front().timeline, "stop"));
}

TEST_F(AreaMap, AnAreaZoomsInItsLevelsAppearInOrderAndReturnZoomsOut) {
  progress(2, 8);
  open();
  enter(1);  // fire: seven open levels
  EXPECT_EQ(map->getCurState(), LevelLayer::e_fire);
  EXPECT_EQ(lastScreenSound(), 115);
  EXPECT_TRUE(map->getCanTouch());
  EXPECT_FALSE(map->isAnimating());
  EXPECT_TRUE(map->getLevelContainer(LevelLayer::e_fire)->isVisible());
  EXPECT_FALSE(map->getLevelContainer(LevelLayer::e_town)->isVisible());
  auto& levels = map->levelButtons(LevelLayer::e_fire);
  ASSERT_EQ(levels.size(), 7u);
  // Levels already passed just stand; the last in the list is the newest open one and gets the lit
  // form.
  for (size_t i = 0; i + 1 < levels.size(); ++i) EXPECT_TRUE(inside(levels[i].timeline, "stand")) << i;
  EXPECT_TRUE(inside(levels.back().timeline, "lightStand"));
  EXPECT_TRUE(inside(map->areaButtons()[1].timeline, "stop"));  // the newest area stops breathing while zoomed

  tap(map->getReturnBtn()->getWorldPosition());
  // The state changes at once, but touches stay blocked until the zoom has run out 31 steps later.
  EXPECT_EQ(map->getCurState(), LevelLayer::e_overview);
  EXPECT_EQ(lastScreenSound(), 116);
  EXPECT_FALSE(map->getCanTouch());
  step(31);
  EXPECT_TRUE(map->getCanTouch());
  EXPECT_FALSE(map->getLevelContainer(LevelLayer::e_fire)->isVisible());
  // The buttons have played their vanishing run, ready to appear again the next time the area is
  // entered.
  for (auto& l : levels) EXPECT_TRUE(inside(l.timeline, "disAppear"));
  EXPECT_FLOAT_EQ(map->getReturnBtn()->getScaleX(), 1.f);
}

TEST_F(AreaMap, ManyLevelsAppearTwoAFrame) {
  progress(4, 20);
  open();
  enter(3);  // tower: 19 open
  auto& levels = map->levelButtons(LevelLayer::e_tower);
  ASSERT_EQ(levels.size(), 19u);
  // Zooming out first puts all buttons in their vanished state, so those found appearing after one
  // step were started in that step.
  tap(map->getReturnBtn()->getWorldPosition());
  step(31);
  // Start the run again and count how far one frame goes.
  map->playMissionAni(LevelLayer::e_tower, true, true);
  step();
  int appeared = 0;
  for (auto& l : levels) appeared += inside(l.timeline, "appear");
  EXPECT_EQ(appeared, 2);
  // 19 levels at two a frame need 10 frames: the one already stepped and these nine.
  step(9);
  EXPECT_FALSE(map->isAnimating());

  // A stored 9 opens eight levels, and a run that short starts only one button a frame.
  progress(2, 9);
  open();
  enter(1);
  map->playMissionAni(LevelLayer::e_fire, true, true);
  step();
  appeared = 0;
  for (auto& l : map->levelButtons(LevelLayer::e_fire)) appeared += inside(l.timeline, "appear");
  EXPECT_EQ(appeared, 1);
}

TEST_F(AreaMap, ReturnDuringTheZoomDoesNothingAndKeepsItsSize) {
  progress(2, 4);
  open();
  tap(areaCentre(0));
  step(5);
  ASSERT_FALSE(map->getCanTouch());
  // The size is taken in mid-zoom, since a press that doesn't count must not leave the button at
  // its pressed size.
  const float sx = map->getReturnBtn()->getScaleX();
  tap(map->getReturnBtn()->getWorldPosition());
  EXPECT_EQ(map->getCurState(), LevelLayer::e_town);
  EXPECT_FLOAT_EQ(map->getReturnBtn()->getScaleX(), sx);
  // Waiting past the end of the zoom shows that the early press was dropped and not kept for
  // later.
  step(30);
  EXPECT_EQ(map->getCurState(), LevelLayer::e_town);
}

TEST_F(AreaMap, TheDottedLineHasDotsTenApartAndNoneStraightUp) {
  EXPECT_TRUE(LevelLayer::missionLineDots({0, 0}, {0, 100}).empty());
  EXPECT_TRUE(LevelLayer::missionLineDots({0, 0}, {0, -100}).empty());
  const auto flat = LevelLayer::missionLineDots({0, 0}, {100, 0});
  // The line is 100 long, so the dots sit at 0 to 90; the end point itself gets none.
  ASSERT_EQ(flat.size(), 10u);  // 0, 10, ... 90
  EXPECT_FLOAT_EQ(flat[9].x, 90);
  // The offset is (-60, 80), 100 long, so each step of 10 moves by (-6, 8) and the second dot lies
  // at (94, 8).
  const auto back = LevelLayer::missionLineDots({100, 0}, {40, 80});  // 100 long, up and to the left
  ASSERT_EQ(back.size(), 10u);
  EXPECT_NEAR(back[1].x, 94, 1e-3);
  EXPECT_NEAR(back[1].y, 8, 1e-3);
  auto* d = eng::DrawNode::create();
  LevelLayer::drawMissionLine({0, 0}, {0, 100}, d);
  EXPECT_TRUE(d->isEmpty());
  LevelLayer::drawMissionLine({0, 0}, {100, 0}, d);
  EXPECT_FALSE(d->isEmpty());
  // The level run draws it between open levels.
  progress(1, 5);
  open();
  enter(0);
  EXPECT_FALSE(map->getLineDrawer(LevelLayer::e_town)->isEmpty());
}

TEST_F(AreaMap, ALevelStartsOnTouchDownEvenWhenTheFingerLiftsElsewhere) {
  progress(2, 4);
  open();
  enter(1);
  auto& levels = map->levelButtons(LevelLayer::e_fire);
  ASSERT_EQ(levels.size(), 3u);
  // Only the touch down is sent, on the third button, and it already plays the sound and blocks
  // further touches. Lifting the finger at (5, 5) must not call the start off.
  touch(eng::TouchPhase::BEGAN, levels[2].touchNode->getWorldPosition());
  EXPECT_EQ(lastScreenSound(), 122);
  EXPECT_FALSE(map->getCanTouch());
  touch(eng::TouchPhase::ENDED, eng::Vec2(5, 5));
  step(30);
  EXPECT_EQ(running(), "GameManager");
  ASSERT_NE(battleLevels(), nullptr);
  // The fire area's levels run as the lava kind, and the battle receives the button's level, 3,
  // with the area's total of 21.
  EXPECT_EQ(battleLevels()->getCurLevelKind(), e_lava);
  EXPECT_EQ(battleLevels()->getCurLevel(), 3);
  EXPECT_EQ(battleLevels()->getTotalLevel(), 21);
}

TEST_F(AreaMap, ReturnFromTheOverviewGoesToTheTitle) {
  open();
  // The stub captures nothing, but it is static, so it is cleared at the end to keep it out of
  // other tests.
  ScreenRouter::title = [] {
    eng::Scene* s = eng::Scene::create();
    s->setName("Title");
    return s;
  };
  tap(map->getReturnBtn()->getWorldPosition());
  step(25);
  EXPECT_EQ(running(), "Title");
  ScreenRouter::title = nullptr;
}

}  // namespace

namespace {

// Zoomed into any area, every level button lies on the screen, clear of the
// return button.
TEST_F(AreaMap, ZoomedLevelButtonsAreOnTheScreen) {
  // 36 lies beyond the tower's 26 levels, so every level of all four areas has a button to check.
  progress(4, 36);
  for (int a = 0; a < 4; ++a) {
    // A new map for each area starts from the overview, where the area buttons can be tapped.
    open();
    enter(a);
    const State s = State(a + 1);
    ASSERT_EQ(map->getCurState(), s);
    const eng::Vec2 ret = map->getReturnBtn()->getWorldPosition();
    for (auto& l : map->levelButtons(s)) {
      const eng::Vec2 p = l.touchNode->getWorldPosition();
      // The limits leave a margin of 40 on each side of a 1280 by 720 screen.
      EXPECT_GT(p.x, 40) << a << " " << l.touchNode->getName();
      EXPECT_LT(p.x, 1240) << a << " " << l.touchNode->getName();
      EXPECT_GT(p.y, 40) << a << " " << l.touchNode->getName();
      EXPECT_LT(p.y, 680) << a << " " << l.touchNode->getName();
      // Measured centre to centre, so a finger on a level button doesn't land on the return
      // button.
      EXPECT_GT(std::hypot(p.x - ret.x, p.y - ret.y), 120) << a << " " << l.touchNode->getName();
    }
  }
}

}  // namespace

// The sword buttons and the soul container on the real HUD files: the area's
// panel, choosing and pressing, the slide during an attack, the help guide's
// requests, and the souls that open the two ultimate styles in the tower.
#include "app/GlobalOperationsManager.h"
#include "common/G_CodeConverter.h"
#include "engine/ui/Widget.h"
#include "hud/SwordsBtnUI.h"
#include "hud_fixture.h"

namespace {

using T = eng::ui::Widget::TouchEventType;
using B = SwordsBtnUI;

// Works the sword row and the soul container of a HUD built by HudTest, feeding touches straight
// to btnRespondEvent and reading back the chosen style, the current frame of each button's
// timeline and the tips that were posted. The soul count is a static of the HUD class, so it
// outlives a level and a test; SetUp and TearDown both zero it. Tests that need another row go
// through startArea, which ends the running level before it starts the next. Posted tips gather in
// log, which is cleared just before an expected message.
class SwordBtn : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    B::s_iSoulNum = 0;
    log.listen({GameNotifications::showGameTip});
    // A press is dropped while clicks are not allowed, so without this line the choosing tests
    // would see no change.
    hud->setCanClick(true);
  }
  void TearDown() override {
    B::s_iSoulNum = 0;
    HudTest::TearDown();
  }
  B* btns() const { return hud->getSwordsBtnUI(); }
  void startArea(LevelKind area) {
    hud->curLevelOver();
    hud->newLevelStart(area, 1);
    hud->setCanClick(true);
  }
  // Sends the phases in order to one button. The default is a whole press; a shorter list stops
  // halfway, so the state between finger down and finger up can be looked at.
  void tap(int type, std::initializer_list<T> phases = {T::BEGAN, T::ENDED}) {
    for (T p : phases) btns()->btnRespondEvent(btns()->getButton(type), p);
  }
  // True when the timeline's current frame lies in the named animation, both end frames included.
  // An animation the timeline does not know has an empty name and counts as not inside, so a
  // misspelt name fails the check instead of matching by chance.
  bool inside(int type, const char* animation) const {
    const eng::Timeline* tl = btns()->getBtnTimeline(type);
    const eng::AnimationInfo a = tl->getAnimationInfo(animation);
    return !a.name.empty() && tl->getCurrentFrame() >= a.startIndex && tl->getCurrentFrame() <= a.endIndex;
  }
  // Builds a line as the log records it: the notification's name, a space, then the text. Tips are
  // posted in GBK while the literals here are UTF-8, hence the conversion.
  static std::string tip(const char* utf8) {
    return std::string(GameNotifications::showGameTip) + " " + G_CodeConverter::getInstance()->UTF8String2GBK(utf8);
  }
};

TEST_F(SwordBtn, EachAreaKeepsItsOwnPanel) {
  struct Case {
    LevelKind area;
    const char* kept;
    size_t buttons;
  };
  // Lava and glacier share one panel, so three panels serve the four areas. The row grows with
  // them: two, four and six buttons.
  for (const Case& c : {Case{e_village, "level1Btn", 2}, Case{e_lava, "level2Btn", 4}, Case{e_glacier, "level2Btn", 4},
                        Case{e_demonTower, "level3Btn", 6}}) {
    startArea(c.area);
    SCOPED_TRACE(c.kept);
    eng::Node* root = hud->getUIRoot();
    // The panels of the other areas must be gone from the root, not just hidden, since the lookup
    // by name has to give null for them.
    for (const char* p : {"level1Btn", "level2Btn", "level3Btn"})
      EXPECT_EQ(root->getChildByName(p) != nullptr, std::string(p) == c.kept) << p;
    EXPECT_EQ(btns()->getBtnPanel(), root->getChildByName(c.kept));
    EXPECT_EQ(btns()->getBtnCount(), c.buttons);
    EXPECT_EQ(btns()->getChooseKind(), e_swords);
    EXPECT_EQ(btns()->getBrightBtn(), B::e_swordsBtn);
    // A button's type is also its index in the row, so the types 0 to count - 1 exist: 0 and 1 in
    // the village, 0 to 5 in the tower.
    for (int t = 0; t < int(c.buttons); ++t) {
      EXPECT_EQ(btns()->getBtnIndexFromVec(t), t);
      EXPECT_TRUE(btns()->getBtnTimeline(t)->isAnimationInfoExists("downStand"));
    }
  }
  // The loop ends in the tower, the longest row, and 7 lies beyond even its last index 5.
  EXPECT_EQ(btns()->getBtnIndexFromVec(7), -1);
  EXPECT_STREQ(B::getBtnName(1), "heavyBtn");
  // A type out of range gives an empty string and not null, so callers can compare the result
  // directly.
  EXPECT_STREQ(B::getBtnName(-1), "");
}

TEST_F(SwordBtn, WideScreensSquashTheRowAndTheContainer) {
  // The ratio has to be set before the level starts, because the row takes its scale while it is
  // set up. Both globals are put back before the checks, so the scales read below are those stored
  // in the nodes, and later tests get normal proportions.
  GlobalOperationsManager::s_is21SceneRatio = true;
  GlobalOperationsManager::s_fFixRatio = 0.8888889f;
  startArea(e_demonTower);
  GlobalOperationsManager::s_is21SceneRatio = false;
  GlobalOperationsManager::s_fFixRatio = 1;
  EXPECT_FLOAT_EQ(btns()->getBtnPanel()->getScaleX(), 0.8888889f);
  EXPECT_FLOAT_EQ(hud->getUIRoot()->getChildByName("soulContainer")->getScaleX(), 0.8888889f);
  EXPECT_EQ(btns()->getBtnPanel()->getPosition(), eng::Vec2(0, 0));
}

TEST_F(SwordBtn, ClickingTheHeavyButtonChoosesTheHeavySword) {
  step(30);
  EXPECT_TRUE(inside(B::e_swordsBtn, "stand"));  // "up" has chained into the idle loop
  tap(B::e_heavyBtn, {T::BEGAN});
  EXPECT_TRUE(inside(B::e_heavyBtn, "click"));
  tap(B::e_heavyBtn, {T::MOVED});
  EXPECT_EQ(btns()->getChooseKind(), e_swords);  // not before the finger lifts
  tap(B::e_heavyBtn, {T::ENDED});
  EXPECT_EQ(btns()->getChooseKind(), e_heavy);
  EXPECT_EQ(hud->getCurSwordsKind(), e_heavy);
  EXPECT_EQ(btns()->getBrightBtn(), B::e_heavyBtn);
  EXPECT_TRUE(inside(B::e_heavyBtn, "up"));
  EXPECT_TRUE(inside(B::e_swordsBtn, "down"));
  // Twenty frames are enough for "up" to end; the chosen button then stays in "stand", which
  // loops.
  step(20);
  EXPECT_TRUE(inside(B::e_heavyBtn, "stand"));
  EXPECT_TRUE(btns()->getBtnTimeline(B::e_heavyBtn)->isLooping());

  // A touch slid off the button is cancelled: it goes back to rest and chooses nothing.
  tap(B::e_swordsBtn, {T::BEGAN, T::CANCELED});
  // Where a cancelled button comes to rest depends on the choice: the unchosen one returns to
  // "downStand", the chosen one below to "stand".
  EXPECT_TRUE(inside(B::e_swordsBtn, "downStand"));
  EXPECT_EQ(btns()->getChooseKind(), e_heavy);
  tap(B::e_heavyBtn, {T::BEGAN, T::CANCELED});
  EXPECT_TRUE(inside(B::e_heavyBtn, "stand"));
}

TEST_F(SwordBtn, TouchesAreIgnoredWhileClicksAreNotAllowed) {
  hud->setCanClick(false);
  tap(B::e_heavyBtn);
  EXPECT_EQ(btns()->getChooseKind(), e_swords);
  btns()->btnRespondEvent(nullptr, T::ENDED);
  btns()->btnRespondEvent(hud->getPauseBtn(), T::ENDED);  // not one of the row
  // With clicks allowed again, the pause button can be turned away only because it is not in the
  // row; the call above would have been dropped in any case.
  hud->setCanClick(true);
  btns()->btnRespondEvent(hud->getPauseBtn(), T::ENDED);
  EXPECT_EQ(btns()->getChooseKind(), e_swords);
}

TEST_F(SwordBtn, TheHelpGuideForcesAChoice) {
  struct Case {
    const char* request;
    SwordsKind chosen;
  };
  auto& nc = eng::NotificationCenter::instance();
  // The cases share one HUD, so their order matters. "godSwords" and the empty text expect the
  // heavy sword because the first case chose it and neither of them changes the choice.
  for (const Case& c : {Case{"heavy", e_heavy}, Case{"godSwords", e_heavy}, Case{"", e_heavy},
                        Case{"lightHeavy", e_lightHeavy}, Case{"lightSwords", e_lightSwords}}) {
    nc.postNotification(GameNotifications::helpChooseBtn, eng::StringObject::create(c.request));
    EXPECT_EQ(btns()->getChooseKind(), c.chosen) << c.request;
  }
  nc.postNotification(GameNotifications::helpChooseBtn);  // no text: nothing
  EXPECT_EQ(btns()->getChooseKind(), e_lightSwords);
}

TEST_F(SwordBtn, TheRowSlidesOutDuringAnAttackAndBack) {
  eng::Node* panel = btns()->getBtnPanel();
  const eng::Vec2 home = panel->getPosition();
  EXPECT_EQ(home, eng::Vec2(0, 0));
  hud->popDownBtn(true);  // already up: nothing moves
  step(10);
  EXPECT_EQ(panel->getPosition(), home);
  hud->popDownBtn(false);
  // The slide covers 200 units. After three frames the row is on its way, and after eight in all
  // it has arrived.
  step(3);
  EXPECT_GT(panel->getPositionY(), -200);
  EXPECT_LT(panel->getPositionY(), 0);
  step(5);
  EXPECT_EQ(panel->getPosition(), home - eng::Vec2(0, 200));
  // The slide must go to a fixed place and not by a step: a second 200 units down would end at
  // -400.
  hud->popDownBtn(false);  // already down
  step(1);
  EXPECT_EQ(panel->getPosition(), home - eng::Vec2(0, 200));
  hud->popDownBtn(true);
  step(8);
  EXPECT_EQ(panel->getPosition(), home);
}

TEST_F(SwordBtn, TownSoulsCountWithoutAContainer) {
  eng::Node* container = hud->getUIRoot()->getChildByName("soulContainer");
  ASSERT_NE(container, nullptr);
  EXPECT_FLOAT_EQ(container->getPositionY(), 28 - 70);  // moved away from the town screen
  // The container's node exists in town, but it has neither a timeline nor soul marks, so the
  // calls below must manage without them.
  EXPECT_EQ(btns()->getContainerTimeline(), nullptr);
  EXPECT_EQ(btns()->getSoulPointCount(), 0u);
  // 12 x 0.5 = 6, the full count. It is reached here although the row has no ultimate button to
  // open.
  for (int i = 0; i < 12; ++i) btns()->addEnemySoul(0.5f);
  EXPECT_FLOAT_EQ(B::s_iSoulNum, 6);
  EXPECT_EQ(btns()->getButton(B::e_godSwordsBtn), nullptr);
  btns()->clearEnemySoul();
  EXPECT_FLOAT_EQ(B::s_iSoulNum, 0);
  EXPECT_EQ(btns()->getChooseKind(), e_swords);
}

TEST_F(SwordBtn, TowerSoulsOpenTheUltimateStyles) {
  startArea(e_demonTower);
  EXPECT_EQ(btns()->getSoulContainerPos(), eng::Vec2(1206, 28));
  EXPECT_EQ(btns()->getSoulPointCount(), 6u);
  // Both ultimates start locked, with the tag, the "disable" animation and the particle in
  // agreement. The particle is already set up for its alpha gradient but not yet active.
  for (int god : {B::e_godSwordsBtn, B::e_godHeavyBtn}) {
    EXPECT_FALSE(btns()->isBtnEnabled(god));
    EXPECT_EQ(btns()->getButton(god)->getTag(), B::kDisabledTag);
    EXPECT_TRUE(inside(god, "disable"));
    EXPECT_TRUE(btns()->getGodParticle(god)->isStartAlphaGradient());
    EXPECT_FALSE(btns()->getGodParticle(god)->isActive());
  }

  // A locked ultimate: the tip, and the chosen style stays.
  log.lines.clear();
  // A locked button still answers a press. Three phases are sent and exactly one tip is expected,
  // so the tip must not be repeated for each phase.
  tap(B::e_godHeavyBtn, {T::BEGAN, T::MOVED, T::ENDED});
  EXPECT_EQ(btns()->getChooseKind(), e_swords);
  EXPECT_EQ(log.lines, std::vector<std::string>{tip("魂魄不足！")});

  // 11 x 0.5 = 5.5, half a soul short of the six that open the ultimates.
  for (int i = 0; i < 11; ++i) btns()->addEnemySoul(0.5f);
  EXPECT_FLOAT_EQ(B::s_iSoulNum, 5.5f);
  EXPECT_FALSE(btns()->isBtnEnabled(B::e_godSwordsBtn));
  step(20);
  // The half soul already shows the sixth mark, so six visible marks do not mean that the
  // ultimates are open; the count itself decides.
  for (int slot = 0; slot < 6; ++slot) {
    ASSERT_NE(btns()->getSoulMark(slot), nullptr) << slot;  // 5.5 souls show six marks
    EXPECT_TRUE(btns()->getSoulMark(slot)->isVisible());
  }
  btns()->addEnemySoul(0.5f);
  EXPECT_FLOAT_EQ(B::s_iSoulNum, 6);
  btns()->addEnemySoul(0.5f);
  EXPECT_FLOAT_EQ(B::s_iSoulNum, 6);  // never more than six
  for (int god : {B::e_godSwordsBtn, B::e_godHeavyBtn}) {
    EXPECT_EQ(btns()->getButton(god)->getTag(), B::kEnabledTag);
    EXPECT_TRUE(inside(god, "enable"));
  }
  // The sixth soul starts "toCharge" at once, and within 25 frames it has passed into
  // "chargeStand".
  EXPECT_TRUE(btns()->containerInside("toCharge"));
  step(25);
  EXPECT_TRUE(btns()->containerInside("chargeStand"));

  log.lines.clear();
  btns()->soulContainerRespondEvent(nullptr, T::ENDED);
  // Choosing an open ultimate posts no tip of its own: the single line expected below comes from
  // the tap on the container before it.
  tap(B::e_godSwordsBtn);
  EXPECT_EQ(btns()->getChooseKind(), e_godSwords);
  EXPECT_TRUE(btns()->getGodParticle(B::e_godSwordsBtn)->isActive());
  EXPECT_EQ(log.lines, std::vector<std::string>{tip("聚魂盘已满！可发动绝世剑式！")});

  // Launching an ultimate empties the container.
  hud->clearEnemySoul();
  EXPECT_FLOAT_EQ(B::s_iSoulNum, 0);
  // The chosen ultimate is locked again by the emptying, so the choice falls back to the normal
  // swords.
  EXPECT_EQ(btns()->getChooseKind(), e_swords);
  EXPECT_FALSE(btns()->getGodParticle(B::e_godSwordsBtn)->isActive());
  EXPECT_FALSE(btns()->isBtnEnabled(B::e_godHeavyBtn));
  EXPECT_TRUE(btns()->containerInside("backCharge"));
  // The marks are looked at after "backCharge" has given way to "stand". They are hidden and not
  // removed, so getSoulMark still returns them.
  step(30);
  EXPECT_TRUE(btns()->containerInside("stand"));
  for (int slot = 0; slot < 6; ++slot) EXPECT_FALSE(btns()->getSoulMark(slot)->isVisible()) << slot;
}

TEST_F(SwordBtn, TheContainerTellsTheSoulCount) {
  startArea(e_demonTower);
  struct Case {
    float souls;
    const char* tip;
  };
  // The text counts whole souls, rounded down: 0.5 reads as none, 2.5 as two and 5.5 as five,
  // although 5.5 souls show six marks.
  for (const Case& c : {Case{0, "暂无魂魄"}, Case{0.5f, "暂无魂魄"}, Case{1, "魂魄数 一"}, Case{2.5f, "魂魄数 二"},
                        Case{5.5f, "魂魄数 五"}}) {
    // Setting the static directly skips addEnemySoul, so no mark and no charging takes part and
    // just the text is tested.
    B::s_iSoulNum = c.souls;
    log.lines.clear();
    btns()->soulContainerRespondEvent(nullptr, T::BEGAN);  // only a tap that ends counts
    btns()->soulContainerRespondEvent(nullptr, T::ENDED);
    EXPECT_EQ(log.lines, std::vector<std::string>{tip(c.tip)}) << c.souls;
  }
}

}  // namespace

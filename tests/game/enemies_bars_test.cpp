// Health bars in segments and the action bar's icon and time bar.
#include "enemies_fixture.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/HpBarGap.h"
#include "engine/ui/LoadingBar.h"

namespace {

using enemytest::EnemyTest;

// One row of the table below: the maximum HP and bar type go into create, and the other three
// fields are what must come out. The sign of holderScaleX matters as much as its size: the monster
// and boss rows expect a mirrored holder, the hero row a positive scale.
struct Layout {
  int maxHP;
  int type;
  size_t segments;
  int width;
  float holderScaleX;
};

TEST_F(EnemyTest, SegmentsOfFiftyAndOfTheBossValue) {
  // The segment value for boss bars is static, so it must be set before any bar is made. The boss
  // row relies on it: 650 * 7 HP has to give 7 segments.
  HpBarGap::s_bossHpGapValueMark = HpBarGap::s_fireBossHpGapValue;
  const Layout layouts[] = {
      {250, EnemyHpBar::e_monsterHp, 5, 80, -80.f / 110.f},
      {100, EnemyHpBar::e_monsterHp, 2, 44, -1},
      {120, EnemyHpBar::e_monsterHp, 2, 44, -1},  // a remainder below one segment is not drawn
      {200, EnemyHpBar::e_heroHp, 4, 80, 80.f / 88.f},
      {650 * 7, EnemyHpBar::e_bossHp, 7, 80, -80.f / 154.f},
      {30, EnemyHpBar::e_monsterHp, 0, 0, -1},
      {-10, EnemyHpBar::e_monsterHp, 0, 0, -1},
  };
  for (const Layout& l : layouts) {
    EnemyHpBar* bar = EnemyHpBar::create(l.maxHP, l.type, "");
    // Monster and hero rows divide by 50 and drop the remainder: 250 gives 5, and 120 gives 2 with
    // 20 HP left undrawn. A maximum of 30, or a negative one, gives no segment and a width of 0.
    EXPECT_EQ(bar->getSegments().size(), l.segments) << l.maxHP;
    EXPECT_EQ(bar->getHpWidth(), l.width) << l.maxHP;
    EXPECT_FLOAT_EQ(bar->getHolder()->getScaleX(), l.holderScaleX) << l.maxHP;
  }
}

TEST_F(EnemyTest, ABossBarWithoutABossValueStillHasSegments) {
  // The mark is static and outlives the test, so the last line sets a usable value again;
  // otherwise later tests in the same process would start from 0.
  HpBarGap::s_bossHpGapValueMark = 0;
  EXPECT_EQ(EnemyHpBar::create(1600, EnemyHpBar::e_bossHp, "")->getSegments().size(), 2u);
  HpBarGap::s_bossHpGapValueMark = HpBarGap::s_townBossHpGapValue;
}

TEST_F(EnemyTest, ABigHitEmptiesSeveralSegmentsOneAfterAnother) {
  EnemyHpBar* bar = EnemyHpBar::create(250, EnemyHpBar::e_monsterHp, "");
  scene->addChild(bar);
  // Taken as a copy because subValue shortens the bar's own list. The indices 0 to 4 keep pointing
  // at the same segments after the hit.
  std::vector<HpBarGap*> all = bar->getSegments();
  // Damage eats from the last segment backwards: 120 = 50 + 50 + 20, so segments 4 and 3 empty and
  // segment 2 keeps 30 of 50, which is 60 percent.
  bar->subValue(120);
  ASSERT_EQ(bar->getSegments().size(), 3u);
  EXPECT_FALSE(all[4]->getBar()->isVisible());
  EXPECT_FALSE(all[3]->getBar()->isVisible());
  EXPECT_EQ(all[2]->getRemainValue(), 30);
  EXPECT_FLOAT_EQ(all[2]->getBar()->getPercent(), 60);
  // Each emptied segment pops: the second 0.05 s after the first.
  ASSERT_EQ(all[4]->getChildrenCount(), 2u);
  // The two children are the segment's own bar and the pop picture, which is already there while
  // its delay still runs.
  ASSERT_EQ(all[3]->getChildrenCount(), 2u);
  // Two frames are about 0.033 s at 60 frames a second: the first pop has begun to grow, while the
  // second is still inside its 0.05 s delay and keeps scale 1.
  step(2);
  EXPECT_GT(all[4]->getChildren().back()->getScale(), 1.f);
  EXPECT_FLOAT_EQ(all[3]->getChildren().back()->getScale(), 1.f);
  step(40);
  EXPECT_EQ(all[4]->getChildrenCount(), 1u);  // the pop has gone
}

// The first pop shows the picture made with the segment, a later one a new
// picture; both start as the segment image anchored at its left and go.
TEST_F(EnemyTest, APopLooksTheSameFromThePictureMadeBeforeAndFromANewOne) {
  HpBarGap* gap = HpBarGap::create(EnemyHpBar::e_bossHp, 0);
  scene->addChild(gap);
  gap->playDispearAni(0);
  gap->playDispearAni(0);
  // Child 0 is the segment's bar, and the two pops follow in the order they were started. They are
  // compared before a frame runs, so the values checked are the starting ones.
  ASSERT_EQ(gap->getChildrenCount(), 3u);
  const eng::Node* first = gap->getChildren()[1];
  const eng::Node* second = gap->getChildren()[2];
  EXPECT_NE(first, second);
  for (const eng::Node* pop : {first, second}) {
    EXPECT_EQ(pop->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(pop->getContentSize(), gap->getBar()->getContentSize());
    EXPECT_EQ(pop->getScale(), 1.f);
    EXPECT_EQ(pop->getOpacity(), 255);
    EXPECT_TRUE(pop->isVisible());
  }
  // Equal scales in mid-animation show that both pictures run the same action, not just that they
  // start alike.
  step(2);
  EXPECT_EQ(first->getScale(), second->getScale());
  step(40);
  EXPECT_EQ(gap->getChildrenCount(), 1u);
}

TEST_F(EnemyTest, ASegmentEmptiedExactlyPassesTheNextDamageOn) {
  EnemyHpBar* bar = EnemyHpBar::create(150, EnemyHpBar::e_monsterHp, "");
  std::vector<HpBarGap*> all = bar->getSegments();
  bar->subValue(50);
  EXPECT_EQ(bar->getSegments().size(), 3u);
  // An emptied segment stays in the list at 0 until the next damage arrives. The following 20 then
  // removes it and comes off segment 1 in full: 50 - 20 = 30.
  EXPECT_EQ(all[2]->getRemainValue(), 0);
  bar->subValue(20);
  EXPECT_EQ(bar->getSegments().size(), 2u);
  EXPECT_EQ(all[1]->getRemainValue(), 30);
  // 80 HP remain at this point, so 500 overshoots. The surplus is dropped and the list ends up
  // empty.
  bar->subValue(500);
  EXPECT_TRUE(bar->getSegments().empty());
  bar->subValue(10);  // nothing left to empty
}

struct IconCase {
  ActionBar::ActionBarType before, set;
  bool timeBarVisible;
  eng::Color3B tint;
};

TEST_F(EnemyTest, TheIconAndItsTimeBar) {
  const eng::Color3B red(255, 96, 96), green(70, 214, 90), orange(255, 188, 73);
  // The tint follows the last action other than e_actionNone, which leaves the colour as it was.
  // e_actionNone hides the time bar after an attack but not after a wait.
  const IconCase cases[] = {
      {ActionBar::e_actionWait, ActionBar::e_actionAttack, true, red},
      {ActionBar::e_actionWait, ActionBar::e_actionForceAttack, true, red},
      {ActionBar::e_actionAttack, ActionBar::e_actionWait, true, green},
      {ActionBar::e_actionWait, ActionBar::e_actionDefense, true, orange},
      {ActionBar::e_actionAttack, ActionBar::e_actionNone, false, red},
      {ActionBar::e_actionWait, ActionBar::e_actionNone, true, green},
  };
  for (const IconCase& c : cases) {
    ActionBar* bar = ActionBar::create(44, EnemyHpBar::e_monsterHp);
    EXPECT_EQ(bar->getCurAction(), ActionBar::e_actionWait);
    bar->setAction(c.before);
    bar->setAction(c.set);
    EXPECT_EQ(bar->getCurAction(), c.set);
    EXPECT_EQ(bar->getTimeBar()->isVisible(), c.timeBarVisible) << int(c.before) << "->" << int(c.set);
    EXPECT_EQ(bar->getTimeBar()->getColor(), c.tint) << int(c.before) << "->" << int(c.set);
  }
}

TEST_F(EnemyTest, TheTimeBarDrainsInARoundAndOnlyTheFirstSwitchCounts) {
  ActionBar* bar = ActionBar::create(44, EnemyHpBar::e_monsterHp);
  scene->addChild(bar);
  step();
  auto& nc = eng::NotificationCenter::instance();
  nc.postNotification(GameNotifications::switchUpdateBar, eng::StringObject::create("true"));
  step(240);  // 4 s
  // A full bar lasts 8 s, so 4 s leave half of it.
  EXPECT_NEAR(bar->getTimeBar()->getPercent(), 50, 0.5);
  // The first switch was "true", so this "false" does not stop the drain: after 9 s in all the bar
  // is at 0.
  nc.postNotification(GameNotifications::switchUpdateBar, eng::StringObject::create("false"));
  step(300);
  EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercent(), 0);
  // A refresh fills the bar at once, without waiting for a frame, and the drain goes on without a
  // new switch.
  nc.postNotification(GameNotifications::refreshBar);
  EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercent(), 100);
  step(60);
  EXPECT_LT(bar->getTimeBar()->getPercent(), 100);
}

TEST_F(EnemyTest, AFirstSwitchOfFalseKeepsTheBarFull) {
  ActionBar* bar = ActionBar::create(44, EnemyHpBar::e_monsterHp);
  scene->addChild(bar);
  step();
  auto& nc = eng::NotificationCenter::instance();
  nc.postNotification(GameNotifications::switchUpdateBar, eng::StringObject::create("false"));
  // The first switch has already settled the matter, so this "true" comes too late and the bar is
  // still full 2 s later.
  nc.postNotification(GameNotifications::switchUpdateBar, eng::StringObject::create("true"));
  step(120);
  EXPECT_FLOAT_EQ(bar->getTimeBar()->getPercent(), 100);
}

}  // namespace

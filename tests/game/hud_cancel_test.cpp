// The cancel circle at the top of the screen and the pause button.
#include "common/ScreenRouter.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "screens/GamePauseLayer.h"
#include "hud_fixture.h"

namespace {

using CancelButton = HudTest;
using eng::Vec2;

bool inside(eng::Timeline* tl, const char* name) {
  const eng::AnimationInfo a = tl->getAnimationInfo(name);
  return tl->getCurrentFrame() >= a.startIndex && tl->getCurrentFrame() <= a.endIndex;
}

TEST_F(CancelButton, SitsAtTheTopWithTheRadiusOfItsSizeNode) {
  eng::Node* btn = hud->getCancelBtn();
  ASSERT_NE(btn, nullptr);
  EXPECT_EQ(btn->getPosition(), Vec2(640, 660));
  eng::Node* size = btn->getChildByPath("body/size");
  ASSERT_NE(size, nullptr);
  EXPECT_FLOAT_EQ(hud->getCancelRadius(), 50 * size->getScaleX());
  EXPECT_FALSE(btn->isVisible());
  EXPECT_TRUE(inside(hud->getCancelTimeline(), "disAppear"));
}

// Each aim is a list of finger positions (as the aim line sees them); the
// last is where the finger lifts. r = the cancel radius.
TEST_F(CancelButton, OnlyAFingerThatHasBeenOutsideCanCancel) {
  const float r = hud->getCancelRadius();
  const Vec2 c(640, 660);
  struct Case {
    const char* what;
    std::vector<Vec2> path;
    bool cancels;
  };
  const Case cases[] = {
      {"starts inside, never leaves", {c, c + Vec2(r / 2, 0), c + Vec2(0, -r / 2)}, false},
      {"starts inside, leaves, comes back", {c, c + Vec2(0, -2 * r), c + Vec2(5, 5)}, true},
      {"starts inside, leaves, lifts outside", {c, c + Vec2(0, -2 * r), c + Vec2(0, -1.5f * r)}, false},
      {"starts near, moves in", {c + Vec2(0, -r - 40), c + Vec2(0, -r / 2)}, true},
      {"starts far, lifts just outside", {Vec2(300, 250), c + Vec2(r + 0.5f, 0)}, false},
      {"starts far, lifts just inside", {Vec2(300, 250), c + Vec2(r - 1, 0)}, true},
      {"reaches exactly the rim only", {c, c + Vec2(0, -r), c}, false},
  };
  for (const Case& k : cases) {
    hud->cancelBtnDisable();  // the end of the previous aim
    bool cancelled = false;
    for (const Vec2& p : k.path) cancelled = hud->touchCancelBtn(p);
    EXPECT_EQ(cancelled, k.cancels) << k.what;
  }
}

TEST_F(CancelButton, DisablingStartsTheRuleAfresh) {
  const Vec2 c(640, 660);
  hud->touchCancelBtn(Vec2(300, 250));
  EXPECT_TRUE(hud->touchCancelBtn(c));
  hud->cancelBtnDisable();
  EXPECT_FALSE(hud->touchCancelBtn(c));  // a new aim that starts inside
  EXPECT_FALSE(hud->touchCancelBtn(c));
}

// The calls of one aim, as the world layer makes them: shown at the start,
// highlighted inside the circle (and still shown while the finger moves
// there), back to normal outside, gone after the lift.
TEST_F(CancelButton, AnimationsFollowTheFinger) {
  eng::Node* btn = hud->getCancelBtn();
  eng::Timeline* tl = hud->getCancelTimeline();
  auto aimOutside = [&] {
    hud->setCancelBtnVisable(false);
    hud->setCancelBtnVisable(true);
    hud->cancelBtnStand();
    step();
  };
  auto aimInside = [&] {
    hud->setCancelBtnVisable(false);
    hud->cancelBtnHighLight();
    step();
  };
  step(20);
  aimOutside();
  EXPECT_TRUE(btn->isVisible());
  EXPECT_TRUE(inside(tl, "appear"));
  step(30);
  aimOutside();
  EXPECT_TRUE(inside(tl, "appear"));  // not replayed

  aimInside();
  EXPECT_TRUE(inside(tl, "touchIn"));
  for (int i = 0; i < 20; ++i) aimInside();
  EXPECT_TRUE(btn->isVisible());
  EXPECT_EQ(tl->getCurrentFrame(), tl->getAnimationInfo("touchIn").endIndex);

  aimOutside();
  EXPECT_TRUE(inside(tl, "touchOut"));
  for (int i = 0; i < 20; ++i) aimOutside();
  EXPECT_TRUE(inside(tl, "touchOut"));  // settled, not popped in again
  EXPECT_TRUE(btn->isVisible());

  hud->cancelBtnDisable();
  hud->setCancelBtnVisable(false);
  step(30);
  EXPECT_FALSE(btn->isVisible());
  EXPECT_TRUE(inside(tl, "disAppear"));
}

TEST_F(CancelButton, HidingDuringAppearWaitsForItsEnd) {
  eng::Node* btn = hud->getCancelBtn();
  step(20);
  hud->setCancelBtnVisable(true);
  hud->cancelBtnStand();
  step(3);
  hud->setCancelBtnVisable(false);
  EXPECT_TRUE(btn->isVisible());
  step(30);
  EXPECT_FALSE(btn->isVisible());
}

class PauseButton : public HudTest {
 protected:
  void tap(Vec2 p) {
    auto& d = eng::Director::instance();
    d.queueTouch(eng::TouchPhase::BEGAN, 1, p);
    step();
    d.queueTouch(eng::TouchPhase::ENDED, 1, p);
    step();
  }
  Vec2 pausePos() const { return hud->getPauseBtn()->getWorldPosition(); }
};

TEST_F(PauseButton, DoesNothingWhileClicksAreNotAllowed) {
  ASSERT_NE(hud->getPauseBtn(), nullptr);
  hud->setCanClick(false);
  tap(pausePos());
  EXPECT_EQ(eng::Director::instance().getSceneCount(), 1u);
  EXPECT_TRUE(hud->getPauseBtn()->isVisible());
}

TEST_F(PauseButton, PausesTheBattleAndTheSamePlaceResumesIt) {
  hud->setCanClick(true);
  hud->newLevelScheduleStart();
  step(60);
  tap(pausePos());
  auto& d = eng::Director::instance();
  EXPECT_EQ(d.getSceneCount(), 2u);
  const float percent = hud->getLevelClock()->getPercent();
  EXPECT_FALSE(hud->isRunning());
  step(600);
  EXPECT_EQ(hud->getLevelClock()->getPercent(), percent);  // the clock is frozen
  EXPECT_EQ(log.count("enemyRoundComp"), 0);

  tap(pausePos());  // the pause menu's continue button sits where the pause button was
  step(40);         // its fade (0.5 s) and 0.1 s more
  EXPECT_EQ(d.getSceneCount(), 1u);
  EXPECT_TRUE(hud->isRunning());
  EXPECT_TRUE(hud->getPauseBtn()->isVisible());
  step(10);
  EXPECT_LT(hud->getLevelClock()->getPercent(), percent);
}

TEST_F(PauseButton, WithoutAPauseMenuTheBattleGoesOn) {
  const auto menu = ScreenRouter::pauseMenu;
  ScreenRouter::pauseMenu = nullptr;
  hud->setCanClick(true);
  tap(pausePos());
  ScreenRouter::pauseMenu = menu;
  EXPECT_EQ(eng::Director::instance().getSceneCount(), 1u);
  EXPECT_TRUE(hud->isRunning());
  EXPECT_TRUE(hud->getPauseBtn()->isVisible());
}

}  // namespace

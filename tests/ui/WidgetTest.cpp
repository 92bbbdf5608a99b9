// Widgets: touch events, swallowing ahead of all-at-once listeners, the
// ENDED / CANCELED rule, enabling, check boxes, loading bars, page views.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

using namespace eng;
using ui::Widget;
using Type = Widget::TouchEventType;

namespace {

// Each test starts with a fresh director running a scene that holds one 100 x 40 button and a
// listener for the touches no widget claims. Touches go through the director's queue, and a frame
// is run to deliver them. Tests then compare what the button recorded in events and clicks with
// the battle counters, which show whether a touch got past the widgets.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    scene = Scene::create();
    Director::instance().runWithScene(scene.get());
    step();
    // The battle's listener: sees every touch nobody swallowed.
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>& t) { battleBegan += int(t.size()); };
    all->onTouchesEnded = [this](const std::vector<Touch*>& t) { battleEnded += int(t.size()); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(all, scene.get());

    button = ui::Button::create();
    button->setContentSize(Size(100, 40));
    button->setPosition(200, 200);  // anchor at the centre: 150..250 x 180..220
    button->addTouchEventListener([this](Ref* sender, Type t) {
      EXPECT_EQ(sender, button);
      events.push_back(t);
    });
    button->addClickEventListener([this](Ref*) { ++clicks; });
    scene->addChild(button);
  }
  void TearDown() override {
    // Gives up the fixture's own reference first, so that it does not keep the scene alive past
    // the director's reset.
    scene = nullptr;
    Director::reset();
  }
  // Uses a fixed 1/60 s time step, so results do not depend on the real clock.
  static void step(int n = 1) {
    for (int i = 0; i < n; ++i) Director::instance().mainLoop(1.f / 60);
  }
  // queueTouch only queues the touch; the frame run after it delivers it. Each phase therefore
  // arrives in a frame of its own.
  static void touch(TouchPhase phase, Vec2 p, int id = 1) {
    Director::instance().queueTouch(phase, id, p);
    step();
  }
  // The move goes to the midpoint: from (200, 200) to (400, 400) it reports (300, 300), which is
  // already off the button.
  void tap(Vec2 down, Vec2 up) {
    touch(TouchPhase::BEGAN, down);
    touch(TouchPhase::MOVED, (down + up) * 0.5f);
    touch(TouchPhase::ENDED, up);
  }

  RefPtr<Scene> scene;
  // Not owned here: its parent keeps it alive, so a test that moves it to another parent retains
  // it meanwhile.
  ui::Button* button = nullptr;
  std::vector<Type> events;
  int clicks = 0, battleBegan = 0, battleEnded = 0;
};

TEST_F(WidgetTest, TapInsideClicksAndIsSwallowed) {
  tap({200, 200}, {210, 205});
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(battleBegan, 0);
  EXPECT_EQ(battleEnded, 0);
}

// The move to (300, 300) lies outside 150..250 x 180..220 and still arrives as MOVED: the button
// keeps a touch that began on it, and only the release point decides between ENDED and CANCELED.
TEST_F(WidgetTest, ReleasedOffTheButtonIsCanceledWithoutClick) {
  tap({200, 200}, {400, 400});
  EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(battleBegan, 0);  // still claimed by the button
}

TEST_F(WidgetTest, TouchesOutsideReachTheBattleListener) {
  tap({600, 600}, {600, 600});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(battleBegan, 1);
  EXPECT_EQ(battleEnded, 1);
}

TEST_F(WidgetTest, WidgetsThatCannotTakeTouchesLetThemThrough) {
  struct Case {
    const char* what;
    std::function<void()> set, undo;
  };
  // Held by a RefPtr because it joins the scene only in the last case.
  RefPtr<Node> parent = Node::create();
  const Case cases[] = {
      {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
      {"touch off", [&] { button->setTouchEnabled(false); }, [&] { button->setTouchEnabled(true); }},
      {"hidden", [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
      {"hidden parent",
       [&] {
         // The extra reference carries the button over the moment when it has no parent.
         button->retain();
         button->removeFromParentAndCleanup(false);
         parent->addChild(button);
         button->release();
         scene->addChild(parent.get());
         parent->setVisible(false);
       },
       [&] { parent->setVisible(true); }},
  };
  // The battle counter restarts for each case, while clicks must stay 0 throughout. The last undo
  // leaves the button under the new parent, where the final tap must still find it at (200, 200).
  for (const Case& c : cases) {
    battleBegan = 0;
    c.set();
    tap({200, 200}, {200, 200});
    EXPECT_EQ(battleBegan, 1) << c.what;
    EXPECT_EQ(clicks, 0) << c.what;
    c.undo();
  }
  tap({200, 200}, {200, 200});
  EXPECT_EQ(clicks, 1);
}

// The turned and scaled button covers 160..240 x 100..300. Scaling alone would give 100..300 x
// 160..240, so the first two points would swap their results if the rotation were ignored.
TEST_F(WidgetTest, HitTestUsesTheWorldTransform) {
  button->setRotation(90);  // now 40 wide and 100 tall around (200, 200)
  button->setScale(2);      // 80 x 200
  EXPECT_TRUE(button->hitTest({200, 290}));
  EXPECT_FALSE(button->hitTest({260, 200}));
  EXPECT_TRUE(button->hitTest({235, 200}));
}

// The handler takes the button out of the scene while the button's own click is being delivered.
// The first tap is still swallowed; the second finds no button, so battleBegan ends at 1, not 2.
TEST_F(WidgetTest, AClickHandlerMayRemoveTheButtonsParent) {
  Node* panel = Node::create();
  button->retain();
  button->removeFromParent();
  panel->addChild(button);
  button->release();
  scene->addChild(panel);
  button->addClickEventListener([panel](Ref*) { panel->removeFromParent(); });
  tap({200, 200}, {200, 200});
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  tap({200, 200}, {200, 200});
  EXPECT_EQ(battleBegan, 1);
}

TEST_F(WidgetTest, PlainWidgetDrawsNothingButTakesTaps) {
  ui::Widget* area = ui::Widget::create();
  area->setContentSize(Size(1280, 720));
  area->setPosition(640, 360);
  area->setTouchEnabled(true);
  int ended = 0;
  area->addTouchEventListener([&](Ref*, Type t) { ended += t == Type::ENDED; });
  // Placed above the button with z-order 10; the tap lands near a corner, far from the button.
  scene->addChild(area, 10);
  tap({20, 700}, {20, 700});
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(battleBegan, 0);
}

TEST_F(WidgetTest, CheckBoxTogglesOnTapAndTellsItsListener) {
  ui::CheckBox* box = ui::CheckBox::create();
  box->setContentSize(Size(30, 30));
  box->setPosition(600, 100);
  std::vector<ui::CheckBox::EventType> got;
  box->addEventListener([&](Ref*, ui::CheckBox::EventType t) { got.push_back(t); });
  scene->addChild(box);
  tap({600, 100}, {600, 100});
  EXPECT_TRUE(box->isSelected());
  tap({600, 100}, {700, 300});  // slid off: no change
  EXPECT_TRUE(box->isSelected());
  tap({600, 100}, {600, 100});
  EXPECT_FALSE(box->isSelected());
  EXPECT_EQ(got, (std::vector<ui::CheckBox::EventType>{ui::CheckBox::EventType::SELECTED,
                                                       ui::CheckBox::EventType::UNSELECTED}));
  box->setSelected(true);  // quietly
  EXPECT_EQ(got.size(), 2u);
}

TEST(LoadingBar, PercentIsKeptExactlyAndClamped) {
  ui::LoadingBar* bar = ui::LoadingBar::create();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in, out;
  };
  // The comparison is exact, so rounding to whole percents would fail. NaN needs its own case
  // because every ordered comparison with it is false, and a plain range check may let it through.
  for (Case c : {Case{37.123456f, 37.123456f}, Case{100.f / 3, 100.f / 3}, Case{0.0001f, 0.0001f}, Case{-5, 0},
                 Case{150, 100}, Case{nan, 0}, Case{inf, 100}, Case{-inf, 0}}) {
    bar->setPercent(c.in);
    EXPECT_EQ(bar->getPercent(), c.out) << c.in;
  }
  // Timers read it back: (100 - p) / 100 * 8 must not drift.
  bar->setPercent(100 - 0.25f / 8 * 100);
  // The percent set is 100 - 3.125 = 96.875, and 3.125 / 100 * 8 gives back 0.25.
  EXPECT_FLOAT_EQ((100 - bar->getPercent()) / 100 * 8, 0.25f);
  // There is no fixture here to reset the director, so the test empties the pool itself.
  AutoreleasePool::instance().drain();
}

// A drag of -200 turns to the next page and one of +250 turns back, while +50 on a 400-wide page
// changes nothing and raises no event, hence two turns.
TEST_F(WidgetTest, PageViewTurnsOnASwipe) {
  ui::PageView* pages = ui::PageView::create();
  pages->setContentSize(Size(400, 300));
  pages->setPosition(800, 300);  // 800..1200 x 300..600
  for (int i = 0; i < 3; ++i) {
    ui::Widget* p = ui::Widget::create();
    p->setContentSize(Size(400, 300));
    pages->addPage(p);
  }
  int turns = 0;
  pages->addEventListener([&](Ref*, ui::PageView::EventType) { ++turns; });
  scene->addChild(pages);
  tap({1100, 400}, {900, 400});
  EXPECT_EQ(pages->getCurrentPageIndex(), 1u);
  // The first page has moved one full page width to the left by the time the tap's last frame is
  // done.
  EXPECT_FLOAT_EQ(pages->getPages()[0]->getPositionX(), -400);
  tap({900, 400}, {1150, 400});
  EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
  tap({900, 400}, {950, 400});  // too short
  EXPECT_EQ(pages->getCurrentPageIndex(), 0u);
  EXPECT_EQ(turns, 2);
}

// Opacity is kept apart from the text colour, whose alpha stays 255 after setOpacity(100). The
// size is measured again right after setFontSize, with no frame in between.
TEST_F(WidgetTest, TextKeepsItsStringSizeAndColour) {
  ui::Text* t = ui::Text::create("荒村十一 遭遇强敌", 28);
  t->setTextColor(Color4B(193, 203, 202, 255));
  t->setOpacity(100);
  EXPECT_EQ(t->getString(), "荒村十一 遭遇强敌");
  EXPECT_FLOAT_EQ(t->getFontSize(), 28);
  EXPECT_EQ(t->getTextColor(), Color4B(193, 203, 202, 255));
  EXPECT_GT(t->getContentSize().width, 28 * 4);  // the font renders the Chinese glyphs
  t->setFontSize(14);
  EXPECT_LT(t->getContentSize().height, 28);
}

}  // namespace

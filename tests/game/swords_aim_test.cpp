// The aim line: dots, the sword point, the steering arrow and the tips.
#include <cmath>
#include <limits>

#include "engine/director/Director.h"

#include "engine/graphics/DrawNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Text.h"
#include "swords/ControlLine.h"
#include "swords_fixture.h"

namespace {

using eng::Vec2;

// Tests the aiming previews of ControlLine in two layers: shootLineDots, a static calculation that
// turns a start and an offset into dot positions, and the nodes that show the result. One
// ControlLine owns all the previews, and a new one hides those it replaces: the arrow hides the
// dots and the sword point, the light column hides the ghost. Several tests therefore set one
// preview first and then look at what the next leaves visible.
class AimLine : public SwordsTest {
 protected:
  void SetUp() override {
    SwordsTest::SetUp();
    line = ControlLine::create();
    scene->addChild(line, 200);
  }
  ControlLine* line = nullptr;
};

TEST_F(AimLine, OneDotEveryThirtyUnitsAlongTheLine) {
  const struct {
    Vec2 vec;
    size_t dots;
  } table[] = {
      {{25, 0}, 1},     // the start only
      {{61, 0}, 3},     // 0, 30, 60
      {{60, 0}, 2},     // the end itself gets none
      {{100, 100}, 5},  // 141 long: 0, 30, 60, 90, 120 along the line
      {{0, 300}, 0},    // straight up
      {{-300, 50}, 0},  // backwards
      {{10, 200}, 0},   // almost straight up: cos <= 0.1
  };
  for (const auto& row : table) {
    const auto dots = ControlLine::shootLineDots({100, 200}, row.vec);
    EXPECT_EQ(dots.size(), row.dots) << row.vec.x << "," << row.vec.y;
    // An empty result is valid for steep and backward shots, and front() must not be called on it.
    if (dots.empty()) continue;
    EXPECT_EQ(dots.front(), Vec2(100, 200));
    // The gap is measured along the line and not along x: on the 45 degree row each dot moves
    // about 21.2 in x and in y, which is 30 in all.
    for (size_t i = 1; i < dots.size(); ++i) EXPECT_NEAR(dots[i].distance(dots[i - 1]), 30, 1e-3);
  }
}

TEST_F(AimLine, DotsStayOnTheScreenHoweverFarTheFinger) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  // The offsets run from huge through values whose square overflows a float to infinity and NaN.
  // None may lead to an endless loop or to a dot off the screen.
  const Vec2 table[] = {{1e7f, 0}, {1e9f, 0}, {1e9f, 1e8f}, {3e38f, 1}, {1e9f, -1e9f}, {inf, 0}, {nan, 5}, {5, nan}};
  const eng::Size screen = eng::Director::instance().getVisibleSize();
  for (const Vec2& vec : table) {
    SCOPED_TRACE(testing::Message() << vec.x << "," << vec.y);
    const auto dots = ControlLine::shootLineDots({100, 200}, vec);
    // The steepest line that still gets dots moves at least a tenth of a gap in x per dot, which
    // bounds their number. With a gap of 30 and a screen 1280 wide that is 1280 / 3, so 426, plus
    // one for the start.
    EXPECT_LE(dots.size(), size_t(screen.width / (ControlLine::kDotGap * 0.1f)) + 1);
    for (const Vec2& p : dots) {
      // Written as one condition that must be true, because a NaN coordinate makes every
      // comparison false and so fails here.
      EXPECT_TRUE(p.x >= 0 && p.x <= screen.width && p.y >= 0 && p.y <= screen.height) << p.x << "," << p.y;
    }
  }
  // A finger far to the right: dots all the way to the screen's right edge.
  const auto far = ControlLine::shootLineDots({100, 200}, {1e9f, 0});
  ASSERT_FALSE(far.empty());
  // The last dot lies less than one gap from the edge, so the row is cut by the screen and not by
  // some smaller limit.
  EXPECT_GT(far.back().x, screen.width - ControlLine::kDotGap);
  line->setShootLine({100, 200}, {1e9f, 1e9f * 0.5f});
  EXPECT_GT(line->getDotCount(), 0);
}

TEST_F(AimLine, TheShotLineEndsInTheSwordPoint) {
  line->setShootLine({100, 200}, {400, 100});
  EXPECT_TRUE(line->isVisible());
  EXPECT_TRUE(line->getDotLine()->isVisible());
  EXPECT_FALSE(line->getDotLine()->isEmpty());
  EXPECT_TRUE(line->getSwordPoint()->isVisible());
  // The second argument is an offset from the start: 100 + 400 and 200 + 100.
  EXPECT_EQ(line->getSwordPoint()->getPosition(), Vec2(500, 300));
  // Aiming straight up: the sword point, but no dots.
  line->setShootLine({100, 200}, {0, 300});
  EXPECT_TRUE(line->getSwordPoint()->isVisible());
  EXPECT_EQ(line->getDotCount(), 0);
  // The dots of the first shot must be wiped even though the new shot draws none, or the old line
  // would stay on the screen.
  EXPECT_TRUE(line->getDotLine()->isEmpty());
}

TEST_F(AimLine, TheArrowRunsFromTheLeaderToTheFinger) {
  line->setShootLine({100, 200}, {400, 100});
  // Both arguments are positions here, unlike the offset that setShootLine takes.
  line->setArraw({200, 200}, {300, 300});
  EXPECT_FALSE(line->getSwordPoint()->isVisible());
  EXPECT_FALSE(line->getDotLine()->isVisible());
  eng::Sprite* arrow = line->getArrow();
  EXPECT_TRUE(arrow->isVisible());
  EXPECT_EQ(arrow->getPosition(), Vec2(200, 200));
  // Rotation counts clockwise, so an arrow pointing up and to the right has a negative angle.
  EXPECT_NEAR(arrow->getRotation(), -45, 1e-3);
  // The sprite is stretched in x until its width equals the distance, here the root of 100 x 100 +
  // 100 x 100, about 141.4.
  EXPECT_NEAR(arrow->getScaleX() * arrow->getContentSize().width, std::sqrt(2.f) * 100, 1e-2);
  EXPECT_EQ(line->getArrowPoint()->getPosition(), Vec2(300, 300));
}

TEST_F(AimLine, TheGhostAndTheColumnPreviewTheUltimateAndTheHeavyStyles) {
  line->setHeavyGodShootLine({100, 200}, {300, 50});
  EXPECT_TRUE(line->getHeavyGodMark()->isVisible());
  EXPECT_EQ(line->getHeavyGodMark()->getPosition(), Vec2(400, 250));
  line->setHeavyLightShootLine({640, 100});
  EXPECT_FALSE(line->getHeavyGodMark()->isVisible());
  ASSERT_NE(line->getHeavyLight(), nullptr);
  EXPECT_TRUE(line->getHeavyLight()->isVisible());
  // The column takes its x from the target but not its y: 100 goes in and 360 comes out.
  EXPECT_EQ(line->getHeavyLight()->getPosition(), Vec2(640, 360));
  EXPECT_EQ(line->getHeavyMarks()->getChildrenCount(), 0u) << "no map, no tiles to strike";
  line->clear();
  EXPECT_FALSE(line->getHeavyLight()->isVisible());
}

TEST_F(AimLine, TheNoSwordQiTipShowsItsTextAndEndsWithItsAnimation) {
  // Hidden first, to show that a tip makes the line visible by itself.
  line->setVisible(false);
  line->drawCrossRemind({0, 0});
  EXPECT_TRUE(line->isVisible());
  EXPECT_TRUE(line->crossDrawing());
  ASSERT_NE(line->getTipText(), nullptr);
  EXPECT_EQ(line->getTipText()->getString(), "剑气不足！");
  step(60);
  // The animation lasts more than 60 and at most 100 frames. At the next check 120 frames have
  // passed since the first call, so the tip can still be showing only because this call started it
  // again.
  line->drawCrossRemind();  // restarts the animation
  step(60);
  EXPECT_TRUE(line->crossDrawing());
  step(40);
  EXPECT_FALSE(line->crossDrawing());
}

TEST_F(AimLine, TipsTakeGBKText) {
  // The bytes are escaped because this source is UTF-8. The tip is handed over in GBK, and the
  // text node must end up with UTF-8.
  line->drawTipRemind("\xBB\xEA\xC6\xC7\xB2\xBB\xD7\xE3\xA3\xA1");  // "魂魄不足！"
  EXPECT_EQ(line->getTipText()->getString(), "魂魄不足！");
}

}  // namespace

// Motion streaks: they sample the path they are moved along and fade.
#include "engine/graphics/MotionStreak.h"

#include "graphics_fixture.h"

namespace eng::test {
namespace {

TEST_F(GraphicsTest, StreakFollowsItsMovesAndFades) {
  MotionStreak* s = MotionStreak::create(0.5f, 2, 8, Color3B(255, 255, 255), "");
  ASSERT_NE(s, nullptr);
  scene->addChild(s);
  for (int i = 0; i <= 20; ++i) {  // left to right along y = 48 in 20 frames
    s->setPosition(10 + 5.f * i, 48);
    step();
  }
  EXPECT_EQ(s->getPosition(), Vec2(110, 48));
  EXPECT_GE(s->getPointCount(), 15u);
  Pixel head = px(105, 48), tail = px(40, 48);
  EXPECT_GT(head.r, 200);          // the head is bright
  EXPECT_GT(tail.r, 20);           // the older part is still there
  EXPECT_LT(tail.r, head.r - 60);  // but fading
  EXPECT_LT(px(105, 56).r, 8);     // 8 wide: nothing 8 above

  // Standing still: the path fades away in the fade time.
  step(35);
  EXPECT_LE(s->getPointCount(), 1u);
  EXPECT_EQ(lit(), 0);
}

TEST_F(GraphicsTest, StreakMinimumSegmentAndReset) {
  MotionStreak* s = MotionStreak::create(1.0f, 10, 4, Color3B(0, 255, 0), "");
  scene->addChild(s);
  for (int i = 0; i < 10; ++i) {  // 3 units a frame: one point every fourth frame
    s->setPosition(20 + 3.f * i, 30);
    step();
  }
  EXPECT_EQ(s->getPointCount(), 3u);  // at 20, 32, 44
  s->reset();
  EXPECT_EQ(s->getPointCount(), 0u);
  step();
  EXPECT_EQ(s->getPointCount(), 1u);  // a new path starts at the head
}

// With {ONE, ONE_MINUS_SRC_ALPHA} (the heavy tail, the soul trail) the
// colour is not scaled by the fading alpha: the tail glows over what is below.
TEST_F(GraphicsTest, StreakGlowBlendKeepsItsColourWhileFading) {
  auto* bg = LayerColor::create({100, 100, 100, 255}, W, H);
  scene->addChild(bg);
  struct Case { BlendFunc blend; int minR, maxR; } cases[] = {
      {BlendFunc::ALPHA_NON_PREMULTIPLIED, 120, 180},  // 200 * a + 100 * (1 - a), a ~ 0.4
      {BlendFunc::ALPHA_PREMULTIPLIED, 230, 255},      // 200 + 100 * (1 - a)
  };
  for (const Case& c : cases) {
    MotionStreak* s = MotionStreak::create(0.1f, 1, 10, Color3B(200, 0, 0), "");
    s->setBlendFunc(c.blend);
    scene->addChild(s);
    s->setPosition(20, 40);
    step();
    s->setPosition(100, 40);
    step(4);  // both points past half their life
    Pixel p = px(60, 40);
    EXPECT_GE(p.r, c.minR) << p.g << " " << p.b;
    EXPECT_LE(p.r, c.maxR);
    EXPECT_LT(p.b, 90);
    s->removeFromParent();
  }
}

TEST_F(GraphicsTest, StreakStrokeAndColourChangeAtRunTime) {
  MotionStreak* s = MotionStreak::create(10, 1, 4, Color3B(255, 0, 0), "");
  scene->addChild(s);
  s->setPosition(20, 40);
  step();
  s->setPosition(100, 40);
  step();
  EXPECT_GT(px(60, 41).r, 200);
  EXPECT_LT(px(60, 50).r, 8);
  s->setStroke(30);
  s->setColor(Color3B(0, 0, 255));
  step();
  EXPECT_GT(px(60, 50).b, 200);
  EXPECT_LT(px(60, 50).r, 8);
}

}  // namespace
}  // namespace eng::test

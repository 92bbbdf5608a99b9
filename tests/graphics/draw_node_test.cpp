// Draw nodes: what each call covers, the colours as given, and clear().
#include "engine/graphics/DrawNode.h"

#include "graphics_fixture.h"

namespace eng::test {
namespace {

TEST_F(GraphicsTest, DrawNodeShapesCoverTheirArea) {
  DrawNode* d = DrawNode::create();
  scene->addChild(d);
  const Color4F white(1, 1, 1, 1);
  d->drawSolidRect(Vec2(5, 5), Vec2(15, 15), white);
  d->drawDot(Vec2(40, 20), 6, white);
  d->drawSegment(Vec2(60, 20), Vec2(90, 20), 3, white);
  const Vec2 ell[6] = {{5, 40}, {35, 40}, {35, 50}, {15, 50}, {15, 70}, {5, 70}};  // concave L
  d->drawPolygon(ell, 6, white, 0, Color4F());
  d->drawRect(Vec2(60.5f, 40.5f), Vec2(90.5f, 70.5f), white);  // one-unit lines on pixel centres
  step();
  struct Probe { float x, y; bool lit; } probes[] = {
      {10, 10, true}, {16, 10, false},          // rectangle
      {40, 20, true}, {45, 20, true}, {40, 27, false},  // dot of radius 6
      {58, 20, true}, {92, 20, true}, {75, 22, true}, {75, 24, false}, {94, 20, false},  // round caps
      {10, 45, true}, {30, 45, true}, {10, 65, true}, {25, 60, false},  // the L, not its notch
      {60, 55, true}, {61, 55, false}, {75, 55, false}, {75, 70, true}, {75, 71, false},  // outline only
  };
  for (const Probe& p : probes) EXPECT_EQ(px(p.x, p.y).r > 128, p.lit) << p.x << "," << p.y;
}

TEST_F(GraphicsTest, DrawNodeClearRemovesEverything) {
  DrawNode* d = DrawNode::create();
  scene->addChild(d);
  d->drawSolidCircle(Vec2(50, 50), 20, 0, 0, Color4F(0, 1, 0, 1));
  step();
  EXPECT_GT(lit(), 1000);
  d->clear();
  EXPECT_TRUE(d->isEmpty());
  step();
  EXPECT_EQ(lit(), 0);
  d->drawPoint(Vec2(10, 10), 4, Color4F(1, 0, 0, 1));
  step();
  EXPECT_EQ(lit(), 16);
}

// Colours are taken as given under {ONE, ONE_MINUS_SRC_ALPHA}: the aim dots'
// (0.5, 0.8, 0.8, 0.1) add their colour and barely cover what is below.
TEST_F(GraphicsTest, DrawNodeColoursAddAsGiven) {
  auto* bg = LayerColor::create({100, 100, 100, 255}, W, H);
  scene->addChild(bg);
  DrawNode* d = DrawNode::create();
  scene->addChild(d);
  const Vec2 pts[2] = {{20, 20}, {60, 20}};
  d->drawPoints(pts, 2, 4, Color4F(0.5f, 0.8f, 0.8f, 0.1f));
  d->drawSolidRect(Vec2(80, 10), Vec2(100, 30), Color4F(0.25f, 0, 0, 0.5f));  // premultiplied half red
  step();
  EXPECT_TRUE(near(px(20, 20), {218, 255, 255, 255}, 3));
  EXPECT_TRUE(near(px(60, 20), {218, 255, 255, 255}, 3));
  EXPECT_TRUE(near(px(90, 20), {114, 50, 50, 255}, 3));
  EXPECT_TRUE(near(px(40, 20), {100, 100, 100, 255}));
}

TEST_F(GraphicsTest, DrawNodeOpacityAndLaterCallsOnTop) {
  DrawNode* d = DrawNode::create();
  scene->addChild(d);
  d->drawSolidRect(Vec2(0, 0), Vec2(40, 40), Color4F(1, 0, 0, 1));
  d->drawSolidRect(Vec2(20, 0), Vec2(60, 40), Color4F(0, 0, 1, 1));
  step();
  EXPECT_TRUE(near(px(30, 20), {0, 0, 255, 255}));
  d->setOpacity(128);
  step();
  EXPECT_TRUE(near(px(10, 20), {128, 0, 0, 255}, 3));
  EXPECT_TRUE(near(px(30, 20), {64, 0, 128, 255}, 3));
}

}  // namespace
}  // namespace eng::test

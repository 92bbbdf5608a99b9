// Shape nodes, the placeholder art: each kind covers what it should, fills
// evenly, and takes outlines and gradients.
#include "engine/graphics/ShapeNode.h"

#include "graphics_fixture.h"

namespace eng::test {
namespace {

struct Probe {
  float x, y;
  bool inside;
};

struct ShapeCase {
  const char* name;
  // A factory rather than a finished node, so each shape is made in its own round, just before it
  // is placed and drawn.
  std::function<ShapeNode*()> make;
  std::vector<Probe> probes;  // design points, the shape at (0, 0) with anchor (0, 0)
};

TEST_F(GraphicsTest, ShapesCoverWhatTheyDescribe) {
  const Color4B white{255, 255, 255, 255};
  const std::vector<ShapeCase> cases = {
      {"rect", [&] { return ShapeNode::createRect(Size(40, 20), white); },
       {{1, 1, true}, {39, 19, true}, {41, 10, false}, {20, 21, false}}},
      {"rounded rect", [&] { return ShapeNode::createRoundedRect(Size(60, 40), 15, white); },
       {{30, 20, true}, {1, 20, true}, {30, 39, true}, {1, 1, false}, {58, 38, false}, {5, 5, true}}},
      {"circle", [&] { return ShapeNode::createCircle(20, white); },
       {{20, 20, true}, {1, 20, true}, {38, 20, true}, {3, 3, false}, {37, 37, false}}},
      {"ellipse", [&] { return ShapeNode::createEllipse(Size(80, 20), white); },
       {{40, 10, true}, {2, 10, true}, {40, 18, true}, {10, 2, false}}},
      {"concave polygon", [&] { return ShapeNode::createPolygon({{0, 0}, {40, 0}, {20, 20}, {40, 40}, {0, 40}}, white); },
       {{5, 20, true}, {30, 5, true}, {30, 35, true}, {35, 20, false}}},
      {"polyline", [&] { return ShapeNode::createPolyline({{0, 10}, {40, 10}, {40, 40}}, 4, white); },
       {{20, 10, true}, {20, 13, false}, {40, 25, true}, {44, 25, false}, {20, 30, false}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShapeNode* s = c.make();
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 10);
    scene->addChild(s);
    step();
    // The probes sit close to the edges to catch a wrong radius or width. With corner radius 15
    // the arc is centred at (15, 15): (5, 5) is about 14 away and inside, (1, 1) about 20 away and
    // outside. The polyline of width 4 along y = 10 reaches only to 12, so 13 is dark.
    for (const Probe& p : c.probes) EXPECT_EQ(px(10 + p.x, 10 + p.y).r > 128, p.inside) << p.x << "," << p.y;
    s->removeFromParent();
  }
}

TEST_F(GraphicsTest, TranslucentShapesFillEvenly) {
  const Color4B fillColour{0, 200, 255, 128};
  // The references keep the shapes that wait their turn alive while frames run for the earlier
  // ones.
  const std::vector<RefPtr<ShapeNode>> shapes = {
      ShapeNode::createCircle(30, fillColour), ShapeNode::createRoundedRect(Size(70, 50), 12, fillColour),
      ShapeNode::createPolygon({{0, 0}, {60, 0}, {30, 20}, {60, 50}, {0, 50}}, fillColour)};
  for (const RefPtr<ShapeNode>& shape : shapes) {
    ShapeNode* s = shape.get();
    s->setOutline({255, 0, 0, 128}, 3);
    s->setPosition(64, 48);
    scene->addChild(s);
    step();
    // Every pixel is background, fill, outline, or outline over fill: no seams.
    int w = 0, h = 0, odd = 0, fill = 0;
    auto p = Renderer::instance().readPixels(&w, &h);
    // At alpha 128 over black the fill gives 200 * 128 / 255 = 100 green and 128 blue, and the
    // outline 128 red. The outline over the fill halves what is below, to 50 and 64. Triangles
    // that overlapped would blend the fill twice, to about (0, 150, 192), which matches none of
    // these.
    const Pixel ok[] = {{0, 0, 0, 255}, {0, 100, 128, 255}, {128, 0, 0, 255}, {128, 50, 64, 255}};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Pixel q = at(p, w, x, y);
        bool any = false;
        for (const Pixel& k : ok) any = any || near(q, k, 3);
        odd += !any;
        fill += bool(near(q, ok[1], 3));
      }
    EXPECT_EQ(odd, 0);
    // Black is among the accepted colours, so an empty frame would pass the check above; this
    // makes sure that the fill was drawn.
    EXPECT_GT(fill, 900);
    s->removeFromParent();
  }
}

TEST_F(GraphicsTest, GradientRunsAlongItsAngle) {
  ShapeNode* s = ShapeNode::createRect(Size(100, 60), {0, 0, 0, 255});
  s->setGradient({255, 0, 0, 255}, {0, 0, 255, 255}, 0);  // red at the left, blue at the right
  s->setAnchorPoint(Vec2(0, 0));
  s->setPosition(10, 10);
  scene->addChild(s);
  step();
  EXPECT_TRUE(near(px(11, 40), {253, 0, 3, 255}, 4));
  // The rectangle spans x from 10 to 110, so 60 is halfway and holds about half of each colour.
  EXPECT_TRUE(near(px(60, 40), {125, 0, 130, 255}, 4));
  EXPECT_TRUE(near(px(108, 40), {5, 0, 250, 255}, 5));
  EXPECT_TRUE(near(px(60, 12), px(60, 68), 2));  // constant across

  s->setGradient({0, 255, 0, 255}, {0, 0, 0, 255}, 90);  // green at the bottom
  step();
  // The height runs from y = 10 to 70, so the two probes lie within two units of the ends of the
  // gradient. The check after them compares two points at the same height, as the colour may now
  // change only vertically.
  EXPECT_GT(px(60, 11).g, 240);
  EXPECT_LT(px(60, 68).g, 15);
  EXPECT_TRUE(near(px(15, 40), px(105, 40), 2));
}

TEST_F(GraphicsTest, ShapeSizeOpacityAndTint) {
  ShapeNode* s = ShapeNode::createRect(Size(20, 20), {255, 255, 255, 255});
  s->setPosition(30, 30);
  scene->addChild(s);
  EXPECT_EQ(s->getContentSize(), Size(20, 20));
  s->setContentSize(Size(40, 20));  // grows about its centre anchor
  s->setColor(Color3B(255, 0, 0));
  s->setOpacity(128);
  step();
  // Forty units wide about x = 30 covers 10 to 50. The old width of 20 would start at 20 and leave
  // this probe black. White tinted red at opacity 128 gives 128 red.
  EXPECT_TRUE(near(px(12, 30), {128, 0, 0, 255}, 3));
  EXPECT_TRUE(near(px(8, 30), {0, 0, 0, 255}));
  ShapeNode* poly = ShapeNode::createPolygon({{0, 0}, {30, 0}, {0, 50}}, {255, 255, 255, 255});
  // A polygon takes its size from the extent of its points.
  EXPECT_EQ(poly->getContentSize(), Size(30, 50));
}

}  // namespace
}  // namespace eng::test

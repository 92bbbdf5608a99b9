// Shapes: the border's edge box, pairs of bodies with several fixtures, polygons
// and the debug drawing.
#include "physics_fixture.h"

using namespace eng;

namespace {
using Shapes = PhysicsTest;

PhysicsBody* probe(float radius = 2) {
  PhysicsBody* b = PhysicsBody::createCircle(radius);
  b->setGravityEnable(false);
  PhysicsTest::reportOnly(b);
  return b;
}
}  // namespace

// The world border: (1280 + 1640) x (720 + 1600) with border 800, centred on
// the screen. Its walls reach 800 to each side of the edge lines, so the inner
// faces lie 20 beyond the left and right screen edges and on the top and bottom ones.
TEST_F(Shapes, EdgeBoxInnerFacesLieOneBorderInsideItsEdges) {
  PhysicsBody* border = PhysicsBody::createEdgeBox(Size(1280 + 1640, 720 + 1600), kDefaultMaterial, 800);
  EXPECT_FALSE(border->isDynamic());
  reportOnly(border);
  put(border, Vec2(640, 360), 1);
  struct Case {
    Vec2 at;
    bool touches;
  };
  const Case cases[] = {
      {{-17, 360}, false}, {{-23, 360}, true},    // left face at x = -20
      {{1297, 360}, false}, {{1303, 360}, true},  // right face at x = 1300
      {{640, 3}, false}, {{640, -3}, true},       // bottom face at y = 0
      {{640, 717}, false}, {{640, 723}, true},    // top face at y = 720
      {{-1500, 360}, true}, {{-1700, 360}, false},  // the wall is 1600 thick
  };
  int tag = 10;
  for (auto& c : cases) put(probe(), c.at, tag++);
  frame(2);
  tag = 10;
  for (auto& c : cases) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(count("begin", 1, tag++), c.touches ? 1 : 0);
  }
}

TEST_F(Shapes, ABodyPairBeginsOnceWhateverNumberOfShapesTouch) {
  PhysicsBody* two = PhysicsBody::createBox(Size(20, 20), kDefaultMaterial, Vec2(-5, 0));
  two->addShape(PhysicsShape::createBox(Size(20, 20), kDefaultMaterial, Vec2(5, 0)));
  two->setDynamic(false);
  reportOnly(two);
  put(two, Vec2(100, 100), 1);
  PhysicsBody* p = probe(4);
  Node* n = put(p, Vec2(100, 100), 2);  // overlaps both shapes
  frame(3);
  EXPECT_EQ(count("begin", 1, 2), 1);
  n->setPositionX(110);  // leaves one shape, still in the other
  frame(3);
  EXPECT_EQ(count("separate", 1, 2), 0);
  n->setPositionX(300);
  frame(3);
  EXPECT_EQ(count("separate", 1, 2), 1);
}

TEST_F(Shapes, PolygonsAreConvexHullsAndDegenerateOnesAreRefused) {
  const Vec2 square[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {5, 5}};  // any order, one inner point
  PhysicsShape* s = PhysicsShape::createPolygon(square, 5, PhysicsMaterial(1, 0, 0));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getPieces()[0].size(), 4u);
  EXPECT_NEAR(s->getArea(), 100, 1e-3);
  const Vec2 line[] = {{0, 0}, {5, 0}, {10, 0}};
  EXPECT_EQ(PhysicsShape::createPolygon(line, 3), nullptr);
  EXPECT_EQ(PhysicsShape::createPolygon(square, 2), nullptr);
  PhysicsBody* b = PhysicsBody::createPolygon(square, 5);
  put(b, Vec2(100, 100));
  frame();
  EXPECT_TRUE(b->isInSimulation());
}

TEST_F(Shapes, TinySizesAreRaisedInsteadOfBreakingTheWorld) {
  PhysicsBody* b = PhysicsBody::createBox(Size(0, 0));
  put(b, Vec2(100, 100));
  frame();
  EXPECT_TRUE(b->isInSimulation());
  EXPECT_GT(b->getFirstShape()->getArea(), 0);
}

TEST_F(Shapes, DebugDrawingCoversEveryShape) {
  PhysicsBody* box = PhysicsBody::createBox(Size(20, 10));
  box->setDynamic(false);
  put(box, Vec2(100, 100));
  put(PhysicsBody::createEdgeBox(Size(200, 200), kDefaultMaterial, 5), Vec2(300, 300));
  frame();
  const auto tris = world->debugTriangles();
  EXPECT_EQ(tris.size(), 5u * 3 * (2 + 8));  // five rectangles: two fill and eight outline triangles each
  float minX = 1e9, maxX = -1e9;
  for (int i = 0; i < 3 * 10; ++i) {
    minX = std::min(minX, tris[i].x);
    maxX = std::max(maxX, tris[i].x);
  }
  EXPECT_NEAR(minX, 90 - 0.75f, 0.01);
  EXPECT_NEAR(maxX, 110 + 0.75f, 0.01);
}

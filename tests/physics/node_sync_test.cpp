// Bodies follow their nodes (teleports keep velocity; static bodies moved by
// actions keep making contacts) and dynamic bodies write their pose back.
#include <cmath>

#include "engine/actions/MoveActions.h"
#include "physics_fixture.h"

using namespace eng;

namespace {
constexpr float kEps = 1e-3f;
using NodeSync = PhysicsTest;

PhysicsBody* floatingBox(Size s = Size(20, 20)) {
  PhysicsBody* b = PhysicsBody::createBox(s);
  b->setGravityEnable(false);
  return b;
}
}  // namespace

TEST_F(NodeSync, StaticBodyMovedByAnActionKeepsReportingBeginAndSeparate) {
  // Three resting dynamic boxes in a row; a static box sweeps through them and back.
  for (int i = 0; i < 3; ++i) {
    PhysicsBody* b = floatingBox();
    reportOnly(b);
    put(b, Vec2(200 + 100.f * i, 300), 10 + i);
  }
  PhysicsBody* sweeper = PhysicsBody::createBox(Size(20, 20));
  sweeper->setDynamic(false);
  reportOnly(sweeper);
  Node* n = put(sweeper, Vec2(100, 300), 1);
  n->runAction(MoveBy::create(1.0f, Vec2(400, 0)));
  frame(70);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(count("begin", 1, 10 + i), 1);
    EXPECT_EQ(count("separate", 1, 10 + i), 1);
  }
  // Set by hand every frame, back through them.
  for (int f = 0; f < 60; ++f) {
    n->setPositionX(500 - 400.f * f / 59);
    frame();
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(count("begin", 1, 10 + i), 2);
    EXPECT_EQ(count("separate", 1, 10 + i), 2);
  }
}

TEST_F(NodeSync, DynamicBodyWritesBackIntoATransformedParent) {
  Node* parent = Node::create();
  parent->setPosition(300, 200);
  parent->setRotation(90);  // clockwise: the parent's x axis points down in the world
  parent->setScale(2);
  scene->addChild(parent);
  PhysicsBody* b = floatingBox();
  setFilter(b, 0, 0, 0, 0);
  Node* n = put(b, Vec2(10, 0), 0, parent);
  EXPECT_NEAR(b->getPosition().x, 300, kEps);  // (10, 0) in the parent is 20 below it
  EXPECT_NEAR(b->getPosition().y, 180, kEps);
  EXPECT_NEAR(b->getRotation(), -kPi / 2, kEps);

  b->setVelocity(Vec2(60, 0));
  b->setAngularVelocity(kPi / 2);  // a quarter turn counter-clockwise in one second
  frame(60);
  const Vec2 world = n->getWorldPosition();
  EXPECT_NEAR(world.x, 360, 0.01);
  EXPECT_NEAR(world.y, 180, 0.01);
  EXPECT_NEAR(n->getPositionY(), 30, 0.01);  // 60 units right in the world is 30 along the parent's y
  EXPECT_NEAR(n->getRotation(), -90, 0.01);   // world rotation 0: the turn undid the parent's
  EXPECT_NEAR(b->getRotation(), 0, 0.001);
}

TEST_F(NodeSync, MovingTheNodeTeleportsTheBodyAndKeepsItsVelocity) {
  PhysicsBody* b = floatingBox();
  setFilter(b, 0, 0, 0, 0);
  Node* n = put(b, Vec2(100, 100));
  b->setVelocity(Vec2(30, 0));
  frame();
  n->setPosition(500, 500);
  EXPECT_NEAR(b->getPosition().x, 500, kEps);  // reported where it will be
  frame();
  EXPECT_NEAR(b->getPosition().x, 500.5f, kEps);
  EXPECT_NEAR(b->getVelocity().x, 30, kEps);
}

TEST_F(NodeSync, ParentsMovingCarryTheBody) {
  Node* parent = Node::create();
  scene->addChild(parent);
  PhysicsBody* b = PhysicsBody::createBox(Size(20, 20));
  b->setDynamic(false);
  put(b, Vec2(50, 50), 0, parent);
  parent->setPosition(100, 0);
  frame();
  EXPECT_NEAR(b->getPosition().x, 150, kEps);
  parent->setRotation(180);
  frame();
  EXPECT_NEAR(b->getPosition().x, 50, kEps);
  EXPECT_NEAR(b->getPosition().y, -50, kEps);
}

TEST_F(NodeSync, OffsetTurnsWithTheNode) {
  PhysicsBody* b = PhysicsBody::createBox(Size(32, 90));
  b->setDynamic(false);
  b->setPositionOffset(Vec2(0, 45));
  Node* n = put(b, Vec2(200, 100));
  EXPECT_NEAR(b->getPosition().y, 145, kEps);
  n->setRotation(90);
  frame();
  EXPECT_NEAR(b->getPosition().x, 245, kEps);
  EXPECT_NEAR(b->getPosition().y, 100, kEps);
}

TEST_F(NodeSync, ShapesKeepTheirWorldSizeOnAScaledNode) {
  // A 20-wide static box on a node scaled 3: a small body 15 units off its
  // centre touches it only if the box did not grow.
  PhysicsBody* wall = PhysicsBody::createBox(Size(20, 20));
  wall->setDynamic(false);
  reportOnly(wall);
  Node* n = put(wall, Vec2(300, 300), 1);
  n->setScale(3);
  PhysicsBody* probe = floatingBox(Size(4, 4));
  reportOnly(probe);
  put(probe, Vec2(315, 300), 2);
  frame(3);
  EXPECT_EQ(count("begin", 1, 2), 0);
}

TEST_F(NodeSync, LeavingTheSceneLeavesTheWorldAndEnteringAgainReturns) {
  PhysicsBody* b = floatingBox();
  RefPtr<Node> n = put(b, Vec2(100, 100));
  EXPECT_EQ(n->getPhysicsBody(), b);
  ASSERT_TRUE(b->isInSimulation());
  n->removeFromParentAndCleanup(false);
  EXPECT_FALSE(b->isInSimulation());
  EXPECT_EQ(world->getBodies().size(), 0u);
  scene->addChild(n.get());
  EXPECT_TRUE(b->isInSimulation());
}

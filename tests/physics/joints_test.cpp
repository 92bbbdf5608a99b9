// Fixed joints weld two bodies at a world point as they lie when it is made.
#include "physics_fixture.h"

using namespace eng;

namespace {
class Joints : public PhysicsTest {
 protected:
  PhysicsBody* part(Vec2 at, Size s) {
    PhysicsBody* b = PhysicsBody::createBox(s);
    b->setGravityEnable(false);
    touchAll(b);
    put(b, at);
    return b;
  }
};
}  // namespace

TEST_F(Joints, WeldedBodiesMoveAsOneWhenTheTipIsPulled) {
  // A blade with a 1x1 tip at its front end, pulled by a force on the tip only.
  PhysicsBody* blade = part(Vec2(100, 100), Size(60, 6));
  PhysicsBody* tip = part(Vec2(130, 100), Size(1, 1));
  RefPtr<PhysicsJoint> j = PhysicsJointFixed::construct(blade, tip, Vec2(130, 100));
  world->addJoint(j.get());
  EXPECT_TRUE(j->isActive());
  tip->applyForce(Vec2(0, 2000));
  frame(60);
  const Vec2 d = tip->getPosition() - blade->getPosition();
  EXPECT_NEAR(d.length(), 30, 0.2);  // still 30 apart
  EXPECT_GT(blade->getPosition().y, 110);
  EXPECT_NEAR(tip->getRotation(), blade->getRotation(), 0.01);
  EXPECT_EQ(count("begin"), 0);  // welded bodies do not touch each other
}

TEST_F(Joints, AJointEndsWhenABodyLeavesAndWaitsForBodiesNotYetSimulated) {
  PhysicsBody* a = part(Vec2(100, 100), Size(10, 10));
  PhysicsBody* b = PhysicsBody::createBox(Size(10, 10));
  b->setGravityEnable(false);
  RefPtr<Node> n = Node::create();  // on a node that is not in the scene yet
  n->setPosition(110, 100);
  n->setPhysicsBody(b);
  RefPtr<PhysicsJoint> j = PhysicsJointFixed::construct(a, b, Vec2(105, 100));
  world->addJoint(j.get());
  EXPECT_FALSE(j->isActive());
  scene->addChild(n.get());
  frame();
  EXPECT_TRUE(j->isActive());
  a->setVelocity(Vec2(60, 0));
  frame(30);
  EXPECT_NEAR(b->getPosition().x - a->getPosition().x, 10, 0.05);
  n->removeFromParentAndCleanup(true);
  frame();
  EXPECT_FALSE(j->isActive());
  EXPECT_EQ(world->getJointCount(), 0u);
}

TEST_F(Joints, RemovingAWeldedSwordInsideBeginIsSafe) {
  // Blade and tip on child nodes of one sword node; the tip touches a wall.
  RefPtr<Node> sword = Node::create();
  scene->addChild(sword.get());
  PhysicsBody* blade = PhysicsBody::createBox(Size(60, 6));
  PhysicsBody* tip = PhysicsBody::createBox(Size(1, 1));
  for (PhysicsBody* b : {blade, tip}) {
    b->setGravityEnable(false);
    touchAll(b);
  }
  put(blade, Vec2(100, 100), 1, sword.get());
  put(tip, Vec2(130, 100), 2, sword.get());
  world->addJoint(PhysicsJointFixed::construct(blade, tip, Vec2(130, 100)));
  frame();
  PhysicsBody* wall = PhysicsBody::createBox(Size(20, 200));
  wall->setDynamic(false);
  touchAll(wall);
  put(wall, Vec2(140, 100), 3);
  Node* raw = sword.get();
  sword.reset();
  AutoreleasePool::instance().drain();
  onBegin = [&](PhysicsContact&) {
    if (raw) raw->removeFromParentAndCleanup(true);  // destroys the sword, its nodes and bodies
    raw = nullptr;
    return true;
  };
  frame(3);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(world->getBodies().size(), 1u);
  EXPECT_EQ(world->getJointCount(), 0u);
  EXPECT_EQ(count("begin"), 1);  // the second pair with the wall is never named
  EXPECT_EQ(count("separate"), 0);
}

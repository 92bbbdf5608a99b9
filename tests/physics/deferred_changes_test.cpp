// World changes asked for inside contact callbacks wait for the end of the
// step and then apply in the order they were asked; removing a node from a
// callback never leaves a callback naming its body.
#include "engine/scene/Scene.h"
#include "physics_fixture.h"

using namespace eng;

namespace {
class DeferredChanges : public PhysicsTest {
 protected:
  // A resting dynamic box (tag 1) overlapping a static box (tag 2); both
  // collide with and report everything.
  void SetUp() override {
    PhysicsTest::SetUp();
    a = PhysicsBody::createBox(Size(20, 20));
    a->setGravityEnable(false);
    b = PhysicsBody::createBox(Size(20, 20));
    b->setDynamic(false);
    touchAll(a.get());
    touchAll(b.get());
    nodeA = put(a.get(), Vec2(100, 100), 1);
    put(b.get(), Vec2(110, 100), 2);
  }
  RefPtr<PhysicsBody> a, b;
  RefPtr<Node> nodeA;
};
}  // namespace

TEST_F(DeferredChanges, ChangesInsideBeginApplyAfterTheStepInOrder) {
  struct Case {
    const char* what;
    std::function<void(PhysicsBody*)> change;
    bool enabled;
    uint32_t category;
  };
  const Case cases[] = {
      {"disable then enable", [](PhysicsBody* p) { p->setEnabled(false); p->setEnabled(true); }, true, 0xFFFFFFFF},
      {"enable then disable", [](PhysicsBody* p) { p->setEnabled(true); p->setEnabled(false); }, false, 0xFFFFFFFF},
      {"two categories", [](PhysicsBody* p) { p->setCategoryBitmask(2); p->setCategoryBitmask(4); }, true, 4},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    bool seenDuring = false;
    onBegin = [&](PhysicsContact&) {
      c.change(a.get());
      // Nothing has changed yet inside the step.
      seenDuring = a->isEnabled() && a->getCategoryBitmask() == 0xFFFFFFFF && world->isLocked();
      return true;
    };
    frame();
    EXPECT_TRUE(seenDuring);
    EXPECT_EQ(a->isEnabled(), c.enabled);
    EXPECT_EQ(a->getCategoryBitmask(), c.category);
  }
}

TEST_F(DeferredChanges, DisablingInsideBeginEndsThePairAfterTheStep) {
  onBegin = [&](PhysicsContact&) {
    a->setEnabled(false);
    return true;
  };
  frame();
  ASSERT_EQ(count("begin", 1, 2), 1);
  EXPECT_EQ(count("separate", 1, 2), 1);  // a disabled body's touching pairs separate
  onBegin = nullptr;
  a->setEnabled(true);
  frame(2);
  EXPECT_EQ(count("begin", 1, 2), 2);  // enabling restores it
}

TEST_F(DeferredChanges, BodiesAndJointsMadeInsideBeginJoinAfterTheStep) {
  RefPtr<PhysicsBody> c;
  RefPtr<PhysicsJoint> joint;
  onBegin = [&](PhysicsContact&) {
    if (c) return true;
    c = PhysicsBody::createCircle(5);
    c->setGravityEnable(false);
    touchAll(c.get());
    put(c.get(), Vec2(112, 100), 3);  // overlaps the static box
    joint = PhysicsJointFixed::construct(a.get(), c.get(), Vec2(106, 100));
    world->addJoint(joint.get());
    EXPECT_FALSE(c->isInSimulation());
    return true;
  };
  frame();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->isInSimulation());
  frame(2);
  EXPECT_TRUE(joint->isActive());
  EXPECT_EQ(count("begin", 2, 3), 1);
  EXPECT_EQ(count("begin", 1, 3), 0);  // welded bodies do not touch each other
}

TEST_F(DeferredChanges, NewRowsInsideBeginRefilterTheTouchingPair) {
  onBegin = [&](PhysicsContact&) {
    a->setContactTestBitmask(0);  // no longer reported, still colliding
    return true;
  };
  frame(3);
  EXPECT_EQ(count("begin", 1, 2), 1);
  EXPECT_EQ(count("separate", 1, 2), 1);
  onBegin = nullptr;
  a->setContactTestBitmask(0xFFFFFFFF);
  frame(3);
  EXPECT_EQ(count("begin", 1, 2), 2);
}

// Each callback kind removes the dynamic body's node with cleanup; the node
// has no other owner, so it is destroyed inside the callback. A second
// listener, served after the first, must hear nothing more of that body.
TEST_F(DeferredChanges, RemovingTheNodeInsideAnyCallbackIsSafe) {
  for (const std::string kind : {"begin", "preSolve", "postSolve", "separate"}) {
    SCOPED_TRACE(kind);
    TearDown();
    SetUp();
    // A second static box that the dynamic one touches in the same step.
    RefPtr<PhysicsBody> other = PhysicsBody::createBox(Size(20, 20));
    other->setDynamic(false);
    touchAll(other.get());
    put(other.get(), Vec2(90, 100), 3);
    nodeA.reset();
    a.reset();
    AutoreleasePool::instance().drain();  // only the scene owns the node, only it and the world the body

    int removed = 0, heardAfterRemoval = 0;
    bool destroyedInside = false;
    auto remove = [&](PhysicsContact& c) {
      for (PhysicsShape* s : {c.getShapeA(), c.getShapeB()})
        if (s->getBody()->getTag() == 1 && s->getBody()->getNode()) {
          s->getBody()->getNode()->removeFromParentAndCleanup(true);
          ++removed;
          destroyedInside = s->getBody()->getNode() == nullptr;  // the node is gone already
        }
    };
    auto hear = [&](PhysicsContact& c) {
      if (removed && (c.getShapeA()->getBody()->getTag() == 1 || c.getShapeB()->getBody()->getTag() == 1))
        ++heardAfterRemoval;
    };
    RefPtr<EventListenerPhysicsContact> later = EventListenerPhysicsContact::create();
    later->onContactBegin = [&](PhysicsContact& c) { hear(c); return true; };
    later->onContactPreSolve = [&](PhysicsContact& c, PhysicsContactPreSolve&) { hear(c); return true; };
    later->onContactPostSolve = [&](PhysicsContact& c, const PhysicsContactPostSolve&) { hear(c); };
    later->onContactSeparate = [&](PhysicsContact& c) { hear(c); };
    Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(later.get(), 2);

    if (kind == "begin") onBegin = [&](PhysicsContact& c) { remove(c); return true; };
    if (kind == "preSolve")
      listener->onContactPreSolve = [&](PhysicsContact& c, PhysicsContactPreSolve&) { remove(c); return true; };
    if (kind == "postSolve")
      listener->onContactPostSolve = [&](PhysicsContact& c, const PhysicsContactPostSolve&) { remove(c); };
    if (kind == "separate") onSeparate = [&](PhysicsContact& c) { remove(c); };
    frame();
    if (kind == "separate") b->setEnabled(false);  // the pair with tag 2 separates now, outside a step
    frame(3);

    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(destroyedInside);
    EXPECT_EQ(heardAfterRemoval, 0);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(world->getBodies().size(), 2u);
    EXPECT_EQ(count("separate", 1, 3), 0);  // no separate for a body whose node is gone
    Director::instance().getEventDispatcher().removeEventListener(later.get());
  }
}

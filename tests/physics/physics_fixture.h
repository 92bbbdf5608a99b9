/*
 * Tests drive the engine by hand: they set filters, put bodies on nodes, then call frame() to
 * advance time. Contacts raised in those steps pass through the listener into events, and on to
 * onBegin or onSeparate if the test has set one. count() reads that list afterwards, so a contact
 * shows up only once a frame has run.
 */
#pragma once
// A running scene with a physics world, a contact listener at priority 1 that
// logs every callback, and helpers to put bodies on nodes and step frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"

class PhysicsTest : public ::testing::Test {
 public:
  static void setFilter(eng::PhysicsBody* b, int group, uint32_t cat, uint32_t col, uint32_t test) {
    b->setGroup(group);
    b->setCategoryBitmask(cat);
    b->setCollisionBitmask(col);
    b->setContactTestBitmask(test);
  }
  // Collides with and reports everything.
  static void touchAll(eng::PhysicsBody* b) { setFilter(b, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF); }
  // Reported but passes through everything.
  static void reportOnly(eng::PhysicsBody* b) { setFilter(b, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF); }

 protected:
  struct Event {
    std::string kind;  // "begin", "separate"
    int tagA, tagB;    // ordered: the smaller tag first
  };

  void SetUp() override {
    events.clear();
    onBegin = nullptr;
    onSeparate = nullptr;
    eng::Director::reset();
    eng::Director::instance().setRenderEnabled(false);
    scene = eng::Scene::create();
    world = eng::PhysicsWorld::create(scene.get());
    eng::Director::instance().runWithScene(scene.get());
    listener = eng::EventListenerPhysicsContact::create();
    listener->onContactBegin = [this](eng::PhysicsContact& c) {
      log("begin", c);
      // The event is logged before the hook runs, so a hook may destroy the bodies whose tags were
      // just read. With no hook the contact is accepted.
      return onBegin ? onBegin(c) : true;
    };
    listener->onContactSeparate = [this](eng::PhysicsContact& c) {
      log("separate", c);
      if (onSeparate) onSeparate(c);
    };
    eng::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener.get(), 1);
    frame();
  }

  void TearDown() override {
    // The listener's callbacks capture this fixture, so the references and the Director's state go
    // before it does.
    listener.reset();
    world.reset();
    scene.reset();
    eng::Director::reset();
  }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(1.f / 60.f);
  }

  // A node at `pos` in the scene carrying `body`.
  eng::Node* put(eng::PhysicsBody* body, eng::Vec2 pos, int tag = 0, eng::Node* parent = nullptr) {
    eng::Node* n = eng::Node::create();
    n->setPosition(pos);
    // Position and tag are set before addChild, so the first contacts are already logged under the
    // right tag. With a parent given, pos is in that parent's space.
    body->setTag(tag);
    n->setPhysicsBody(body);
    (parent ? parent : scene.get())->addChild(n);
    return n;
  }

  // A negative tagA counts every event of the kind. Otherwise give both tags, in either order:
  // count("begin", 5) alone would look for the pair (-1, 5).
  int count(const std::string& kind, int tagA = -1, int tagB = -1) const {
    int n = 0;
    for (auto& e : events)
      if (e.kind == kind && (tagA < 0 || (e.tagA == std::min(tagA, tagB) && e.tagB == std::max(tagA, tagB)))) ++n;
    return n;
  }

  void log(const char* kind, eng::PhysicsContact& c) {
    int a = c.getShapeA()->getBody()->getTag(), b = c.getShapeB()->getBody()->getTag();
    // Shapes may come in either order; tags 10 and 1 are stored as 1, 10.
    events.push_back({kind, std::min(a, b), std::max(a, b)});
  }

  eng::RefPtr<eng::Scene> scene;
  eng::RefPtr<eng::PhysicsWorld> world;
  eng::RefPtr<eng::EventListenerPhysicsContact> listener;
  std::function<bool(eng::PhysicsContact&)> onBegin;
  std::function<void(eng::PhysicsContact&)> onSeparate;
  std::vector<Event> events;
};

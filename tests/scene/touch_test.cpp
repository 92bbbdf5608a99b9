/*
 * Queues touches on a director, steps a frame and compares the log that the listeners wrote. Two
 * helpers attach listeners to nodes of a chosen z: one kind hears a single touch and may claim it,
 * the other gets touches in batches. Between them the tests pin down who hears a touch, in what
 * order, and how claiming, swallowing and changes to the scene graph affect that.
 */
#include <string>
#include <vector>

#include "engine/director/EventDispatcher.h"
#include "scene_fixture.h"

using namespace eng;

namespace {
struct TouchLog {
  std::vector<std::string> events;
};

Node* addListenerNode(Node* scene, int z, const std::string& name, bool swallow, bool claim, TouchLog& log) {
  Node* n = Node::create();
  scene->addChild(n, z);
  auto* l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(swallow);
  // The callback outlives this call, so name and claim are copied. log is captured by reference
  // and must exist for as long as touches are dispatched.
  l->onTouchBegan = [&log, name, claim](Touch*) {
    log.events.push_back(name + " began");
    return claim;
  };
  l->onTouchEnded = [&log, name](Touch*) { log.events.push_back(name + " ended"); };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
  return n;
}

void addAllAtOnce(Scene* scene, TouchLog& log) {
  Node* n = Node::create();
  scene->addChild(n, -10);
  auto* l = EventListenerTouchAllAtOnce::create();
  l->onTouchesBegan = [&log](const std::vector<Touch*>& t) { log.events.push_back("all began " + std::to_string(t.size())); };
  l->onTouchesEnded = [&log](const std::vector<Touch*>& t) { log.events.push_back("all ended " + std::to_string(t.size())); };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
}
}  // namespace

TEST_F(SceneTest, FrontListenerSwallowsBeforeAllAtOnce) {
  TouchLog log;
  addAllAtOnce(scene.get(), log);
  addListenerNode(scene.get(), 1, "back", false, true, log);
  addListenerNode(scene.get(), 5, "front", true, true, log);
  Director::instance().queueTouch(TouchPhase::BEGAN, 1, Vec2(10, 10));
  Director::instance().queueTouch(TouchPhase::ENDED, 1, Vec2(10, 10));
  step();
  // front claims and swallows, so neither back nor the all-at-once listener hears the beginning or
  // the end.
  EXPECT_EQ(log.events, (std::vector<std::string>{"front began", "front ended"}));
}

TEST_F(SceneTest, UnclaimedTouchReachesEveryoneFrontToBack) {
  TouchLog log;
  addAllAtOnce(scene.get(), log);
  addListenerNode(scene.get(), 1, "back", true, false, log);
  addListenerNode(scene.get(), 5, "front", true, false, log);
  Director::instance().queueTouch(TouchPhase::BEGAN, 3, Vec2(10, 10));
  Director::instance().queueTouch(TouchPhase::ENDED, 3, Vec2(10, 10));
  step();
  // Swallowing has no effect without a claim, so the touch goes on to everyone. Listeners that
  // declined it get no "ended"; the all-at-once listener hears both phases.
  EXPECT_EQ(log.events, (std::vector<std::string>{"front began", "back began", "all began 1", "all ended 1"}));
}

TEST_F(SceneTest, ListenerRemovingItsOwnNodeDuringDispatchIsSafe) {
  TouchLog log;
  Node* n = Node::create();
  scene->addChild(n);
  auto* l = EventListenerTouchOneByOne::create();
  l->setSwallowTouches(true);
  l->onTouchBegan = [n, &log](Touch*) {
    // The callback goes on to use its captured log after this, so the listener must stay alive
    // until it returns, although its node has left the scene.
    n->removeFromParent();
    log.events.push_back("removed");
    return true;
  };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
  addAllAtOnce(scene.get(), log);
  Director::instance().queueTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
  Director::instance().queueTouch(TouchPhase::ENDED, 1, Vec2(1, 1));
  step(2);
  EXPECT_EQ(log.events.front(), "removed");
  // The claim was swallowed; its end is withheld from the all-at-once listener as well.
  EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(SceneTest, ListenersOfACoveredSceneHearNothing) {
  TouchLog log;
  addListenerNode(scene.get(), 1, "covered", true, true, log);
  Director::instance().pushScene(Scene::create());
  // Applies the push first; a touch queued before this frame could still have met the old scene.
  step();
  Director::instance().queueTouch(TouchPhase::BEGAN, 1, Vec2(1, 1));
  step();
  EXPECT_TRUE(log.events.empty());
}

// The listener order is kept between dispatches; it must follow every change
// of the scene graph that decides who is in front.
TEST_F(SceneTest, TouchOrderFollowsTheSceneGraph) {
  TouchLog log;
  Node* a = addListenerNode(scene.get(), 1, "a", true, true, log);
  addListenerNode(scene.get(), 2, "b", true, true, log);
  // Every listener here claims and swallows, so the first log entry names the one in front.
  auto tap = [&]() {
    log.events.clear();
    Director::instance().queueTouch(TouchPhase::BEGAN, 1, Vec2(10, 10));
    Director::instance().queueTouch(TouchPhase::ENDED, 1, Vec2(10, 10));
    step();
    return log.events.empty() ? std::string() : log.events.front();
  };
  EXPECT_EQ(tap(), "b began");
  EXPECT_EQ(tap(), "b began");  // kept
  a->setLocalZOrder(3);
  EXPECT_EQ(tap(), "a began");
  Node* c = addListenerNode(scene.get(), 4, "c", true, true, log);
  EXPECT_EQ(tap(), "c began");
  // A listener node under a parent that moves to the front.
  Node* parent = Node::create();
  scene->addChild(parent, 0);
  addListenerNode(parent, 0, "d", true, true, log);
  EXPECT_EQ(tap(), "c began");
  // d keeps its own z of 0; its parent's place among the scene's children, now 9 against c's 4,
  // decides.
  parent->setLocalZOrder(9);
  EXPECT_EQ(tap(), "d began");
  parent->removeFromParent();
  EXPECT_EQ(tap(), "c began");
  c->removeFromParent();
  // a still has the z of 3 it was given above, which beats b's 2.
  EXPECT_EQ(tap(), "a began");
}

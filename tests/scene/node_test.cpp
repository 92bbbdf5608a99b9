/*
 * Runs small node trees under a director and checks draw order, transforms, opacity, life-cycle
 * calls, timers and notifications. The transform tests read a value, make a change, then compare a
 * second read with figures worked out separately. The life-cycle and timer tests queue work and
 * call step(), since it takes effect inside a frame of 1/60 s; their expectations are therefore
 * counted in frames. The last two tests use no scene and share one notification center, so they
 * remove their observers.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/StringObject.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/Scheduler.h"
#include "scene_fixture.h"

using namespace eng;

namespace {
// Records its life-cycle calls into a shared log.
class Probe : public Node {
 public:
  static Probe* create(std::string name, std::vector<std::string>* log) {
    auto* p = new Probe();
    p->setName(std::move(name));
    p->log_ = log;
    p->autorelease();
    return p;
  }
  void onEnter() override {
    Node::onEnter();
    log_->push_back("enter " + getName());
  }
  void onExit() override {
    log_->push_back("exit " + getName());
    Node::onExit();
  }
  void cleanup() override {
    log_->push_back("cleanup " + getName());
    Node::cleanup();
  }

 private:
  std::vector<std::string>* log_ = nullptr;
};
}  // namespace

TEST_F(SceneTest, ChildrenDrawInZOrderThenArrival) {
  Node* parent = Node::create();
  const char* names[] = {"a", "b", "c", "d"};
  int zs[] = {1, -1, 1, 0};
  // Arrival order breaks ties: with z of 1, -1, 1 and 0, b and d come first, and a precedes c
  // because it was added earlier, giving "bdac".
  for (int i = 0; i < 4; ++i) {
    Node* n = Node::create();
    n->setName(names[i]);
    parent->addChild(n, zs[i]);
  }
  parent->sortAllChildren();
  std::string order;
  for (Node* c : parent->getChildren()) order += c->getName();
  EXPECT_EQ(order, "bdac");
  // The value is already 1, so a setter that returned early on an unchanged z would leave "bdac"
  // here.
  parent->getChildByName("a")->setLocalZOrder(1);  // re-set: moves behind "c"'s arrival
  parent->sortAllChildren();
  order.clear();
  for (Node* c : parent->getChildren()) order += c->getName();
  EXPECT_EQ(order, "bdca");
}

TEST_F(SceneTest, ChildLookupIsDirectOnly) {
  Node* a = Node::create();
  Node* b = Node::create();
  a->setName("a");
  b->setName("b");
  a->addChild(b);
  scene->addChild(a);
  EXPECT_EQ(scene->getChildByName("b"), nullptr);
  EXPECT_EQ(scene->getChildByPath("a/b"), b);
  EXPECT_EQ(scene->getChildByPath("a/x"), nullptr);
  EXPECT_EQ(b->getScene(), scene.get());
}

TEST_F(SceneTest, TransformsRotateClockwiseAroundTheAnchor) {
  Node* n = Node::create();
  // The anchor is a fraction of the size, so it sits at (50, 25) inside the node. That point lands
  // on (200, 100) and is the centre of the turn.
  n->setContentSize(Size(100, 50));
  n->setAnchorPoint(Vec2(0.5f, 0.5f));
  n->setPosition(200, 100);
  n->setRotation(90);
  scene->addChild(n);
  // The anchor stays at the position; the node's +x axis points down after
  // a clockwise quarter turn.
  Vec2 anchorWorld = n->convertToWorldSpaceAR(Vec2());
  EXPECT_NEAR(anchorWorld.x, 200, 1e-3);
  EXPECT_NEAR(anchorWorld.y, 100, 1e-3);
  // AR coordinates are measured from the anchor. Ten units along +x, turned 90 degrees clockwise
  // with y pointing up, become (0, -10), hence (200, 100 - 10).
  Vec2 right = n->convertToWorldSpaceAR(Vec2(10, 0));
  EXPECT_NEAR(right.x, 200, 1e-3);
  EXPECT_NEAR(right.y, 90, 1e-3);
  Vec2 back = n->convertToNodeSpace(n->convertToWorldSpace(Vec2(3, 7)));
  EXPECT_NEAR(back.x, 3, 1e-3);
  EXPECT_NEAR(back.y, 7, 1e-3);
}

// The local transform is kept between changes: after each kind of change it
// must be the one a fresh node with the same fields has.
TEST_F(SceneTest, AKeptTransformFollowsEveryChange) {
  const std::vector<std::pair<const char*, std::function<void(Node*)>>> changes = {
      {"position", [](Node* n) { n->setPosition(30, -12); }},
      {"position x", [](Node* n) { n->setPositionX(7); }},
      {"rotation", [](Node* n) { n->setRotation(33); }},
      {"rotation skew x", [](Node* n) { n->setRotationSkewX(-20); }},
      {"rotation skew y", [](Node* n) { n->setRotationSkewY(15); }},
      {"scale", [](Node* n) { n->setScale(1.7f); }},
      {"scale x y", [](Node* n) { n->setScale(0.5f, 2.f); }},
      {"scale x", [](Node* n) { n->setScaleX(3.f); }},
      {"scale y", [](Node* n) { n->setScaleY(-1.f); }},
      {"skew x", [](Node* n) { n->setSkewX(10); }},
      {"skew y", [](Node* n) { n->setSkewY(-5); }},
      {"anchor", [](Node* n) { n->setAnchorPoint(Vec2(0.25f, 1)); }},
      {"content size", [](Node* n) { n->setContentSize(Size(80, 30)); }},
      {"ignore anchor", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
  };
  // The starting figures must let every entry alter the result. With a zero anchor, a new content
  // size would change nothing and the last check would fail; here the anchor offset goes from (20,
  // 10) to (40, 15).
  auto start = [](Node* n) {
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(5, 6);
    n->setRotation(10);
  };
  for (const auto& [name, change] : changes) {
    Node* kept = Node::create();
    start(kept);
    // This read makes the node work out its transform before the change; without it there would be
    // no old value for the second read to return by mistake.
    const AffineTransform before = kept->getNodeToParentTransform();  // kept from here on
    change(kept);
    Node* fresh = Node::create();
    start(fresh);
    change(fresh);
    const AffineTransform a = kept->getNodeToParentTransform(), b = fresh->getNodeToParentTransform();
    EXPECT_FLOAT_EQ(a.a, b.a) << name;
    EXPECT_FLOAT_EQ(a.b, b.b) << name;
    EXPECT_FLOAT_EQ(a.c, b.c) << name;
    EXPECT_FLOAT_EQ(a.d, b.d) << name;
    EXPECT_FLOAT_EQ(a.tx, b.tx) << name;
    EXPECT_FLOAT_EQ(a.ty, b.ty) << name;
    EXPECT_FALSE(a.a == before.a && a.b == before.b && a.c == before.c && a.d == before.d && a.tx == before.tx &&
                 a.ty == before.ty)
        << name << " changed nothing";
  }
}

namespace {
// The world transform worked out afresh: the node's own, times each parent's going up.
AffineTransform walkedWorld(const Node* n) {
  AffineTransform t = n->getNodeToParentTransform();
  // Each parent goes on the left, since a point passes through the node's own transform first.
  // Keep this grouping: products grouped otherwise can differ in the last bit, and same() allows
  // no tolerance.
  for (const Node* p = n->getParent(); p; p = p->getParent()) t = p->getNodeToParentTransform() * t;
  return t;
}
bool same(const AffineTransform& a, const AffineTransform& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
}  // namespace

// A kept world transform (and its inverse) follows a change anywhere up the
// chain: the figures of a fresh walk to the last bit, and not the old ones.
TEST_F(SceneTest, AKeptWorldTransformFollowsTheNodeItsParentsAndItsParentage) {
  struct Tree {
    Node *grand, *parent, *child, *other, *root;
  };
  const std::vector<std::pair<const char*, std::function<void(Tree&)>>> changes = {
      {"grandparent moved", [](Tree& t) { t.grand->setPosition(-40, 25); }},
      {"parent turned", [](Tree& t) { t.parent->setRotation(-75); }},
      {"child scaled", [](Tree& t) { t.child->setScale(0.5f); }},
      {"child reparented",
       [](Tree& t) {
         // Holds the child between the two parents, when neither has a reference to it; false asks
         // for no cleanup, since the node is only being moved.
         RefPtr<Node> keep(t.child);
         t.child->removeFromParentAndCleanup(false);
         t.other->addChild(t.child);
       }},
      {"parent reparented",
       [](Tree& t) {
         RefPtr<Node> keep(t.parent);
         t.parent->removeFromParentAndCleanup(false);
         t.other->addChild(t.parent);
       }},
      {"child moved up to the scene",
       [](Tree& t) {
         RefPtr<Node> keep(t.child);
         t.child->removeFromParentAndCleanup(false);
         t.root->addChild(t.child);
       }},
  };
  for (const auto& [name, change] : changes) {
    Tree t{Node::create(), Node::create(), Node::create(), Node::create(), scene.get()};
    scene->addChild(t.grand);
    scene->addChild(t.other);
    t.grand->addChild(t.parent);
    t.parent->addChild(t.child);
    t.grand->setPosition(100, 50);
    t.grand->setRotation(20);
    t.parent->setPosition(30, 0);
    t.parent->setScale(2);
    t.child->setPosition(5, 7);
    t.other->setPosition(-300, 10);
    t.other->setRotation(90);
    const AffineTransform before = t.child->getNodeToWorldTransform();  // kept from here on
    // The result is dropped: the call is there to have the inverse worked out too, so that it is
    // also old when the change comes.
    t.child->getWorldToNodeTransform();
    const uint64_t stampBefore = t.child->getChainStamp();
    change(t);
    const AffineTransform want = walkedWorld(t.child);
    EXPECT_TRUE(same(t.child->getNodeToWorldTransform(), want)) << name;
    EXPECT_TRUE(same(t.child->getWorldToNodeTransform(), want.inverse())) << name;
    EXPECT_FALSE(same(want, before)) << name << " changed nothing";
    EXPECT_NE(t.child->getChainStamp(), stampBefore) << name;
    EXPECT_EQ(t.child->getChainStamp(), t.child->getChainStamp()) << name;  // still until the next change
    t.grand->removeFromParent();
    t.other->removeFromParent();
    // Needed for the case that put the child straight under the scene, where removing grand and
    // other does not take it along.
    t.child->removeFromParent();
  }
}

// A node that moved while it had no children, then is given one: the child's
// world transform, and after the node moves again, follows it.
TEST_F(SceneTest, AChildlessNodeThatMovedCarriesItsMoveToChildrenGivenLater) {
  Node* parent = Node::create();
  Node* leaf = Node::create();
  Node* sibling = Node::create();
  scene->addChild(parent);
  parent->addChild(leaf);
  parent->addChild(sibling);
  parent->setPosition(10, 20);
  leaf->setPosition(3, 4);
  // The sibling shares the parent but is not below the leaf, so its stamp must stay the same
  // through all of the leaf's moves.
  const uint64_t siblingStamp = sibling->getChainStamp();
  leaf->getNodeToWorldTransform();
  leaf->setRotation(30);
  EXPECT_EQ(sibling->getChainStamp(), siblingStamp);
  EXPECT_TRUE(same(leaf->getNodeToWorldTransform(), walkedWorld(leaf)));
  leaf->setScale(2);  // moved again before anything is given to it
  Node* late = Node::create();
  late->setPosition(7, -1);
  leaf->addChild(late);
  EXPECT_TRUE(same(late->getNodeToWorldTransform(), walkedWorld(late)));
  const AffineTransform before = late->getNodeToWorldTransform();
  // Now leaf has a child, so this move has to reach a transform already read below it; the earlier
  // moves had none to reach.
  leaf->setPosition(-50, 9);
  EXPECT_TRUE(same(late->getNodeToWorldTransform(), walkedWorld(late)));
  EXPECT_FALSE(same(late->getNodeToWorldTransform(), before));
  EXPECT_EQ(sibling->getChainStamp(), siblingStamp);
  parent->removeFromParent();
}

TEST_F(SceneTest, OpacityCascadesOnlyWhenEnabled) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(255);
  EXPECT_EQ(child->getDisplayedOpacity(), 255);
  // Enabling the cascade updates the child at once, with no opacity set again: 255 * 128 / 255 =
  // 128.
  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(SceneTest, EnterAndExitOrderOnPushAndPop) {
  // The fixture's log, not a local one: A is still in a scene when the test body ends and may log
  // during tear-down.
  auto& log = lifeLog;
  Scene* first = scene.get();
  first->addChild(Probe::create("A", &log));
  log.clear();

  Scene* second = Scene::create();
  second->addChild(Probe::create("B", &log));
  Director::instance().pushScene(second);
  EXPECT_TRUE(log.empty()) << "push is applied at the frame's scene point, not at once";
  step();
  // No "cleanup A": the covered scene stays on the stack and only exits. B enters now because its
  // scene was not running when it was added.
  EXPECT_EQ(log, (std::vector<std::string>{"exit A", "enter B"}));
  EXPECT_EQ(Director::instance().getRunningScene(), second);

  log.clear();
  Director::instance().popScene();
  step();
  // The popped scene is cleaned up; the one below enters again.
  EXPECT_EQ(log, (std::vector<std::string>{"exit B", "cleanup B", "enter A"}));
  EXPECT_EQ(Director::instance().getRunningScene(), first);
}

TEST_F(SceneTest, ReplaceCleansUpTheOldScene) {
  auto& log = lifeLog;
  scene->addChild(Probe::create("A", &log));
  log.clear();
  Scene* next = Scene::create();
  next->addChild(Probe::create("B", &log));
  Director::instance().replaceScene(next);
  step();
  // Unlike a push, a replace does not keep the old scene for later, so A is cleaned up, and that
  // happens before B enters.
  EXPECT_EQ(log, (std::vector<std::string>{"exit A", "cleanup A", "enter B"}));
}

TEST_F(SceneTest, FadeTransitionFinishesAfterItsDuration) {
  std::vector<std::string> log;
  Scene* next = Scene::create();
  next->setName("next");
  bool finished = false;
  struct Hook : Node {
    bool* flag;
    void onEnterTransitionDidFinish() override { *flag = true; }
  };
  auto* hook = new Hook();
  hook->flag = &finished;
  hook->autorelease();
  next->addChild(hook);
  Director::instance().replaceScene(makeTransitionFade(1.0f, next));
  // 30 frames are 0.5 s of the 1 s fade; 70 in all are about 1.17 s, which leaves a margin past
  // its end.
  step(30);
  EXPECT_FALSE(finished);
  step(40);
  EXPECT_TRUE(finished);
  EXPECT_EQ(Director::instance().getRunningScene(), next);
}

TEST_F(SceneTest, TimersFireInSchedulingOrderAfterOneInterval) {
  Node* n = Node::create();
  scene->addChild(n);
  std::vector<std::string> fired;
  n->schedule([&](float) { fired.push_back("every0.1"); }, 0.1f, "a");
  n->scheduleOnce([&](float) { fired.push_back("once0.1"); }, 0.1f, "b");
  step(5);
  EXPECT_TRUE(fired.empty());
  step(1);  // six frames = 0.1 s
  EXPECT_EQ(fired, (std::vector<std::string>{"every0.1", "once0.1"}));
  // Twelve frames make 0.2 s: the repeating timer fires a second time and the one-shot does not,
  // so two entries become three.
  step(6);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(SceneTest, TimerCanUnscheduleItselfAndScheduleOthers) {
  Node* n = Node::create();
  scene->addChild(n);
  int a = 0, b = 0;
  n->schedule(
      [&](float) {
        ++a;
        // An interval of 0 fires each frame, so a would reach 3 without this. The timer list
        // changes while a timer is running.
        n->unschedule("a");
        n->scheduleOnce([&](float) { ++b; }, 0.f, "b");
      },
      0.f, "a");
  step(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(n->isScheduled("a"));
}

TEST_F(SceneTest, TimersOfANodeOutsideTheSceneWaitUntilItEnters) {
  RefPtr<Node> n = Node::create();
  int calls = 0;
  n->scheduleOnce([&](float) { ++calls; }, 0.f, "x");
  step(5);
  EXPECT_EQ(calls, 0);
  scene->addChild(n.get());
  step(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(SceneTest, GlobalTimersKeepRunningUnderAPushedScene) {
  int global = 0, local = 0;
  int token;
  Director::instance().getScheduler().schedule([&](float) { ++global; }, &token, 0.f, false, "g");
  Node* n = Node::create();
  scene->addChild(n);
  n->schedule([&](float) { ++local; }, "l");
  Director::instance().pushScene(Scene::create());
  step(10);
  EXPECT_EQ(global, 10);
  // The push takes effect at a point within the first frame, so the local timer may get one run in
  // before its scene is covered.
  EXPECT_LE(local, 1);
  Director::instance().getScheduler().unscheduleAllForTarget(&token);
}

TEST_F(SceneTest, UpdatesRunBeforeTimersWithinAFrame) {
  struct U : Node {
    std::vector<std::string>* log;
    void update(float) override { log->push_back("update"); }
  };
  std::vector<std::string> log;
  auto* u = new U();
  u->log = &log;
  u->autorelease();
  scene->addChild(u);
  // The timer is registered first and still runs second, so the order comes from the kind of
  // callback and not from registration.
  u->scheduleOnce([&](float) { log.push_back("timer"); }, 0.f, "t");
  u->scheduleUpdate();
  step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "timer"}));
}

TEST_F(SceneTest, CleanupStopsTimersOfTheWholeSubtree) {
  Node* a = Node::create();
  Node* b = Node::create();
  a->addChild(b);
  scene->addChild(a);
  int calls = 0;
  b->schedule([&](float) { ++calls; }, "b");
  step(1);
  EXPECT_EQ(calls, 1);
  a->removeFromParent();
  step(3);
  EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsSkipped) {
  auto& nc = NotificationCenter::instance();
  int t1, t2, t3;
  std::vector<int> heard;
  nc.addObserver(&t1, "n", [&](Ref*) {
    heard.push_back(1);
    // t2 has not been reached yet and must not hear this post; t3, added during it, is first heard
    // on the next. There, adding t3 again is a duplicate and ignored, leaving {1, 3}.
    nc.removeObserver(&t2, "n");
    nc.addObserver(&t3, "n", [&](Ref*) { heard.push_back(3); });
  });
  nc.addObserver(&t2, "n", [&](Ref*) { heard.push_back(2); });
  nc.addObserver(&t1, "n", [&](Ref*) { heard.push_back(99); });  // duplicate: ignored
  nc.postNotification("n");
  EXPECT_EQ(heard, (std::vector<int>{1}));
  heard.clear();
  nc.postNotification("n");
  EXPECT_EQ(heard, (std::vector<int>{1, 3}));
  // The callbacks capture locals while the center lives on, so none may stay registered after the
  // test.
  for (int* t : {&t1, &t2, &t3}) nc.removeAllObservers(t);
  EXPECT_EQ(nc.observerCount(), 0u);
}

TEST(NotificationCenter, NestedPostsAreDeliveredAtOnceAndThePayloadLives) {
  auto& nc = NotificationCenter::instance();
  int t;
  std::vector<std::string> order;
  // The payload is read after the inner post returns, so the order shows that a nested post
  // finishes inside the outer one and leaves the payload alive.
  nc.addObserver(&t, "outer", [&](Ref* p) {
    order.push_back("outer-begin");
    nc.postNotification("inner");
    order.push_back(static_cast<StringObject*>(p)->getString());
  });
  nc.addObserver(&t, "inner", [&](Ref*) { order.push_back("inner"); });
  nc.postNotification("outer", StringObject::create("payload"));
  AutoreleasePool::instance().drain();
  EXPECT_EQ(order, (std::vector<std::string>{"outer-begin", "inner", "payload"}));
  nc.removeAllObservers(&t);
}

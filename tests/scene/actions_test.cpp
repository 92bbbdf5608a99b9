// Action behaviour at 1/60 s frames: timing, composites, callbacks that
// remove their own node, stacking of position actions, easing, reverse.
#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "scene_fixture.h"

using namespace eng;

namespace {

constexpr float kDt = 1.f / 60.f;

// A node that reports its destruction.
class Watched : public Node {
 public:
  // The flag is written when the node dies, so the bool must outlive the node. It is handed over
  // after init, since createAndInit is called without arguments here.
  static Watched* create(bool* destroyed) {
    auto* w = createAndInit<Watched>();
    w->destroyed_ = destroyed;
    return w;
  }
  ~Watched() override {
    if (destroyed_) *destroyed_ = true;
  }

 private:
  bool* destroyed_ = nullptr;
};

class ActionsTest : public SceneTest {
 protected:
  // The scene holds the node, so the raw pointer is good while the node stays in the tree. A test
  // that takes the node out must hold a RefPtr or stop using the pointer.
  Node* addNode(Vec2 at = {}) {
    Node* n = Node::create();
    n->setPosition(at);
    scene->addChild(n);
    return n;
  }
};

void expectNear(Vec2 actual, Vec2 expected, float eps = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

}  // namespace

// ------------------------------------------------------------------ timing

TEST_F(ActionsTest, MoveToStartsAtZeroAndEndsExactlyThirtyFramesLater) {
  Node* n = addNode({10, 20});
  n->runAction(MoveTo::create(0.5f, {110.3f, 70.7f}));
  step();  // first step: t = 0
  EXPECT_EQ(n->getPosition(), Vec2(10, 20));
  // 15 frames after the start is 0.25 s, half of the move: 10 + 100.3 / 2 = 60.15 and 20 + 50.7 /
  // 2 = 45.35.
  step(15);
  expectNear(n->getPosition(), {60.15f, 45.35f});
  step(14);  // 29 steps after the first: not there yet
  EXPECT_LT(n->getPositionX(), 110.3f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  step();  // 30 steps after the first
  // Compared exactly, not with a tolerance: the last step must land on the target itself and leave
  // no rounding error from the interpolation.
  EXPECT_EQ(n->getPosition(), Vec2(110.3f, 70.7f));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionOnNodeThatIsNotRunningWaitsUntilItEnters) {
  RefPtr<Node> n(Node::create());
  n->runAction(MoveTo::create(0.5f, {100, 0}));
  // 40 steps would be enough to finish the 0.5 s move, so an unchanged position shows that no time
  // passes for an action whose node is outside the running scene.
  step(40);
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
  // Set up after runAction but before entering: the move starts from here.
  n->setPosition(40, 0);
  scene->addChild(n.get());
  step();
  EXPECT_EQ(n->getPosition(), Vec2(40, 0));
  step(15);
  // The start is read at the first step after entering, so halfway lies between 40 and 100, at 70.
  // A start stored by runAction would give 50.
  expectNear(n->getPosition(), {70, 0});
  step(15);
  EXPECT_EQ(n->getPosition(), Vec2(100, 0));
}

TEST_F(ActionsTest, TrailingInstantFiresInTheFrameItsPredecessorCompletes) {
  Node* n = addNode();
  int frame = 0, firedAt = -1;
  n->runAction(Sequence::create(MoveBy::create(0.5f, {30, 0}), CallFunc::create([&] { firedAt = frame; })));
  // The callback reads the loop counter by reference, so it records the frame it fires in. The
  // move needs 30 frames after its first step at frame 1, which gives 31.
  for (frame = 1; frame <= 40; ++frame) step();
  EXPECT_EQ(firedAt, 31);  // frame 1 is the first step, at t = 0
}

TEST_F(ActionsTest, SequenceOfInstantsRunsAllInOneStepInOrder) {
  Node* n = addNode();
  std::vector<std::string> log;
  // Hide stands before the callback that looks at visibility, so "hidden" in the log proves the
  // order as well as the calls. The closing nullptr is accepted as an end mark and adds no child.
  n->runAction(Sequence::create(CallFunc::create([&] { log.push_back("a"); }), Hide::create(),
                                CallFuncN::create([&](Node* t) { log.push_back(t->isVisible() ? "shown" : "hidden"); }),
                                Place::create({5, 6}), nullptr));
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "hidden"}));
  EXPECT_EQ(n->getPosition(), Vec2(5, 6));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// The lists hold a few children inside the action and more on the heap:
// either way every child runs once, in order, clones keep them all, and the
// children are let go with their group.
TEST_F(ActionsTest, GroupsOfEveryLengthRunEachChildOnceInOrder) {
  for (int count : {0, 1, 4, 5, 9}) {
    SCOPED_TRACE(count);
    // Counted before anything is created. The inner block drops the two RefPtrs and the node, and
    // the drain drops the autoreleased rest, so a higher count afterwards means that a group kept
    // a child.
    const long before = Ref::liveCount();
    std::vector<int> order;
    {
      std::vector<FiniteTimeAction*> children;
      for (int i = 0; i < count; ++i) children.push_back(CallFunc::create([&order, i] { order.push_back(i); }));
      RefPtr<Sequence> sequence(Sequence::create(children));
      RefPtr<Spawn> spawn(Spawn::create(children));
      ASSERT_EQ(sequence->getActions().size(), size_t(count));
      Node* n = addNode();
      // A clone of the sequence runs, not the sequence itself, so children missing from the copy
      // would show up in the order. The spawn is built from the very same child objects.
      n->runAction(sequence->clone());
      n->runAction(spawn.get());
      step();
      n->removeFromParent();
    }
    AutoreleasePool::instance().drain();
    std::vector<int> want;
    // The expected numbers appear twice, once for the sequence and once for the spawn started
    // after it. For a count of 2 that would be 0, 1, 0, 1; for 0 it is an empty list.
    for (int i = 0; i < count; ++i) want.push_back(i);
    for (int i = 0; i < count; ++i) want.push_back(i);
    EXPECT_EQ(order, want);
    EXPECT_EQ(Ref::liveCount(), before);
  }
}

TEST_F(ActionsTest, SequenceChildrenFollowEachOtherWithoutLosingTime) {
  Node* n = addNode();
  n->runAction(Sequence::create(MoveBy::create(0.5f, {50, 0}), DelayTime::create(0.25f), MoveBy::create(0.5f, {0, 50})));
  // One step at t = 0 and 30 more finish the first move. The later checks count on from there: 15
  // frames of delay, then 15 to the middle of the second move and 15 to its end.
  step(31);
  EXPECT_EQ(n->getPosition(), Vec2(50, 0));
  step(15);  // the delay
  expectNear(n->getPosition(), {50, 0});
  step(15);
  expectNear(n->getPosition(), {50, 25});
  step(15);
  EXPECT_EQ(n->getPosition(), Vec2(50, 50));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnChildrenOfDifferentLengthsEachFinishOnTime) {
  Node* n = addNode();
  int calls = 0;
  // The spawn lasts as long as its longest child, the 1 s turn. At 0.5 s the move is complete at
  // 100 while the turn stands at 45 of its 90 degrees.
  n->runAction(Spawn::create(MoveBy::create(0.5f, {100, 0}), RotateBy::create(1.f, 90),
                             CallFunc::create([&] { ++calls; })));
  step();
  EXPECT_EQ(calls, 1);  // the instant child runs on the first step
  step(30);
  EXPECT_EQ(n->getPositionX(), 100.f);
  EXPECT_NEAR(n->getRotation(), 45.f, 1e-3f);
  n->setPosition(0, 0);  // the finished move must not touch the node any more
  step(29);
  EXPECT_EQ(n->getPositionX(), 0.f);
  EXPECT_LT(n->getRotation(), 90.f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  step();
  EXPECT_EQ(n->getRotation(), 90.f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, SpeedScalesTime) {
  Node* n = addNode();
  n->runAction(Speed::create(MoveBy::create(1.f, {60, 0}), 2.f));
  // At double speed the 1 s move takes 0.5 s, which is 30 frames after the step at t = 0.
  step(31);
  EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// --------------------------------------------- callbacks that change the tree

// Each way a sequence can end by taking its own node out with cleanup. The
// node must be destroyed within the step, the rest of the sequence must not
// run, and a second action of the node must stop with it.
TEST_F(ActionsTest, SequenceThatRemovesItsOwnNodeIsSafe) {
  enum Way { REMOVE_SELF, CALLFUNCN, CALLFUNC_CAPTURED, REMOVE_PARENT };
  for (Way way : {REMOVE_SELF, CALLFUNCN, CALLFUNC_CAPTURED, REMOVE_PARENT}) {
    SCOPED_TRACE(way);
    bool destroyed = false;
    // The extra parent allows the node to be removed directly or along with its parent. The second
    // action, the 1 s move, is still under way when that happens and must not be stepped on a
    // destroyed node.
    Node* holder = addNode();
    Watched* n = Watched::create(&destroyed);
    holder->addChild(n);
    FiniteTimeAction* remove = nullptr;
    switch (way) {
      case REMOVE_SELF: remove = RemoveSelf::create(); break;
      case CALLFUNCN: remove = CallFuncN::create([](Node* t) { t->removeFromParentAndCleanup(true); }); break;
      case CALLFUNC_CAPTURED: remove = CallFunc::create([n] { n->removeFromParent(); }); break;
      case REMOVE_PARENT: remove = CallFunc::create([holder] { holder->removeFromParent(); }); break;
    }
    int after = 0;
    n->runAction(MoveBy::create(1.f, {100, 0}));
    n->runAction(Sequence::create(DelayTime::create(0.1f), remove, CallFunc::create([&] { ++after; }),
                                  DelayTime::create(1.f)));
    // Six steps reach 5/60 s, short of the 0.1 s delay. The seventh reaches 6/60 s, fires the
    // removal and must destroy the node before the step returns.
    step(6);
    EXPECT_FALSE(destroyed);
    step();
    EXPECT_TRUE(destroyed);
    step(60);
    EXPECT_EQ(after, 0);
    // With REMOVE_PARENT the holder has already left the scene and may be gone, so its pointer
    // must not be used again.
    if (way != REMOVE_PARENT) holder->removeFromParent();
  }
}

TEST_F(ActionsTest, CallFuncCanStopOtherActionsAndRunNewOnes) {
  Node* n = addNode();
  Action* drift = n->runAction(MoveBy::create(1.f, {600, 0}));
  n->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([drift](Node* t) {
                                  t->stopAction(drift);
                                  t->runAction(MoveBy::create(0.5f, {0, 30}));
                                })));
  // The seventh step is 0.1 s after the start: the drift has moved 600 * 0.1 = 60. It was started
  // first and has its share of this frame before the callback stops it.
  step(7);
  const float x = n->getPositionX();
  EXPECT_NEAR(x, 60.f, 1e-3f);
  step();  // the new move takes its first step (t = 0)
  EXPECT_EQ(n->getPosition(), Vec2(x, 0));
  step(30);
  EXPECT_EQ(n->getPosition(), Vec2(x, 30));
}

TEST_F(ActionsTest, CallFuncCanStopItsOwnSequence) {
  Node* n = addNode();
  int after = 0;
  // The first child stops the sequence that is calling it. The remaining children must not start,
  // although 40 steps would be enough for the whole 0.5 s move.
  n->runAction(Sequence::create(CallFuncN::create([](Node* t) { t->stopAllActions(); }),
                                CallFunc::create([&] { ++after; }), MoveBy::create(0.5f, {10, 0})));
  step(40);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
}

TEST_F(ActionsTest, StopActionOnAStoredActionThatFinishedIsANoOp) {
  Node* n = addNode();
  // This pointer holds no reference, so it may be stale by the time stopAction gets it. The call
  // has to treat it as an address to look up, not as an object to read; the RefPtr below covers a
  // finished action that is still alive.
  Action* raw = n->runAction(MoveBy::create(0.1f, {10, 0}));
  RefPtr<Action> kept(n->runAction(Blink::create(0.1f, 2)));
  n->runAction(MoveBy::create(1.f, {0, 60}));
  step(10);  // the first two are done and dropped by the manager; the pool drained
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  // A count of one means that the RefPtr here is the last owner: neither the manager nor the pool
  // holds on to the finished action.
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  n->stopAction(raw);
  n->stopAction(kept.get());
  n->stopAction(kept.get());
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  EXPECT_TRUE(n->isVisible());
  step(60);
  expectNear(n->getPosition(), {10, 60});
}

// ------------------------------------------------------------ position stacking

// An elevator: the platform and every rider run their own copy of the same
// eased move. A rider also moved by something else (here another action and
// a per-frame push standing in for physics) keeps all of it.
TEST_F(ActionsTest, ElevatorRiderKeepsItsOwnMoveAndOutsideMovement) {
  Node* platform = addNode({300, 100});
  Node* rider = addNode({310, 140});
  bool ready = false;
  // The platform runs this object and the rider a clone. Running actions keep progress and a start
  // of their own, so the two nodes cannot share one.
  auto* move = EaseSineInOut::create(MoveBy::create(1.f, {0, 192}));
  auto* done = CallFunc::create([&] { ready = true; });
  platform->runAction(Sequence::create(move, done));
  rider->runAction(Sequence::create(move->clone(), done->clone()));
  rider->runAction(MoveBy::create(0.5f, {50, 0}));
  int pushes = 0;
  // The push adds to whatever position the rider has. An action that wrote start + offset on each
  // frame would wipe it out, so moves have to add just their change since the previous step.
  rider->schedule([&](float) { ++pushes; rider->setPosition(rider->getPosition() + Vec2(1, -0.5f)); }, "push");
  step(61);
  EXPECT_TRUE(ready);
  EXPECT_EQ(platform->getPosition(), Vec2(300, 292));
  // The three movements add up: 50 from the second action, 192 from the lift, and (1, -0.5) for
  // every push counted. The check on pushes below makes sure that the scheduled function really
  // ran.
  expectNear(rider->getPosition(), Vec2(310 + 50, 140 + 192) + Vec2(1, -0.5f) * float(pushes));
  EXPECT_GT(pushes, 50);
}

TEST_F(ActionsTest, ToFormsKeepOutsideMovementAndHitTheirTargetWithoutIt) {
  Node* pushed = addNode();
  Node* alone = addNode();
  for (Node* n : {pushed, alone}) n->runAction(JumpTo::create(0.4f, {100, 0}, 40, 2));
  int pushes = 0;
  pushed->schedule([&](float) { ++pushes; pushed->setPositionY(pushed->getPositionY() - 1); }, "gravity");
  // The jump lasts 24 frames with two hops of 12. Step 13 is frame 12, on the ground between the
  // hops; six more reach frame 18, the top of the second hop at 40.
  step(13);  // halfway: between the two hops
  EXPECT_NEAR(alone->getPositionY(), 0.f, 1e-3f);
  step(6);  // three quarters: top of the second hop
  EXPECT_NEAR(alone->getPositionY(), 40.f, 1e-3f);
  step(6);
  EXPECT_EQ(alone->getPosition(), Vec2(100, 0));
  EXPECT_GT(pushes, 20);
  // Horizontally the pushed node still hits 100. Vertically it ends below the target by one unit
  // for every push, since the jump does not pull it back.
  expectNear(pushed->getPosition(), {100, -float(pushes)});
}

TEST_F(ActionsTest, BezierToEndsAtItsEndAndBezierByIsRelative) {
  Node* to = addNode({10, 10});
  Node* by = addNode({10, 10});
  to->runAction(BezierTo::create(0.5f, {{0, 100}, {100, 100}, {100, 0}}));
  by->runAction(BezierBy::create(0.5f, {{0, 100}, {100, 100}, {100, 0}}));
  step(16);
  // At t = 0.5 the four points weigh 1, 3, 3 and 1 eighths. BezierTo: x = (10 + 0 + 300 + 100) / 8
  // = 51.25. BezierBy takes its points as offsets: x = 10 + (0 + 0 + 300 + 100) / 8 = 60.
  expectNear(to->getPosition(), {51.25f, 76.25f});  // B(0.5) from the start (10, 10)
  expectNear(by->getPosition(), {60, 85});
  step(15);
  EXPECT_EQ(to->getPosition(), Vec2(100, 0));
  expectNear(by->getPosition(), {110, 10});
}

// ------------------------------------------------------------ rotation, look

TEST_F(ActionsTest, RotateToInterpolatesLiterallyWithoutShortestPath) {
  struct Case { float from, to, half; };
  const Case cases[] = {
      {0, 720, 360},     // "to t × 360": two full turns
      {0, 1080, 540},
      {350, 10, 180},    // backwards through 180, not forwards through 0
      {-90, 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    Node* n = addNode();
    n->setRotation(c.from);
    n->runAction(RotateTo::create(1.f, c.to));
    // Half of the 1 s turn. From 350 to 10 the plain difference is -340, so the middle is 350 -
    // 170 = 180; the shortest way would pass through 0.
    step(31);
    EXPECT_NEAR(n->getRotation(), c.half, 1e-2f);
    step(30);
    EXPECT_EQ(n->getRotation(), c.to);
  }
}

TEST_F(ActionsTest, BlinkTogglesAndRestoresTheOriginalVisibility) {
  struct Case { bool visibleAtStart; bool stopEarly; };
  for (Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << c.visibleAtStart << c.stopEarly);
    Node* n = addNode();
    n->setVisible(c.visibleAtStart);
    // Five blinks in 1 s give slices of 0.2 s, or 12 frames, hidden in the first half and shown in
    // the second. 33 steps cover more than two slices, so both counts pass 5.
    Action* blink = n->runAction(Blink::create(1.f, 5));
    int hidden = 0, shown = 0;
    for (int i = 0; i < 33; ++i) {
      step();
      (n->isVisible() ? shown : hidden)++;
    }
    EXPECT_GT(hidden, 5);
    EXPECT_GT(shown, 5);
    if (c.stopEarly) {
      step(5);  // 37 steps, 0.62 s: the first half of a slice, hidden
      EXPECT_FALSE(n->isVisible());
      // Stopping in a hidden phase must put back the visibility found at the start, which also has
      // to work for a node that began hidden.
      n->stopAction(blink);
    } else {
      step(30);
      EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(n->isVisible(), c.visibleAtStart);
  }
}

TEST_F(ActionsTest, LookActionsEndAtTheirValues) {
  Node* n = addNode();
  n->setOpacity(0);
  n->runAction(Sequence::create(FadeIn::create(0.25f), FadeTo::create(0.25f, 100)));
  n->runAction(TintTo::create(0.5f, Color3B(10, 20, 30)));
  step(16);
  EXPECT_EQ(n->getOpacity(), 255);
  step(15);
  EXPECT_EQ(n->getOpacity(), 100);
  EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
  // Channels are clamped when written: 10 + 300 gives 255, 20 - 30 gives 0, and 30 + 5 gives 35.
  // The fade beside it ends in the same 6 frames.
  n->runAction(Spawn::create(FadeOut::create(0.1f), TintBy::create(0.1f, 300, -30, 5)));
  step(7);
  EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_EQ(n->getColor(), Color3B(255, 0, 35));
}

TEST_F(ActionsTest, ScaleToAndScaleBy) {
  Node* n = addNode();
  n->setScale(2.f);
  // ScaleBy must read its start when its turn comes, after ScaleTo has finished: 0.5 * 3 = 1.5 and
  // 4 * 3 = 12. Read at runAction, the old scale of 2 would give 6.
  n->runAction(Sequence::create(ScaleTo::create(0.25f, 0.5f, 4.f), ScaleBy::create(0.25f, 3.f)));
  step(16);
  EXPECT_EQ(n->getScaleX(), 0.5f);
  EXPECT_EQ(n->getScaleY(), 4.f);
  step(15);
  EXPECT_NEAR(n->getScaleX(), 1.5f, 1e-5f);
  EXPECT_NEAR(n->getScaleY(), 12.f, 1e-5f);
}

// ------------------------------------------------------------------ easing

TEST(ActionsEasing, EveryCurveMapsZeroToZeroAndOneToOne) {
  // Walks the enum by number, so the kinds must stay contiguous with In first and BounceInOut
  // last. A kind placed outside that range would go untested.
  for (int k = int(EaseKind::In); k <= int(EaseKind::BounceInOut); ++k) {
    SCOPED_TRACE(k);
    const EaseKind kind = EaseKind(k);
    for (float param : {defaultEaseParam(kind), 0.8f}) {
      // Exact comparison, because an eased move reaches its target exactly only if the curve gives
      // exactly 1 at the end.
      EXPECT_EQ(easeValue(kind, 0.f, param), 0.f);
      EXPECT_EQ(easeValue(kind, 1.f, param), 1.f);
    }
  }
}

TEST(ActionsEasing, CurveValues) {
  struct Case { EaseKind kind; float param, t, expected; };
  // In raises t to the parameter and Out to its inverse: 0.8 gives the exponent 1.25, and 2 gives
  // the square root, 0.25 to 0.5. InOut works on halves: 0.25 doubles to 0.5, squared is 0.25,
  // halved is 0.125.
  const Case cases[] = {
      {EaseKind::In, 2.f, 0.5f, 0.25f},
      {EaseKind::Out, 0.8f, 0.5f, std::pow(0.5f, 1.25f)},
      {EaseKind::Out, 2.f, 0.25f, 0.5f},
      {EaseKind::InOut, 2.f, 0.25f, 0.125f},
      {EaseKind::InOut, 2.f, 0.5f, 0.5f},
      {EaseKind::SineIn, 0, 0.5f, 1.f - std::cos(kPi / 4)},
      {EaseKind::SineOut, 0, 0.5f, std::sin(kPi / 4)},
      {EaseKind::SineInOut, 0, 0.5f, 0.5f},
      {EaseKind::SineInOut, 0, 0.25f, 0.5f * (1.f - std::cos(kPi / 4))},
      {EaseKind::ExponentialInOut, 0, 0.5f, 0.5f},
      {EaseKind::BounceOut, 0, 1.f / 2.75f, 1.f},
      {EaseKind::BackInOut, 0, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " at " << c.t);
    EXPECT_NEAR(easeValue(c.kind, c.t, c.param), c.expected, 1e-5f);
  }
  // Curve values may leave the range from 0 to 1 between the ends, so code that uses them must not
  // assume a fraction within it.
  EXPECT_LT(easeValue(EaseKind::BackIn, 0.2f, 0), 0.f);     // pulls back first
  EXPECT_GT(easeValue(EaseKind::BackOut, 0.8f, 0), 1.f);    // overshoots
  EXPECT_GT(easeValue(EaseKind::ElasticOut, 0.1f, 0.3f), 1.f);
}

TEST_F(ActionsTest, EasedActionKeepsItsDurationAndEndpoints) {
  Node* n = addNode();
  n->runAction(EaseOut::create(MoveBy::create(0.5f, {80, 0}), 0.8f));
  n->runAction(EaseBackOut::create(RotateBy::create(0.5f, 90)));
  step(16);
  // At half time the eased progress is 0.5 to the power 1.25, about 0.42, so the node is near 33.6
  // and not at 40.
  EXPECT_NEAR(n->getPositionX(), 80.f * std::pow(0.5f, 1.25f), 1e-2f);
  step(15);
  EXPECT_EQ(n->getPositionX(), 80.f);
  EXPECT_EQ(n->getRotation(), 90.f);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// ---------------------------------------------------------------- repetition

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
  Node* n = addNode();
  int ticks = 0, instants = 0;
  n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; })), 3));
  n->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4));
  n->runAction(Repeat::create(CallFunc::create([&] { ++instants; }), 5));
  step();
  // An instant child takes no time, so all five repetitions fit into the first step.
  EXPECT_EQ(instants, 5);
  step(15);
  EXPECT_EQ(ticks, 1);
  EXPECT_NEAR(n->getPositionX(), 10.f, 1e-4f);
  step(30);
  // Rounds of 15 frames end at steps 16, 31 and 46, so the third tick has just fired. The repeated
  // move needs a fourth round, to step 61, to reach 40.
  EXPECT_EQ(ticks, 3);
  step(15);
  EXPECT_NEAR(n->getPositionX(), 40.f, 1e-4f);
  step(60);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(instants, 5);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverRunsUntilStopped) {
  Node* n = addNode();
  int ticks = 0;
  Action* forever = n->runAction(
      RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++ticks; }))));
  step(61);
  // 60 frames after the first step hold four rounds of 15. Time lost between rounds would push the
  // fourth tick past this step.
  EXPECT_EQ(ticks, 4);
  n->stopAction(forever);
  step(60);
  EXPECT_EQ(ticks, 4);
}

// ------------------------------------------------------------------- reverse

TEST_F(ActionsTest, ByActionFollowedByItsReverseReturnsToTheStart) {
  // The RefPtrs keep the actions alive through the loop: create returns autoreleased objects, and
  // stepping drains the pool.
  const std::vector<RefPtr<FiniteTimeAction>> byActions = {
      MoveBy::create(0.25f, {30, -40}),
      JumpBy::create(0.25f, {50, 10}, 20, 3),
      BezierBy::create(0.25f, {{0, 40}, {30, 40}, {30, 0}}),
      RotateBy::create(0.25f, 270),
      ScaleBy::create(0.25f, 2.f, 0.5f),
      TintBy::create(0.25f, -100, 50, -20),
      EaseSineIn::create(MoveBy::create(0.25f, {0, 90})),
      Sequence::create(MoveBy::create(0.1f, {5, 0}), RotateBy::create(0.1f, 10)),
      Spawn::create(MoveBy::create(0.1f, {5, 0}), ScaleBy::create(0.2f, 3.f)),
      Repeat::create(MoveBy::create(0.1f, {5, 5}), 2),
  };
  for (const auto& a : byActions) {
    Node* n = addNode({100, 100});
    // A middle grey leaves room for the tint: 150 becomes 50, 200 and 130, all within 0 to 255. A
    // clamped channel would not come back to its start.
    n->setColor(Color3B(150, 150, 150));
    FiniteTimeAction* back = a->reverse();
    ASSERT_NE(back, nullptr);
    n->runAction(Sequence::create(a.get(), back));
    // Action and reverse take twice the duration. One extra step is for t = 0 and one is spare for
    // rounding: a duration of 0.25 s gives 2 + 30 = 32 steps.
    step(2 + int(std::lround(2 * a->getDuration() * 60)));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    expectNear(n->getPosition(), {100, 100});
    EXPECT_NEAR(n->getRotation(), 0.f, 1e-3f);
    EXPECT_NEAR(n->getScaleX(), 1.f, 1e-5f);
    EXPECT_NEAR(n->getScaleY(), 1.f, 1e-5f);
    EXPECT_EQ(n->getColor(), Color3B(150, 150, 150));
  }
}

TEST(ActionsReverse, AbsoluteActionsHaveNoReverse) {
  EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
  EXPECT_EQ(JumpTo::create(1, {1, 1}, 5)->reverse(), nullptr);
  EXPECT_EQ(BezierTo::create(1, {})->reverse(), nullptr);
  EXPECT_EQ(RotateTo::create(1, 30)->reverse(), nullptr);
  // One child without a reverse makes the whole sequence irreversible; it does not reverse just
  // the part it can.
  EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), ScaleTo::create(1, 2))->reverse(), nullptr);
  // No frame is stepped in this test, so the pool is emptied by hand to release the actions
  // created above.
  AutoreleasePool::instance().drain();
}

// A node that outlives the director that ran its actions starts afresh under
// the next one (its slot names the old manager), and a node that ran out of
// actions and runs new ones is stepped once per frame.
TEST_F(ActionsTest, ANodeOutlivingItsDirectorRunsActionsUnderTheNext) {
  RefPtr<Node> n(Node::create());  // not in the scene: its action waits
  n->runAction(MoveBy::create(1.f, {100, 0}));
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  // The reset takes the old action manager away while the node still remembers its place there.
  // The fixture's scene is replaced too, as the new director needs a scene to run.
  Director::reset();
  scene = Scene::create();
  Director::instance().setRenderEnabled(false);
  Director::instance().runWithScene(scene.get());
  step();
  // The waiting action went with the old director. It must neither be counted nor start when the
  // node enters the new scene.
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  scene->addChild(n.get());
  // The first round registers the node with the new manager, and the second does so again after
  // its actions ran out. Each adds 30, so the node ends at 30 and then 60.
  for (int round = 0; round < 2; ++round) {
    n->runAction(MoveBy::create(0.5f, {0, 30}));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(31);
    EXPECT_EQ(n->getPosition(), Vec2(0, 30.f * float(round + 1)));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

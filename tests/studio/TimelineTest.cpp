// Timeline semantics: once, loop, ranges, events once per pass, the
// last-frame callback at each pass's end, binding to other trees, pause and
// resume, and callbacks that remove the node.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "StudioTest.h"
#include "engine/studio/Timeline.h"

using namespace eng;
using studiotest::StudioTest;

namespace {

// Steps the engine through its main loop, one frame of 1/60 s at a time, and compares the
// timeline's frame, the posed nodes and the collected callbacks with values worked out by hand.
// Most timeline tests share one walker tree with its timeline already running on it, so a test
// only picks an animation, steps and looks. The key-span test needs no scene and calls the
// sampling functions directly. The last group binds timelines to trees they were not loaded with,
// or to nodes not yet in the scene.
class TimelineTest : public StudioTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it sets the asset root, clears the loader cache and creates the
    // scene that add() puts the tree in.
    StudioTest::SetUp();
    root = add("Walker.csb");
    body = root->getChildByName("body");
    tl = StudioLoader::createTimeline("Walker.csb");
    // The timeline runs as an action of root, so it advances only while the director steps and
    // root is in the running scene. No animation is playing yet.
    root->runAction(tl.get());
    tl->setLastFrameCallFunc([this] { ++lastFrames; });
    tl->setFrameEventCallFunc([this](const std::string& e) { events.push_back(e); });
  }
  void TearDown() override {
    // Both references are dropped before the base class resets the director, so the fixture holds
    // no part of the tree during the reset.
    tl = nullptr;
    root = nullptr;
    StudioTest::TearDown();
  }
  RefPtr<Node> root;
  // Borrowed from the tree under root, so it is valid only as long as that tree lives.
  Node* body = nullptr;
  RefPtr<Timeline> tl;
  int lastFrames = 0;
  std::vector<std::string> events;
};

TEST_F(TimelineTest, PlayOnceAdvancesOneFramePerStepAndStopsAtTheEnd) {
  tl->play("walk", false);
  // play() poses the first frame itself, so step k shows frame k: x is 10 after one step and 100
  // after ten.
  EXPECT_EQ(tl->getCurrentFrame(), 0);
  for (int k = 1; k <= 10; ++k) {
    step();
    EXPECT_EQ(tl->getCurrentFrame(), k);
    EXPECT_FLOAT_EQ(body->getPositionX(), 10.f * k);
    EXPECT_EQ(lastFrames, k == 10 ? 1 : 0) << "frame " << k;
  }
  // Twenty steps past the end must change nothing: the frame stays at 10 and neither callback
  // fires again.
  step(20);
  EXPECT_EQ(tl->getCurrentFrame(), 10);
  EXPECT_FALSE(tl->isPlaying());
  EXPECT_EQ(lastFrames, 1);
  EXPECT_EQ(events, std::vector<std::string>{"step"});
}

TEST_F(TimelineTest, LoopFiresEventsOncePerPassAndTheLastFrameCallbackAtEachPassEnd) {
  tl->play("walk", true);
  // A pass shows frames 0..10: eleven steps.
  step(10);
  EXPECT_EQ(lastFrames, 1);
  // Step 11 shows frame 0 again, since the wrap takes a step of its own.
  step(1);
  EXPECT_EQ(tl->getCurrentFrame(), 0);
  // The last frame is reached at steps 10, 21 and 32, and the event on frame 5 at steps 5, 16 and
  // 27, which gives three of each after 33 steps.
  step(11 * 2);
  EXPECT_EQ(lastFrames, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"step", "step", "step"}));
  EXPECT_TRUE(tl->isPlaying());
}

TEST_F(TimelineTest, FrameRangesAndEasing) {
  struct Case {
    int start, end;
    int steps;
    int frame;
    float x, y;
  };
  // Frames 20..30 hold y at 0 (ease "hold") and jump to 50 at 30.
  const Case cases[] = {{20, 30, 9, 29, 0, 0}, {20, 30, 10, 30, 0, 50}, {20, 30, 40, 30, 0, 50}, {0, 30, 15, 15, 50, 0}};
  // The cases share one timeline, so each gotoFrameAndPlay must start afresh whatever the case
  // before left. In the last case the walk has put x at 100 on frame 10, and frame 15 finds it
  // halfway back at 50.
  for (const Case& c : cases) {
    tl->gotoFrameAndPlay(c.start, c.end, false);
    step(c.steps);
    EXPECT_EQ(tl->getCurrentFrame(), c.frame) << c.start << ".." << c.end << " after " << c.steps;
    EXPECT_FLOAT_EQ(body->getPositionX(), c.x) << "frame " << c.frame;
    EXPECT_FLOAT_EQ(body->getPositionY(), c.y) << "frame " << c.frame;
  }
}

TEST_F(TimelineTest, WholeTimelineOnceEntersEveryEventFrameOnce) {
  tl->gotoFrameAndPlay(0, false);
  // Ten steps more than the 30 the timeline lasts, to show that nothing is repeated after the end.
  step(40);
  EXPECT_EQ(tl->getCurrentFrame(), tl->getDuration());
  EXPECT_EQ(tl->getDuration(), 30);
  EXPECT_EQ(events, (std::vector<std::string>{"step", "land"}));
  EXPECT_EQ(lastFrames, 1);
}

TEST_F(TimelineTest, EventOnTheStartFrameFiresAtTheFirstStep) {
  // Frame 5 carries the event "step" and is also the start of the range, so no earlier frame leads
  // into it. Its event waits for the first step instead of firing inside this call.
  tl->gotoFrameAndPlay(5, 10, false);
  EXPECT_TRUE(events.empty());  // set up the callbacks after playing: nothing is missed
  step();
  EXPECT_EQ(events, std::vector<std::string>{"step"});
}

TEST_F(TimelineTest, PauseHoldsTheFrameAndResumeOrPlayContinue) {
  tl->play("walk", false);
  step(3);
  tl->pause();
  // Steps taken while paused are lost, not caught up later: three before and two after the pause
  // give frame 5.
  step(5);
  EXPECT_EQ(tl->getCurrentFrame(), 3);
  EXPECT_FALSE(tl->isPlaying());
  tl->resume();
  step(2);
  EXPECT_EQ(tl->getCurrentFrame(), 5);
  EXPECT_EQ(events, std::vector<std::string>{"step"});

  tl->pause();
  tl->play("jump", false);  // play un-pauses
  step(2);
  // "jump" starts at frame 20, so two steps reach 22. If the pause had outlived play(), the frame
  // would still be 20.
  EXPECT_EQ(tl->getCurrentFrame(), 22);
}

TEST_F(TimelineTest, GotoFrameAndPausePosesWithoutEvents) {
  tl->gotoFrameAndPause(5);
  // The pose is applied inside the call, before any step. Frame 5 has an event, yet neither the
  // jump to it nor the steps that follow fire it.
  EXPECT_FLOAT_EQ(body->getPositionX(), 50.f);
  step(10);
  EXPECT_EQ(tl->getCurrentFrame(), 5);
  EXPECT_TRUE(events.empty());
}

TEST_F(TimelineTest, LastFrameCallbackIsReplaceableAndClearable) {
  int other = 0;
  tl->setLastFrameCallFunc([&] { ++other; });
  tl->play("walk", true);
  // Eleven steps are one whole pass with its wrap, so the replacement is called once and the
  // fixture's own callback not at all.
  step(11);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(lastFrames, 0);
  // An empty callback must be skipped at the two pass ends in the next 22 steps. It also drops the
  // reference to the local counter.
  tl->setLastFrameCallFunc(nullptr);
  step(22);
  EXPECT_EQ(other, 1);
  tl->clearFrameEventCallFunc();
  // The earlier passes have filled the list through the fixture's callback, so it is emptied
  // before checking that a further pass adds nothing.
  events.clear();
  step(11);
  EXPECT_TRUE(events.empty());
}

TEST_F(TimelineTest, LastFrameCallbackChainsOnceThenLoop) {
  tl->setLastFrameCallFunc([this] {
    ++lastFrames;
    // The callback clears itself and then starts another animation, so the timeline has to accept
    // both changes while it is still making the call.
    tl->clearLastFrameCallFunc();
    tl->play("jump", true);
  });
  tl->play("walk", false);
  step(10);
  EXPECT_EQ(lastFrames, 1);
  EXPECT_EQ(tl->getCurrentFrame(), 20);  // posed at once, entered at the next step
  step(10);
  EXPECT_EQ(tl->getCurrentFrame(), 30);
  // Ten steps lead from frame 20 to 30 and the eleventh wraps to 20. The end of this pass is not
  // counted, because the callback was cleared.
  step(1);
  EXPECT_EQ(tl->getCurrentFrame(), 20);
  EXPECT_TRUE(tl->isLooping());
  EXPECT_EQ(lastFrames, 1);
}

TEST_F(TimelineTest, StopAllActionsOfTheNodeStopsTheTimeline) {
  tl->play("walk", false);
  step(2);
  // Taking the action off the node freezes frame and pose where they were: frame 2, x 20. Nothing
  // is rewound.
  root->stopAllActions();
  step(5);
  EXPECT_EQ(tl->getCurrentFrame(), 2);
  EXPECT_FLOAT_EQ(body->getPositionX(), 20.f);
}

TEST_F(TimelineTest, AnimationInfo) {
  EXPECT_TRUE(tl->isAnimationInfoExists("jump"));
  EXPECT_FALSE(tl->isAnimationInfoExists("fly"));
  AnimationInfo a = tl->getAnimationInfo("jump");
  EXPECT_EQ(a.startIndex, 20);
  EXPECT_EQ(a.endIndex, 30);
  // An unknown name gives an info whose end is 0, so callers who must tell it from a real
  // animation ask isAnimationInfoExists.
  EXPECT_EQ(tl->getAnimationInfo("fly").endIndex, 0);
  tl->play("fly", true);  // unknown: nothing changes
  EXPECT_FALSE(tl->isPlaying());
}

TEST_F(TimelineTest, EachCreateTimelineIsAFreshInstance) {
  RefPtr<Timeline> again = StudioLoader::createTimeline("Walker.csb");
  EXPECT_NE(again.get(), tl.get());
  tl->play("jump", false);
  // Both timelines come from the same file, but playing one must leave the frame and the playing
  // state of the other alone.
  EXPECT_EQ(again->getCurrentFrame(), 0);
  EXPECT_FALSE(again->isPlaying());
}

TEST_F(TimelineTest, LastFrameCallbackMayRemoveItsNode) {
  Node* raw = root.get();
  // A plain pointer, so that the callback does not keep the tree alive. The removal happens in the
  // middle of the step that reaches frame 10, and two more steps follow it.
  tl->setLastFrameCallFunc([raw] { raw->removeFromParent(); });
  root = nullptr;  // only the scene holds the tree now
  tl->play("walk", false);
  step(12);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TimelineTest, FrameEventCallbackMayRemoveItsNode) {
  Node* raw = root.get();
  int calls = 0;
  tl->setFrameEventCallFunc([raw, &calls](const std::string&) {
    ++calls;
    raw->removeFromParent();
  });
  root = nullptr;
  body = nullptr;
  tl->play("walk", true);
  // In 30 steps a looping walk would pass frame 5 three times. One call shows that the timeline
  // stops with the removal of its node.
  step(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// World positions asked for inside a frame event see what the event (and the
// pose of its frame) just moved, and so do those asked for afterwards.
TEST_F(TimelineTest, NodesMovedInsideAFrameEventAreWhereTheEventPutThem) {
  Node* arm = body->getChildByName("arm");
  ASSERT_NE(arm, nullptr);
  float seenInEvent = 0;
  tl->setFrameEventCallFunc([&](const std::string&) {
    EXPECT_FLOAT_EQ(arm->getWorldPosition().x, 60);  // body posed at 50 for this frame
    root->setPosition(200, 0);
    seenInEvent = arm->getWorldPosition().x;
  });
  tl->play("walk", false);
  for (int k = 1; k <= 6; ++k) {
    step();
    // The arm sits 10 to the right of body, and root moves to 200 at frame 5. So x is 50 at frame
    // 4, 260 at frame 5 and 270 at frame 6.
    const float want = (k >= 5 ? 200 : 0) + 10.f * k + 10;
    EXPECT_FLOAT_EQ(arm->getWorldPosition().x, want) << "frame " << k;
    // The way back from world to node space must follow the same move, so the arm's own position
    // has to come out as 0.
    EXPECT_NEAR(arm->convertToNodeSpaceAR(Vec2(want, 0)).x, 0, 1e-3) << "frame " << k;
  }
  EXPECT_FLOAT_EQ(seenInEvent, 260);
}

// A track that holds its value is left alone while the node shows it, but a
// change from outside is undone at the next frame, as by a track that moves.
TEST_F(StudioTest, HeldTracksPoseAgainWhatIsChangedFromOutside) {
  Node* still = add("Still.csb");
  Node* held = still->getChildByName("held");
  Node* mover = still->getChildByName("mover");
  ASSERT_NE(held, nullptr);
  RefPtr<Timeline> tl = StudioLoader::createTimeline("Still.csb");
  still->runAction(tl.get());
  tl->play("hold", true);
  // The values are compared exactly, so even a small drift in a held property counts as a change.
  auto shows = [&] {
    return held->getPosition() == Vec2(40, 30) && held->getRotation() == 15 && held->isVisible() &&
           held->getOpacity() == 200 && held->getColor() == Color3B(255, 128, 0) && held->getLocalZOrder() == 3;
  };
  // One entry for each setter, since a change has to be noticed whichever way it is made. Position
  // has two entries, and setPositionX moves it by just 1, from 40 to 41.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"position", [&] { held->setPosition(1, 2); }},
      {"position x", [&] { held->setPositionX(41); }},
      {"rotation", [&] { held->setRotation(90); }},
      {"visible", [&] { held->setVisible(false); }},
      {"opacity", [&] { held->setOpacity(10); }},
      {"color", [&] { held->setColor(Color3B(0, 0, 255)); }},
      {"z", [&] { held->setLocalZOrder(-4); }},
  };
  step(3);
  ASSERT_TRUE(shows());
  for (const auto& [name, change] : changes) {
    const float moverX = mover->getPositionX();
    change();
    EXPECT_FALSE(shows()) << name;
    step();
    EXPECT_TRUE(shows()) << name;
    // The mover's x has to grow at each of these seven steps, so "hold" must be long enough not to
    // wrap within them.
    EXPECT_GT(mover->getPositionX(), moverX) << name;  // the moving track still moves
  }
  step(30);  // round the loop: the pose of its first frame again
  EXPECT_TRUE(shows());
}

TEST(TimelineData, MovingFramesAreTheStretchesBetweenDifferentKeys) {
  struct Key {
    int frame;
    float v;
    const char* ease;
  };
  struct Case {
    const char* name;
    TrackProperty property;
    std::vector<Key> keys;
    std::vector<std::pair<int, int>> spans;
  };
  // Equal neighbouring keys give no span, whatever their ease. A "hold" changes only on the next
  // key's frame, hence 10..10. In "joined" the pieces 0..10, 11 and 11..20 touch and become one
  // span. Visibility is not blended, so its keys give single frames, here even at 12, where the
  // value stays 0.
  const Case cases[] = {
      {"one key", TrackProperty::ROTATION, {{5, 1, "linear"}}, {}},
      {"still", TrackProperty::ROTATION, {{0, 1, "linear"}, {10, 1, "sine-in"}}, {}},
      {"moving", TrackProperty::ROTATION, {{0, 1, "linear"}, {10, 2, "linear"}, {30, 2, "linear"}}, {{0, 10}}},
      {"hold", TrackProperty::ROTATION, {{0, 1, "hold"}, {10, 2, "linear"}}, {{10, 10}}},
      {"joined", TrackProperty::OPACITY, {{0, 1, "linear"}, {10, 2, "hold"}, {11, 3, "linear"}, {20, 4, "linear"}},
       {{0, 20}}},
      {"keys only", TrackProperty::VISIBLE, {{0, 1, "linear"}, {10, 0, "linear"}, {12, 0, "linear"}},
       {{10, 10}, {12, 12}}},
  };
  for (const Case& c : cases) {
    Track t;
    t.property = c.property;
    for (const Key& k : c.keys) {
      Keyframe key;
      key.frame = k.frame;
      key.v[0] = k.v;
      ASSERT_TRUE(parseEaseName(k.ease, key.ease));
      t.keys.push_back(key);
    }
    // Needs the finished key list, which the table gives in frame order.
    markMovingFrames(t);
    std::vector<std::pair<int, int>> got;
    for (const FrameSpan& s : t.moving) got.push_back({s.first, s.last});
    EXPECT_EQ(got, c.spans) << c.name;
    // Outside the spans, each frame's value is the one of the frame before.
    for (int f = 1; f <= c.keys.back().frame + 2; ++f) {
      bool inSpan = false;
      for (auto [first, last] : c.spans) inSpan = inSpan || (f >= first && f <= last);
      if (inSpan) continue;
      float a[3], b[3];
      sampleTrack(t, f - 1, a, nullptr);
      sampleTrack(t, f, b, nullptr);
      EXPECT_EQ(a[0], b[0]) << c.name << " frame " << f;
    }
    // Sampling from the last key found gives what a search gives, forwards
    // a frame at a time, with leaps, and back.
    size_t hint = 0;
    for (int f : {-3, 0, 1, 2, 5, 9, 10, 11, 25, 31, 4, 3, 12, 40, 0, 20}) {
      float searched[3], hinted[3];
      sampleTrack(t, f, searched, nullptr);
      sampleTrack(t, f, hinted, nullptr, &hint);
      EXPECT_EQ(searched[0], hinted[0]) << c.name << " frame " << f;
      // The key left in the hint may not lie after the sampled frame. Before the first key there
      // is none to name but the first: for the single key at 5, frame 0 allows a key frame of up
      // to 5.
      EXPECT_LE(t.keys[hint].frame, std::max(f, t.keys.front().frame)) << c.name << " frame " << f;
    }
  }
}

// --- binding to other trees ---

TEST_F(StudioTest, TimelineFromOneFileRunsOnTheTreeOfAnother) {
  Node* other = add("OtherWalker.csb");
  RefPtr<Timeline> tl = StudioLoader::createTimeline("Walker.csb");
  other->runAction(tl.get());
  tl->play("walk", false);
  step(10);
  EXPECT_FLOAT_EQ(other->getChildByPath("body")->getPositionX(), 100.f);
  // The arm is a level below body, so nested nodes have to be found in the other tree as well.
  EXPECT_FLOAT_EQ(other->getChildByPath("body/arm")->getRotation(), 90.f);
}

TEST_F(StudioTest, TimelineOnlyFileRunsOnAChildNodeOfAnotherFile) {
  Node* walker = add("Walker.csb");
  Node* body = walker->getChildByName("body");
  RefPtr<Timeline> tl = StudioLoader::createTimeline("ArmWave.csb");
  // The timeline runs on body and not on the walker's root, so its tracks are looked up from body
  // downwards and find the arm there.
  body->runAction(tl.get());
  tl->play("wave", false);
  Node* arm = body->getChildByName("arm");
  step(2);
  EXPECT_TRUE(arm->isVisible());  // visibility changes at its key, not halfway
  step(1);
  EXPECT_FALSE(arm->isVisible());
  step(3);
  EXPECT_FLOAT_EQ(arm->getScaleX(), 2.f);
  EXPECT_FLOAT_EQ(arm->getScaleY(), 3.f);
}

TEST_F(StudioTest, ExplicitIdsBindSiblingsOfTheSameName) {
  Node* twins = add("ById.csb");
  RefPtr<Timeline> tl = StudioLoader::createTimeline("ById.csb");
  twins->runAction(tl.get());
  tl->gotoFrameAndPlay(0, false);
  step(4);
  // The twins share a name, so a lookup by name could not tell them apart. Only the second may
  // fade.
  EXPECT_EQ(twins->getChildren()[0]->getOpacity(), 255);
  EXPECT_EQ(twins->getChildren()[1]->getOpacity(), 55);
}

TEST_F(StudioTest, TimelineRunOnANodeBeforeItEntersStartsWhenItEnters) {
  RefPtr<Node> walker = StudioLoader::createNode("Walker.csb");
  RefPtr<Timeline> tl = StudioLoader::createTimeline("Walker.csb");
  walker->runAction(tl.get());
  tl->play("walk", false);
  step(3);
  // The node is outside the scene, so these steps do not reach it. The request to play is kept and
  // the first step after entering shows frame 1.
  EXPECT_EQ(tl->getCurrentFrame(), 0);
  scene->addChild(walker.get());
  step(3);
  EXPECT_EQ(tl->getCurrentFrame(), 3);
}

}  // namespace

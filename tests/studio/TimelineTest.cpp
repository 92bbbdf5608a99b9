// Timeline semantics: once, loop, ranges, events once per pass, the
// last-frame callback at each pass's end, binding to other trees, pause and
// resume, and callbacks that remove the node.
#include <gtest/gtest.h>

#include "StudioTest.h"
#include "engine/studio/Timeline.h"

using namespace eng;
using studiotest::StudioTest;

namespace {

class TimelineTest : public StudioTest {
 protected:
  void SetUp() override {
    StudioTest::SetUp();
    root = add("Walker.csb");
    body = root->getChildByName("body");
    tl = StudioLoader::createTimeline("Walker.csb");
    root->runAction(tl.get());
    tl->setLastFrameCallFunc([this] { ++lastFrames; });
    tl->setFrameEventCallFunc([this](const std::string& e) { events.push_back(e); });
  }
  void TearDown() override {
    tl = nullptr;
    root = nullptr;
    StudioTest::TearDown();
  }
  RefPtr<Node> root;
  Node* body = nullptr;
  RefPtr<Timeline> tl;
  int lastFrames = 0;
  std::vector<std::string> events;
};

TEST_F(TimelineTest, PlayOnceAdvancesOneFramePerStepAndStopsAtTheEnd) {
  tl->play("walk", false);
  EXPECT_EQ(tl->getCurrentFrame(), 0);
  for (int k = 1; k <= 10; ++k) {
    step();
    EXPECT_EQ(tl->getCurrentFrame(), k);
    EXPECT_FLOAT_EQ(body->getPositionX(), 10.f * k);
    EXPECT_EQ(lastFrames, k == 10 ? 1 : 0) << "frame " << k;
  }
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
  step(1);
  EXPECT_EQ(tl->getCurrentFrame(), 0);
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
  step(40);
  EXPECT_EQ(tl->getCurrentFrame(), tl->getDuration());
  EXPECT_EQ(tl->getDuration(), 30);
  EXPECT_EQ(events, (std::vector<std::string>{"step", "land"}));
  EXPECT_EQ(lastFrames, 1);
}

TEST_F(TimelineTest, EventOnTheStartFrameFiresAtTheFirstStep) {
  tl->gotoFrameAndPlay(5, 10, false);
  EXPECT_TRUE(events.empty());  // set up the callbacks after playing: nothing is missed
  step();
  EXPECT_EQ(events, std::vector<std::string>{"step"});
}

TEST_F(TimelineTest, PauseHoldsTheFrameAndResumeOrPlayContinue) {
  tl->play("walk", false);
  step(3);
  tl->pause();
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
  EXPECT_EQ(tl->getCurrentFrame(), 22);
}

TEST_F(TimelineTest, GotoFrameAndPausePosesWithoutEvents) {
  tl->gotoFrameAndPause(5);
  EXPECT_FLOAT_EQ(body->getPositionX(), 50.f);
  step(10);
  EXPECT_EQ(tl->getCurrentFrame(), 5);
  EXPECT_TRUE(events.empty());
}

TEST_F(TimelineTest, LastFrameCallbackIsReplaceableAndClearable) {
  int other = 0;
  tl->setLastFrameCallFunc([&] { ++other; });
  tl->play("walk", true);
  step(11);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(lastFrames, 0);
  tl->setLastFrameCallFunc(nullptr);
  step(22);
  EXPECT_EQ(other, 1);
  tl->clearFrameEventCallFunc();
  events.clear();
  step(11);
  EXPECT_TRUE(events.empty());
}

TEST_F(TimelineTest, LastFrameCallbackChainsOnceThenLoop) {
  tl->setLastFrameCallFunc([this] {
    ++lastFrames;
    tl->clearLastFrameCallFunc();
    tl->play("jump", true);
  });
  tl->play("walk", false);
  step(10);
  EXPECT_EQ(lastFrames, 1);
  EXPECT_EQ(tl->getCurrentFrame(), 20);  // posed at once, entered at the next step
  step(10);
  EXPECT_EQ(tl->getCurrentFrame(), 30);
  step(1);
  EXPECT_EQ(tl->getCurrentFrame(), 20);
  EXPECT_TRUE(tl->isLooping());
  EXPECT_EQ(lastFrames, 1);
}

TEST_F(TimelineTest, StopAllActionsOfTheNodeStopsTheTimeline) {
  tl->play("walk", false);
  step(2);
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
  EXPECT_EQ(tl->getAnimationInfo("fly").endIndex, 0);
  tl->play("fly", true);  // unknown: nothing changes
  EXPECT_FALSE(tl->isPlaying());
}

TEST_F(TimelineTest, EachCreateTimelineIsAFreshInstance) {
  RefPtr<Timeline> again = StudioLoader::createTimeline("Walker.csb");
  EXPECT_NE(again.get(), tl.get());
  tl->play("jump", false);
  EXPECT_EQ(again->getCurrentFrame(), 0);
  EXPECT_FALSE(again->isPlaying());
}

TEST_F(TimelineTest, LastFrameCallbackMayRemoveItsNode) {
  Node* raw = root.get();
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
    const float want = (k >= 5 ? 200 : 0) + 10.f * k + 10;
    EXPECT_FLOAT_EQ(arm->getWorldPosition().x, want) << "frame " << k;
    EXPECT_NEAR(arm->convertToNodeSpaceAR(Vec2(want, 0)).x, 0, 1e-3) << "frame " << k;
  }
  EXPECT_FLOAT_EQ(seenInEvent, 260);
}

// --- binding to other trees ---

TEST_F(StudioTest, TimelineFromOneFileRunsOnTheTreeOfAnother) {
  Node* other = add("OtherWalker.csb");
  RefPtr<Timeline> tl = StudioLoader::createTimeline("Walker.csb");
  other->runAction(tl.get());
  tl->play("walk", false);
  step(10);
  EXPECT_FLOAT_EQ(other->getChildByPath("body")->getPositionX(), 100.f);
  EXPECT_FLOAT_EQ(other->getChildByPath("body/arm")->getRotation(), 90.f);
}

TEST_F(StudioTest, TimelineOnlyFileRunsOnAChildNodeOfAnotherFile) {
  Node* walker = add("Walker.csb");
  Node* body = walker->getChildByName("body");
  RefPtr<Timeline> tl = StudioLoader::createTimeline("ArmWave.csb");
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
  EXPECT_EQ(twins->getChildren()[0]->getOpacity(), 255);
  EXPECT_EQ(twins->getChildren()[1]->getOpacity(), 55);
}

TEST_F(StudioTest, TimelineRunOnANodeBeforeItEntersStartsWhenItEnters) {
  RefPtr<Node> walker = StudioLoader::createNode("Walker.csb");
  RefPtr<Timeline> tl = StudioLoader::createTimeline("Walker.csb");
  walker->runAction(tl.get());
  tl->play("walk", false);
  step(3);
  EXPECT_EQ(tl->getCurrentFrame(), 0);
  scene->addChild(walker.get());
  step(3);
  EXPECT_EQ(tl->getCurrentFrame(), 3);
}

}  // namespace

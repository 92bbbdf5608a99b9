// Finished effects go back to the manager's free lists and are shown again
// without a new tree; pooled and showing effects survive the manager's
// children going, the manager going and the scene being replaced.
#include "common/EffectsManager.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Scene.h"
#include "swords_fixture.h"

namespace {

class EffectsPool : public SwordsTest {
 protected:
  EffectShow* showHit(eng::Vec2 at, float rotation = 0) {
    effects()->creatEffectsAction(e_hitEnemy1, at, rotation, 1.2f, "");
    return dynamic_cast<EffectShow*>(effects()->getChildren().back());
  }
  static EffectsManager* effects() { return EffectsManager::getInstance(); }
  static constexpr int kSlot = int(e_hitEnemy1);
};

TEST_F(EffectsPool, AFinishedEffectIsShownAgainFromItsFirstFrame) {
  EffectShow* first = showHit({100, 100}, 30);
  ASSERT_NE(first, nullptr);
  eng::Node* picture = first->getChildren().front();
  step();
  EXPECT_TRUE(first->isShowing()) << "not over at once";
  EXPECT_EQ(first->getParent(), effects());
  stepUntil([&] { return !first->isShowing(); });
  ASSERT_FALSE(first->isShowing());
  EXPECT_EQ(first->getParent(), nullptr) << "out of the manager when over";
  EXPECT_EQ(effects()->freeCount(kSlot), 1u);

  EffectShow* again = showHit({200, 50}, 90);
  EXPECT_EQ(again, first) << "the finished effect is shown again";
  EXPECT_EQ(effects()->freeCount(kSlot), 0u);
  EXPECT_EQ(again->getChildren().front(), picture) << "the same tree";
  EXPECT_TRUE(picture->isVisible());
  EXPECT_EQ(picture->getPosition(), eng::Vec2(200, 50));
  EXPECT_FLOAT_EQ(picture->getRotation(), 90);
  EXPECT_FLOAT_EQ(picture->getScale(), 1.2f);
  // It plays through again and comes back once.
  const int frames = stepUntil([&] { return !again->isShowing(); });
  EXPECT_GT(frames, 1);
  EXPECT_LT(frames, 1200);
  EXPECT_EQ(effects()->freeCount(kSlot), 1u);
}

TEST_F(EffectsPool, TwoAtOnceAreTwoEffects) {
  EffectShow* a = showHit({100, 100});
  EffectShow* b = showHit({300, 100});
  EXPECT_NE(a, b);
  stepUntil([&] { return !a->isShowing() && !b->isShowing(); });
  EXPECT_EQ(effects()->freeCount(kSlot), 2u);
  EXPECT_EQ(effects()->getChildrenCount(), 0u);
}

TEST_F(EffectsPool, PreloadFillsEveryFileOnce) {
  effects()->preloadEffects(1);
  for (int slot = 0; slot < EffectShow::kSlots; ++slot) EXPECT_EQ(effects()->freeCount(slot), 1u) << slot;
  effects()->preloadEffects(1);
  EXPECT_EQ(effects()->freeCount(0), 1u) << "a second preload adds nothing";
  EffectShow* shown = showHit({10, 10});
  EXPECT_EQ(effects()->freeCount(kSlot), 0u);
  EXPECT_TRUE(shown->isShowing());
}

// Without a count the opening frames build as many of each as a battle shows at once.
TEST_F(EffectsPool, PreloadOverFramesBuildsWhatABattleShowsAtOnce) {
  effects()->preloadEffectsOverFrames();
  int total = 0;
  for (int slot = 0; slot < EffectShow::kSlots; ++slot) total += EffectShow::shownAtOnce(slot);
  step(total + 2);
  for (int slot = 0; slot < EffectShow::kSlots; ++slot) {
    EXPECT_GE(EffectShow::shownAtOnce(slot), 1) << slot;
    EXPECT_EQ(effects()->freeCount(slot), size_t(EffectShow::shownAtOnce(slot))) << slot;
  }
  EXPECT_GT(EffectShow::shownAtOnce(kSlot), 1) << "the swords' hits come several at once";
}

TEST_F(EffectsPool, PreloadOverFramesBuildsOneAFrame) {
  effects()->preloadEffectsOverFrames(1);
  EXPECT_EQ(effects()->freeCount(0), 0u) << "nothing built before the next frame";
  step(3);
  int built = 0;
  for (int slot = 0; slot < EffectShow::kSlots; ++slot) built += int(effects()->freeCount(slot));
  EXPECT_EQ(built, 3);
  step(EffectShow::kSlots + 2);
  for (int slot = 0; slot < EffectShow::kSlots; ++slot) EXPECT_EQ(effects()->freeCount(slot), 1u) << slot;
}

// Each way the effects can lose their place while some are showing and some
// wait in the free lists; stepping on afterwards must not touch freed nodes
// (the sanitizer build catches that).
TEST_F(EffectsPool, ShowingAndPooledEffectsSurviveWhatRemovesThem) {
  enum class Cut { kChildrenGo, kManagerLeaves, kSceneReplaced, kRemovedInsideItsLastFrame };
  for (Cut cut : {Cut::kChildrenGo, Cut::kManagerLeaves, Cut::kSceneReplaced, Cut::kRemovedInsideItsLastFrame}) {
    SCOPED_TRACE(int(cut));
    TearDown();
    SetUp();
    effects()->preloadEffects(1);
    EffectShow* done = showHit({50, 50});
    stepUntil([&] { return !done->isShowing(); });
    EffectShow* showing = showHit({60, 60});
    showHit({70, 70});
    step(2);
    switch (cut) {
      case Cut::kChildrenGo:
        effects()->removeAllChildren();
        step(120);
        showHit({80, 80});
        step(120);
        break;
      case Cut::kManagerLeaves:
        effects()->removeFromParent();  // the last reference: the manager goes with its pool
        step(120);
        break;
      case Cut::kSceneReplaced:
        eng::Director::instance().replaceScene(eng::Scene::create());
        step(120);
        break;
      case Cut::kRemovedInsideItsLastFrame: {
        // The finished effect goes back to the pool; then the manager's
        // children go from inside a later effect's own frame.
        eng::Node* picture = showing->getChildren().front();
        picture->runAction(eng::CallFunc::create([] { EffectsManager::getInstance()->removeAllChildren(); }));
        step(120);
        break;
      }
    }
  }
}

}  // namespace

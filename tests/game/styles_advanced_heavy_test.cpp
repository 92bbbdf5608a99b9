// The advanced heavy sword: the light column at the tap's x, a blade out of
// every platform tile of that column, blades that never wear out, and the
// end of the attack 2.4 s after the tap whatever rose.
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/AdvancedHeavySword.h"
#include "swords/AdvancedHeavySwordManager.h"
#include "styles_fixture.h"

namespace {

using eng::Vec2;
using stylestest::columnX;
using stylestest::StylesTest;

// Drives the style through the dispatcher, as the game would, and reads the result from its
// manager. That manager is fetched after the base SetUp(), which creates the dispatcher.
class AdvancedHeavy : public StylesTest {
 protected:
  void SetUp() override {
    StylesTest::SetUp();
    ah = swords->getAdvancedHeavySwordManager();
  }
  // A tap at (x, 500): the launch vector runs from the hero to the tap.
  void tap(float x) {
    // The start point is arbitrary: start plus vector gives the tap back. For column 10 the tap is
    // (336, 500) and the vector (136, 380).
    const Vec2 start(200, 120);
    swords->shootSword(start, Vec2(x, 500) - start, e_normalProperty, e_lightHeavy);
  }
  // Length in frames of the "light" animation, read from the same timeline the manager plays, so
  // the waits below follow the asset if its length changes.
  int columnLight() const {
    const eng::AnimationInfo a = eng::RefPtr<eng::Timeline>(eng::StudioLoader::createTimeline(
                                                                AdvancedHeavySwordManager::kLightColumn))
                                     ->getAnimationInfo("light");
    return a.endIndex - a.startIndex;
  }
  AdvancedHeavySwordManager* ah = nullptr;
};

TEST_F(AdvancedHeavy, ABladeRisesOutOfEveryPlatformTileOfTheColumn) {
  // Only tiles with a free top count. Column 20 is solid in rows 21 and 22 but gets one blade,
  // column 10 adds the platform in row 12 for two, and the gap column gets none.
  const struct {
    int column;
    size_t blades;
  } cases[] = {{10, 2}, {20, 1}, {stylestest::kGapColumn, 0}};
  for (const auto& c : cases) {
    // The counter runs on through the whole test, so each case starts it again from zero.
    roundsOver = 0;
    tap(columnX(c.column));
    ASSERT_NE(ah->getPreAni(), nullptr);
    // Only x follows the tap: the column stands at y 360 although the tap was at 500.
    EXPECT_EQ(ah->getPreAni()->getPosition(), Vec2(columnX(c.column), 360)) << "the column comes down at the tap";
    EXPECT_TRUE(ah->getSwords().empty()) << "nothing rises before the column has shone";
    step(columnLight() + 2);
    EXPECT_EQ(ah->getSwords().size(), c.blades) << "column " << c.column;
    for (const auto& b : ah->getSwords()) {
      EXPECT_EQ(b->getName(), "AdvancedHeavySword");
      EXPECT_NEAR(b->getSpritePosition().x, columnX(c.column), 0.5f);
      EXPECT_EQ(b->getSwordPhysicsBody()->getVelocityLimit(), 0) << "a blade stands still";
    }
    EXPECT_EQ(roundsOver, 0);
    // The limit of 300 frames is 5 s, well beyond the 2.4 s the attack lasts, so a missing end
    // fails the check below instead of hanging the test.
    stepUntil([&] { return roundsOver > 0; }, 300);
    EXPECT_EQ(roundsOver, 1) << "column " << c.column << ": the attack ends once, even without blades";
    EXPECT_TRUE(ah->getSwords().empty());
  }
}

TEST_F(AdvancedHeavy, TheAttackEndsTwoPointFourSecondsAfterTheTap) {
  tap(columnX(10));
  // The count of steps taken since the tap. At 60 frames a second 2.4 s make 144, with one frame
  // of tolerance.
  const int n = stepUntil([&] { return roundsOver > 0; }, 300);
  EXPECT_NEAR(n, frames(AdvancedHeavySwordManager::kRoundTime), 1);
  EXPECT_LT(columnLight(), frames(AdvancedHeavySwordManager::kRoundTime)) << "blades must rise before the end";
}

// Rows count from the top while y grows upwards, so the top edge of row 21 is (23 - 21) x 32 = 64,
// and the blade's centre stands 40 above it.
TEST_F(AdvancedHeavy, BladesStandOnTheTileTopAndNeverWearOut) {
  tap(columnX(20));
  step(columnLight() + 2);
  ASSERT_EQ(ah->getSwords().size(), 1u);
  SwordBase* blade = ah->getSwords().begin()->get();
  // Ground row 21 of 23: its top edge is at y 64.
  EXPECT_NEAR(blade->getSpritePosition().y, 64 + 40, 0.5f);
  // Must be set before the hits, as the shake needs a node to act on. It is cleared again at the
  // end so that the manager keeps no pointer to this test's root.
  GlobalOperationsManager::getInstance()->setScreenCoordinateNode(root);  // what shakes
  for (int i = 0; i < 10; ++i) swords->dealCollisionEventHappen(blade, e_objEnemy, "");
  swords->dealCollisionEventHappen(blade, e_objObstacle, "");
  EXPECT_TRUE(blade->getAlive());
  EXPECT_EQ(blade->getLifeTime(), 100);
  EXPECT_TRUE(GlobalOperationsManager::getInstance()->getIsScreenShaking()) << "an enemy hit shakes the screen";
  EXPECT_EQ(swords->driveSword({500, 500}, {0, 0}), nullptr) << "no steering";
  // (-1, -1) is the answer for "no major sword", as this style has no blade to follow.
  EXPECT_EQ(swords->getCurMajorPosition(), Vec2(-1, -1));
  GlobalOperationsManager::getInstance()->setScreenCoordinateNode(nullptr);
}

TEST_F(AdvancedHeavy, TheLevelsEndTakesTheBladesWithoutEndingTheAttack) {
  tap(columnX(10));
  // Two frames are too few for the column to finish, so no blade has risen when the level ends.
  // The 180 frames after it pass both the column's end and the 2.4 s mark, where a surviving timer
  // would show.
  step(2);
  swords->levelOver();
  step(frames(3));
  EXPECT_TRUE(ah->getSwords().empty()) << "the column's end raises nothing after the level";
  EXPECT_EQ(roundsOver, 0);
}

}  // namespace

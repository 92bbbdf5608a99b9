// The sword dispatcher: the style chosen at a launch takes steering and
// collisions; without a style every call does nothing.
#include "swords/SwordsManager.h"
#include "swords_fixture.h"

namespace {

using eng::Vec2;

// Tests SwordsManager as a switch: shootSword picks the manager of the chosen style and makes it
// current, and steering, collision lookup and position queries then go to that one. With no
// current style those calls return null or (-1, -1) and change nothing. The roundsOver counter
// shows when an attack is reported as finished, which a launch without a style also does but
// levelOver does not.
class Dispatcher : public SwordsTest {
 protected:
  void SetUp() override {
    SwordsTest::SetUp();
    swords = SwordsManager::create();
    root->addChild(swords, 49);
  }
  SwordsManager* swords = nullptr;
};

TEST_F(Dispatcher, BeforeTheFirstLaunchNothingFlies) {
  EXPECT_EQ(swords->getCurSubSwordManager(), nullptr);
  EXPECT_EQ(swords->searchCollisionSword(nullptr), nullptr);
  EXPECT_EQ(swords->getCurMajorPosition(), Vec2(-1, -1));
  EXPECT_EQ(swords->driveSword({500, 500}, {0, 0}), nullptr);
}

TEST_F(Dispatcher, TheLaunchedStyleTakesSteeringAndCollisions) {
  swords->shootSword({300, 360}, {300, 0}, e_normalProperty, e_swords);
  LightSwordManager* light = swords->getLightSwordManager();
  ASSERT_EQ(swords->getCurSubSwordManager(), light);
  SwordBase* s = light->getMajorSword();
  EXPECT_EQ(swords->searchCollisionSword(s->getSwordPhysicsBody()), s);
  EXPECT_EQ(swords->getCurMajorPosition(), s->getPosition());
  // driveSword returns the manager that took the steering, so a caller can tell whether anything
  // was there to steer.
  EXPECT_EQ(swords->driveSword({500, 500}, {0, 0}), light);
  // The boundary kills the one sword in flight, and with none left the round ends, exactly once.
  swords->dealCollisionEventHappen(s, e_objBoundary, "");
  EXPECT_FALSE(s->getAlive());
  EXPECT_EQ(roundsOver, 1);
}

TEST_F(Dispatcher, NoStyleLeavesEveryCallDoingNothing) {
  swords->shootSword({300, 360}, {300, 0}, e_normalProperty, e_swords);
  SwordBase* s = swords->getLightSwordManager()->getMajorSword();
  // 6 lies just past the last style and means none. The sword already launched is not cleared by
  // this: it stays alive, and the collision below no longer reaches it.
  swords->resetSubSwordManager(6);
  EXPECT_EQ(swords->getCurSubSwordManager(), nullptr);
  EXPECT_EQ(swords->searchCollisionSword(s->getSwordPhysicsBody()), nullptr);
  EXPECT_EQ(swords->driveSword({500, 500}, {0, 0}), nullptr);
  EXPECT_EQ(swords->getCurMajorPosition(), Vec2(-1, -1));
  swords->dealCollisionEventHappen(s, e_objBoundary, "");
  EXPECT_TRUE(s->getAlive());
  swords->resetSubSwordManager(9);  // not a style: no change
  EXPECT_EQ(swords->getCurSubSwordManager(), nullptr);
}

TEST_F(Dispatcher, EachStyleLaunchesItsOwnManager) {
  for (int kind = e_swords; kind <= e_godHeavy; ++kind) {
    SubSwordManagerBase* own = swords->getSubSwordManager(kind);
    ASSERT_NE(own, nullptr) << "style " << kind;
    swords->shootSword({300, 360}, {300, 0}, e_normalProperty, SwordsKind(kind));
    EXPECT_EQ(swords->getCurSubSwordManager(), own) << "style " << kind;
    // Every flying style has its sword out at once; the advanced heavy's
    // blades rise only when its light column has shone.
    EXPECT_EQ(own->getSwords().empty(), kind == e_lightHeavy) << "style " << kind;
    // A launch must not leave swords with another style. This holds across the loop because
    // levelOver clears the style just tested before the next one starts.
    for (int other = e_swords; other <= e_godHeavy; ++other)
      if (other != kind) EXPECT_TRUE(swords->getSubSwordManager(other)->getSwords().empty()) << kind << " / " << other;
    swords->levelOver();
  }
  EXPECT_EQ(swords->getSubSwordManager(6), nullptr);
  // Clearing the swords at a level's end is not a finished attack, so the counter stays at zero
  // after all the launches.
  EXPECT_EQ(roundsOver, 0);
}

TEST_F(Dispatcher, ALaunchWithoutAStyleEndsTheAttackAtOnce) {
  swords->shootSword({300, 360}, {300, 0}, e_normalProperty, SwordsKind(6));
  EXPECT_EQ(swords->getCurSubSwordManager(), nullptr);
  // No sword will ever die to end this round, so the launch has to report the end itself.
  EXPECT_EQ(roundsOver, 1);
}

TEST_F(Dispatcher, TheLevelsEndClearsEveryStyle) {
  swords->shootSword({300, 360}, {300, 0}, e_normalProperty, e_swords);
  step(frames(0.8f) + 1);
  // Makes sure that more than the first sword is out, so the clearing has followers to remove as
  // well.
  ASSERT_EQ(swords->getLightSwordManager()->getSwords().size(), 5u);
  swords->levelOver();
  EXPECT_TRUE(swords->getLightSwordManager()->getSwords().empty());
  // The set is empty at once, but the nodes of dead swords leave a moment later, so the children
  // are counted after this wait.
  step(frames(0.2f));
  EXPECT_EQ(swords->getLightSwordManager()->getChildrenCount(), 1u) << "only the effect layer is left";
  EXPECT_EQ(roundsOver, 0);
}

}  // namespace

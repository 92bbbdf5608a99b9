// The advanced light swords: the leader that passes through everything, the
// turret volley at the finger, the final throw, the aim arrow, and the one
// "heroRoundComp" of a launch.
#include "engine/graphics/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "swords/AdvancedLightSword.h"
#include "swords/AdvancedLightSwordManager.h"
#include "swords/SwordConfig.h"
#include "styles_fixture.h"

namespace {

using eng::Vec2;
using stylestest::StylesTest;

// Covers the style's whole sequence: a leader is launched, a drag halts it and starts the volley,
// and the end of firing leads to the throw. heroRoundComp may come from the throw or from the loss
// of the leader, but only once.
class AdvancedLight : public StylesTest {
 protected:
  void SetUp() override {
    StylesTest::SetUp();
    al = swords->getAdvancedLightSwordManager();
  }
  // Ten frames pass before the leader is handed out, so it is already in flight. The cast gives
  // null if the major sword is missing or of another type.
  AdvancedLightSword* launch() {
    swords->shootSword({200, 200}, {300, 100}, e_normalProperty, e_lightSwords);
    step(10);
    return dynamic_cast<AdvancedLightSword*>(al->getMajorSword());
  }
  // Counts the shots still in the set, leaving out the leader while there is one: leader and one
  // shot make 2 - 1 = 1. It drops when a shot dies, unlike getFiredCount(), which the volley
  // checks use.
  size_t fired() const { return al->getSwords().size() - (al->getMajorSword() ? 1 : 0); }
  AdvancedLightSwordManager* al = nullptr;
};

TEST_F(AdvancedLight, TheLeaderFliesThroughWallsAtAQuarterOfTheThrowSpeed) {
  AdvancedLightSword* l = launch();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->getName(), "AdvancedLightSword");
  EXPECT_EQ(l->getATK(), 75);
  EXPECT_FLOAT_EQ(l->getSpeedLimit(), 250);
  // Leader and shots share one picture with two parts: the leader shows lightSword, a fired sword
  // shows shotSword.
  EXPECT_FALSE(l->getSprite()->getChildByPath("body/shotSword")->isVisible());
  EXPECT_TRUE(l->getSprite()->getChildByPath("body/lightSword")->isVisible());
  EXPECT_EQ(al->getShootState(), AdvancedLightSwordManager::e_launched);
  // Before its throw walls, doors and enemies cost it nothing.
  for (CollisionObjectKind k : {e_objObstacle, e_objStoneDoor, e_objEnemy, e_objRangedWeapon, e_objLaser})
    swords->dealCollisionEventHappen(l, k, "");
  EXPECT_TRUE(l->getAlive());
  EXPECT_EQ(l->getLifeTime(), 1);
  EXPECT_EQ(roundsOver, 0);
  // The world border ends it, and the round with it.
  swords->dealCollisionEventHappen(l, e_objBoundary, "");
  EXPECT_FALSE(l->getAlive());
  EXPECT_EQ(roundsOver, 1);
  // With the leader gone there is no major position left, which reads as (-1, -1).
  EXPECT_EQ(swords->getCurMajorPosition(), Vec2(-1, -1));
}

// Follows one drag from the halt to the throw on a single clock that starts at driveSword(). The
// times checked lie just beside each event, so a changed interval shows at the nearest check.
TEST_F(AdvancedLight, ADragHaltsTheLeaderWhichFiresEveryThirdOfASecondThenIsThrown) {
  AdvancedLightSword* l = launch();
  ASSERT_NE(l, nullptr);
  const Vec2 finger(900, 500);
  EXPECT_EQ(swords->driveSword(finger, {0, 0}), nullptr) << "no steering line for this style";
  EXPECT_TRUE(al->isShooting());
  // No step has run since the drag, so the first shot leaves inside driveSword() itself.
  EXPECT_EQ(fired(), 1u) << "one at once";
  EXPECT_TRUE(al->getAimArrow()->isVisible());
  EXPECT_TRUE(al->getAimPoint()->isVisible());
  step(2);
  EXPECT_NEAR(l->getVelocity().length(), 50, 5) << "the leader drifts on at 50";
  EXPECT_EQ(al->getAimPoint()->getPosition(), finger);

  // Volleys at 0.3, 0.6 and 0.9 s; none at the end of firing (1.2 s).
  const struct {
    float at;
    size_t fired;
  } volley[] = {{0.25f, 1}, {0.35f, 2}, {0.65f, 3}, {0.95f, 4}, {1.45f, 4}};
  // Starts at the two frames already stepped. The first wait is therefore 0.25 - 0.033 s, or 13
  // frames, which brings the total to 15 frames, exactly 0.25 s.
  float t = 2 / 60.f;
  for (const auto& v : volley) {
    step(frames(v.at - t));
    t = v.at;
    EXPECT_EQ(al->getFiredCount(), int(v.fired)) << "at " << v.at << " s";
  }
  EXPECT_FALSE(al->getAimArrow()->isVisible()) << "hidden at the end of firing";
  EXPECT_EQ(roundsOver, 0) << "the throw comes 0.3 s after the end of firing";
  // The throw is due at 1.2 + 0.3 = 1.5 s, between the last check at 1.45 s and this one at 1.55
  // s.
  step(frames(1.55f - t));
  EXPECT_EQ(roundsOver, 1);
  EXPECT_TRUE(al->isFinalShot());
  EXPECT_FLOAT_EQ(l->getSpeedLimit(), AdvancedLightSword::s_maxSpeed);
  EXPECT_EQ(swords->getCurMajorPosition(), Vec2(-1, -1));
  step(30);
  EXPECT_GT(l->getVelocity().length(), 400) << "thrown hard at the aimed point";
  // The heading is taken from where the sword is now, not from where it was thrown. A dot product
  // above 0.9 allows about 25 degrees of error.
  const Vec2 heading = (finger - l->getPosition()).getNormalized();
  EXPECT_GT(l->getVelocity().getNormalized().dot(heading), 0.9f);

  // Now it is hurt like any sword, and its loss ends nothing more.
  swords->dealCollisionEventHappen(l, e_objObstacle, "");
  EXPECT_FALSE(l->getAlive());
  EXPECT_EQ(roundsOver, 1) << "\"heroRoundComp\" once per launch";
}

// The second drag comes at 0.2 s and the last check at 0.35 s. The volley due at 0.3 s has then
// fired, but had the timer been restarted the next one would not come before 0.5 s.
TEST_F(AdvancedLight, DraggingAgainWhileFiringOnlyReAims) {
  AdvancedLightSword* l = launch();
  swords->driveSword({900, 500}, {0, 0});
  step(frames(0.2f));
  swords->driveSword({900, 100}, {0, 0});
  EXPECT_EQ(al->getFiredCount(), 1) << "the volley is not restarted";
  EXPECT_EQ(l->getSwordDestPos(), Vec2(900, 100));
  step(frames(0.15f));
  EXPECT_EQ(al->getFiredCount(), 2);
}

TEST_F(AdvancedLight, FiredSwordsDieAtTheirFirstHitWithoutEndingTheRound) {
  launch();
  swords->driveSword({900, 500}, {0, 0});
  ASSERT_EQ(fired(), 1u);
  SwordBase* shot = nullptr;
  // The set holds the leader and one shot, so the one that is not the major sword is the shot.
  for (const auto& s : al->getSwords())
    if (s.get() != al->getMajorSword()) shot = s.get();
  EXPECT_TRUE(shot->getSprite()->getChildByPath("body/shotSword")->isVisible());
  EXPECT_FALSE(shot->getSprite()->getChildByPath("body/lightSword")->isVisible());
  // The same obstacle hit costs the leader nothing before its throw.
  swords->dealCollisionEventHappen(shot, e_objObstacle, "");
  EXPECT_FALSE(shot->getAlive());
  EXPECT_EQ(fired(), 0u);
  EXPECT_EQ(roundsOver, 0);
  // A wall leaves an advanced light substitute, without the leader's glow.
  ASSERT_EQ(SwordsSubstitutesManager::getInstance()->getChildrenCount(), 1u);
  // front() is the right one because the count was just checked to be exactly 1.
  auto* sub = dynamic_cast<SwordsSubstitutes*>(SwordsSubstitutesManager::getInstance()->getChildren().front());
  EXPECT_FALSE(sub->getSubstituteNode()->getChildByPath("body/lightSword")->isVisible());
}

// d = s / limit x 8 along the velocity, for each style's picture and limit.
TEST_F(AdvancedLight, ASubstituteSlidesByItsOwnStylesSpeedLimit) {
  // At speed 175 the slides are 175 / 200 x 8 = 7, 175 / 180 x 8 = 7.78 and 175 / 350 x 8 = 4, so
  // the pictures end at y 307, 307.78 and 304. The differences are far above the 0.01 tolerance,
  // so a wrong limit is noticed.
  const struct {
    SwordsKind kind;
    float limit;
  } cases[] = {{e_swords, 200}, {e_heavy, 180}, {e_lightSwords, 350}};
  SwordsSubstitutesManager* substitutes = SwordsSubstitutesManager::getInstance();
  for (const auto& c : cases) {
    // Removes the substitute of the pass before, so that the count is 1 and index 0 is the new
    // one.
    substitutes->levelOver();
    substitutes->creatSwordsSubstitutes(c.kind, {500, 300}, {0, 175}, -90, 0.5f, "");
    ASSERT_EQ(substitutes->getChildrenCount(), 1u);
    eng::Node* picture = static_cast<SwordsSubstitutes*>(substitutes->getChildren()[0])->getSubstituteNode();
    step(frames(0.3f));
    EXPECT_NEAR(picture->getPosition().y, 300 + 175 / c.limit * 8, 1e-2) << "kind " << c.kind;
    // The velocity has no x part, so the slide must not move the picture sideways.
    EXPECT_FLOAT_EQ(picture->getPosition().x, 500);
  }
}

TEST_F(AdvancedLight, TheLevelsEndStopsTheVolleyAndTheThrow) {
  launch();
  swords->driveSword({900, 500}, {0, 0});
  swords->levelOver();
  // Two seconds pass the volleys, the end of firing at 1.2 s and the throw at 1.5 s, so a timer
  // that outlived the level would have fired by now.
  step(frames(2.0f));
  EXPECT_EQ(roundsOver, 0);
  EXPECT_TRUE(al->getSwords().empty());
  EXPECT_FALSE(al->getAimArrow()->isVisible());
}

}  // namespace

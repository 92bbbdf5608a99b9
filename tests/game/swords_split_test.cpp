// The light swords: the split into five, losses, the countdown to the next
// split, the hand-over of the lead, hit effects and the end of the attack.
#include <map>

#include "engine/graphics/MotionStreak.h"
#include "engine/physics/PhysicsBody.h"
#include "swords_fixture.h"

namespace {

using eng::Vec2;

// Drives a LightSwordManager through its calls, stepping frames in between, and checks the swords,
// the leader, the countdown and the posts. The cycle runs from one leader, through a split 0.8 s
// later into five, to losses that start a countdown, whose end leaves a new split pending. Many
// tests begin with launchAndSplit and then take swords away. byDelay finds a sword by its drive
// delay, which is 0 for the leader. roundsOver tells the end of an attack from a loss the swords
// survive.
class LightSwords : public SwordsTest {
 protected:
  // Swords with equal delays would overwrite each other, so five entries also prove five different
  // delays. The pointers own nothing and hold just until a sword is lost.
  std::map<int, SwordBase*> byDelay() const {
    std::map<int, SwordBase*> m;
    for (const auto& s : manager->getSwords()) m[s->getDriveDelay()] = s.get();
    return m;
  }
};

TEST_F(LightSwords, OneLeaderSplitsIntoFiveAfterPointEightSeconds) {
  manager->shootSword({300, 360}, {400, 0}, e_fireProperty);
  ASSERT_EQ(manager->getSwords().size(), 1u);
  EXPECT_EQ(manager->getMajorSword()->getSwordPropertyKind(), e_fireProperty);
  EXPECT_EQ(manager->getMajorSword()->getATK(), 50);
  // frames(0.8f) is 48, so 47 frames pass with one sword and the split must fall within the next
  // two.
  step(frames(0.8f) - 1);
  EXPECT_EQ(manager->getSwords().size(), 1u);
  step(2);
  ASSERT_EQ(manager->getSwords().size(), 5u);
  // Sub-swords answer 5, 10, 15, 20 frames late and weave more and more.
  const struct {
    int delay;
    // Half-open range for the length of getDiscVec(), from 20 + delay up to 40 + delay: delay 15
    // gives 35 to 55.
    float lo, hi;
  } subs[] = {{5, 25, 45}, {10, 30, 50}, {15, 35, 55}, {20, 40, 60}};
  auto swords = byDelay();
  EXPECT_EQ(swords[0], manager->getMajorSword());
  for (const auto& sub : subs) {
    SwordBase* s = swords[sub.delay];
    ASSERT_NE(s, nullptr) << sub.delay;
    const float radius = s->getDiscVec().length();
    EXPECT_GE(radius, sub.lo - 1e-3f);
    EXPECT_LT(radius, sub.hi);
    EXPECT_EQ(s->getSwordPropertyKind(), e_normalProperty) << "sub-swords carry no enchantment";
    EXPECT_EQ(s->getATK(), 50);
  }
  EXPECT_EQ(roundsOver, 0);
}

TEST_F(LightSwords, ALeaderAtRestSendsItsSubSwordsStraightUpAndDown) {
  manager->shootSword({300, 360}, {400, 0}, e_normalProperty);
  manager->swordDivideStart();  // at once: the leader has not moved yet
  auto swords = byDelay();
  ASSERT_EQ(swords.size(), 5u);
  for (int delay : {5, 10, 15, 20}) {
    const Vec2 v = swords[delay]->getSwordPhysicsBody()->getVelocity();
    EXPECT_NEAR(v.x, 0, 1e-3) << delay;
    EXPECT_NEAR(v.length(), 200, 1e-2) << "the speed limit caps " << delay;
    EXPECT_EQ(v.y > 0, delay % 10 == 5) << "alternately left (up) and right (down) of the flight";
  }
}

TEST_F(LightSwords, SubSwordsLeaveToBothSidesOfTheFlight) {
  launchAndSplit();
  manager->swordDivideStart();  // a second split while flying right
  const Vec2 flight = manager->getMajorSword()->getVelocity();
  ASSERT_GT(flight.x, 0);
  auto swords = byDelay();
  for (int delay : {5, 10, 15, 20}) {
    const Vec2 v = swords[delay]->getSwordPhysicsBody()->getVelocity();
    // Judged against the leader's actual direction, so it also holds for a flight that isn't
    // level. Flight (100, 0) and v (0, 50) give 5000, which is to the left.
    const float side = flight.cross(v);  // > 0: to the left of the flight
    EXPECT_EQ(side > 0, delay % 10 == 5) << delay;
  }
}

TEST_F(LightSwords, LossesStartAndShortenTheCountdown) {
  launchAndSplit();
  EXPECT_FALSE(manager->isDivideCountDown());
  loseSubSword();
  EXPECT_TRUE(manager->isDivideCountDown());
  EXPECT_FLOAT_EQ(manager->getDivideCountDown(), 2.8f);
  // No frame is stepped here, so the drop comes from the losses alone: 2.8 less three times 0.7
  // leaves 0.7.
  for (int i = 0; i < 3; ++i) loseSubSword();
  EXPECT_NEAR(manager->getDivideCountDown(), 0.7f, 1e-5);
  EXPECT_EQ(manager->getSwords().size(), 1u);
  EXPECT_EQ(roundsOver, 0);
}

TEST_F(LightSwords, ASwordIsLostOnlyOnce) {
  launchAndSplit();
  loseSubSword();
  loseSubSword();
  SwordBase* gone = nullptr;
  for (const auto& s : manager->getSwords())
    if (s.get() != manager->getMajorSword()) gone = s.get();
  // Keeps the sword alive past its first removal, so that the second call gets a valid pointer.
  eng::RefPtr<SwordBase> keep(gone);
  manager->removeSword(gone);
  // Three losses leave 2.8 - 2 * 0.7 = 1.4; counting the same sword twice would make it 0.7.
  const float left = manager->getDivideCountDown();
  manager->removeSword(gone);
  EXPECT_FLOAT_EQ(manager->getDivideCountDown(), left);
}

TEST_F(LightSwords, TheCountdownEndsInANewSplitOfFive) {
  launchAndSplit();
  loseSubSword();
  loseSubSword();
  // Two losses leave 2.1 s, or 126 frames. The split doesn't come at zero: it is then pending for
  // another 0.8 s, and the three survivors remain meanwhile.
  step(frames(2.1f) + 1);
  EXPECT_FALSE(manager->isDivideCountDown());
  EXPECT_TRUE(manager->isDividePending());
  EXPECT_EQ(manager->getSwords().size(), 3u);
  step(frames(0.8f) + 1);
  EXPECT_FALSE(manager->isDividePending());
  EXPECT_EQ(manager->getSwords().size(), 5u);
}

TEST_F(LightSwords, TheTailsShowTheCountdown) {
  launchAndSplit();
  loseSubSword();
  step(frames(1.4f));
  const float left = manager->getDivideCountDown();
  // Share of the countdown already gone, taken from the manager's own value. With about 1.4 s left
  // it is about 0.5, so the leader's tail has widened from 9 to about 13.5 while the others' have
  // shrunk to about 4.5.
  const float p = (2.8f - left) / 2.8f;
  auto* major = static_cast<NormalLightSword*>(manager->getMajorSword());
  EXPECT_NEAR(major->getTail()->getStroke(), 9 + 9 * p, 1e-3);
  EXPECT_EQ(major->getTail()->getColor(), eng::Color3B(uint8_t(152 - 70 * p), uint8_t(245 - 93 * p), 255));
  for (const auto& s : manager->getSwords()) {
    if (s.get() == major) continue;
    EXPECT_NEAR(static_cast<NormalLightSword*>(s.get())->getTail()->getStroke(), left / 2.8f * 9, 1e-3);
  }
}

TEST_F(LightSwords, LosingTheLeaderHandsTheLeadToTheNearestSword) {
  manager->shootSword({300, 360}, {400, 0}, e_iceProperty);
  step(frames(0.8f) + 10);
  SwordBase* lost = manager->getMajorSword();
  SwordBase* nearest = nullptr;
  float best = 1e9f;
  for (const auto& s : manager->getSwords()) {
    if (s.get() == lost) continue;
    const float d = (s->getSpritePosition() - lost->getSpritePosition()).lengthSquared();
    if (d < best) best = d, nearest = s.get();
  }
  manager->dealCollisionEventHappen(lost, e_objEnemy, "");
  ASSERT_EQ(manager->getMajorSword(), nearest);
  EXPECT_EQ(nearest->getDriveDelay(), 0) << "the new leader answers at once";
  EXPECT_TRUE(manager->isDivideCountDown());
  EXPECT_EQ(nearest->getSwordPropertyKind(), e_normalProperty);
  step(frames(0.5f) + 1);
  EXPECT_EQ(nearest->getSwordPropertyKind(), e_iceProperty) << "the enchantment follows after 0.5 s";
  EXPECT_EQ(roundsOver, 0);
}

TEST_F(LightSwords, LosingAllFiveEndsTheAttackAtOnceEvenWithASplitPending) {
  launchAndSplit();
  loseSubSword();
  step(frames(2.8f) + 1);
  ASSERT_TRUE(manager->isDividePending());
  // Takes begin() afresh each time, because a loss changes the container. Each turn must remove a
  // sword, or the loop would not end.
  while (!manager->getSwords().empty())
    manager->dealCollisionEventHappen(manager->getSwords().begin()->get(), e_objBoundary, "");
  EXPECT_EQ(roundsOver, 1);
  EXPECT_FALSE(manager->isDividePending());
  EXPECT_FALSE(manager->isDivideCountDown());
  EXPECT_EQ(manager->getMajorSword(), nullptr);
  // 60 frames, more than the 48 a pending split waits, so one that was still alive would show.
  step(frames(1.0f));
  EXPECT_TRUE(manager->getSwords().empty()) << "no split comes back";
  EXPECT_EQ(roundsOver, 1);
}

TEST_F(LightSwords, TheLeaderLostBeforeItSplitsEndsTheAttack) {
  manager->shootSword({300, 360}, {400, 0}, e_normalProperty);
  step(5);
  manager->dealCollisionEventHappen(manager->getMajorSword(), e_objObstacle, "");
  EXPECT_EQ(roundsOver, 1);
  step(frames(1.0f));
  EXPECT_TRUE(manager->getSwords().empty());
}

TEST_F(LightSwords, SteeringDrivesEverySword) {
  launchAndSplit();
  EXPECT_TRUE(manager->driveSword({900, 500}, {0, 0}));
  for (const auto& s : manager->getSwords()) {
    // The wait is set to each sword's own delay: the leader answers at once, the last sub-sword 20
    // frames, a third of a second, later.
    EXPECT_EQ(s->getDriveCountdown(), s->getDriveDelay());
    const Vec2 to = Vec2(900, 500) - s->getPosition();
    EXPECT_GT(s->getDriveForce().dot(to), 0) << "pulled towards the finger";
  }
}

TEST_F(LightSwords, ClearingRemovesEverySwordWithoutEndingTheAttack) {
  launchAndSplit();
  loseSubSword();
  manager->clearAllSwords();
  EXPECT_TRUE(manager->getSwords().empty());
  EXPECT_EQ(manager->getMajorSword(), nullptr);
  EXPECT_FALSE(manager->isDivideCountDown());
  step(frames(3.0f));
  EXPECT_TRUE(manager->getSwords().empty());
  EXPECT_EQ(roundsOver, 0);
}

TEST_F(LightSwords, HitEffectsByWhatWasHit) {
  const struct {
    CollisionObjectKind kind;
    size_t effects, substitutes;
  } table[] = {
      {e_objEnemy, 1, 0},    {e_objObstacle, 1, 1},     {e_objStoneDoor, 1, 1}, {e_objRangedWeapon, 1, 0},
      {e_objLaser, 1, 0},    {e_objBossNoAttack, 1, 0}, {e_objBoundary, 0, 0},  {e_objProps, 0, 0},
  };
  EffectsManager* effects = EffectsManager::getInstance();
  SwordsSubstitutesManager* substitutes = SwordsSubstitutesManager::getInstance();
  for (const auto& row : table) {
    // Each row starts from nothing, whatever the row before left behind, which lets the counts
    // below be absolute.
    manager->clearAllSwords();
    effects->removeAllChildren();
    substitutes->removeAllChildren();
    manager->shootSword({300, 360}, {400, 0}, e_normalProperty);
    step(3);
    manager->dealCollisionEventHappen(manager->getMajorSword(), row.kind, "");
    EXPECT_EQ(effects->getChildrenCount(), row.effects) << "kind " << row.kind;
    EXPECT_EQ(substitutes->getChildrenCount(), row.substitutes) << "kind " << row.kind;
  }
}

TEST_F(LightSwords, ASubstituteSlidesRestsBreaksAndGoes) {
  SwordsSubstitutesManager* substitutes = SwordsSubstitutesManager::getInstance();
  substitutes->creatSwordsSubstitutes(e_swords, {500, 300}, {200, 0}, 0, 0.42f, "");
  substitutes->creatSwordsSubstitutes(e_swords, {500, 200}, {0, 0}, 0, 0.42f, "");
  ASSERT_EQ(substitutes->getChildrenCount(), 2u);
  auto picture = [&](size_t i) {
    // An index is valid just while the substitutes still exist, so this can't be called after the
    // last step.
    return static_cast<SwordsSubstitutes*>(substitutes->getChildren()[i])->getSubstituteNode();
  };
  step(frames(0.5f));
  EXPECT_NEAR(picture(0)->getPosition().x, 508, 1e-2) << "full speed slides the whole 8 units";
  EXPECT_EQ(picture(1)->getPosition(), Vec2(500, 200)) << "a sword at rest does not move";
  // The f makes 31 / 60 a float division; with integers it would be 0. After the first 30 frames
  // this runs 151 + 2 more.
  step(frames(2.0f + 31 / 60.f) + 2);
  EXPECT_EQ(substitutes->getChildrenCount(), 0u);
}

}  // namespace

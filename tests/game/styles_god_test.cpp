// The two ultimate styles. The sword god: the 1500 throw, bounces that split
// off the world border, the round's end after 5 s and the ghost phase in
// which the swords hurt nothing. The spinning heavy god: no bodies while it
// appears, the constant spin, the heavy steering, the end 5.6 s after the tap.
#include "engine/physics/PhysicsBody.h"
#include "swords/SpinHeavyGod.h"
#include "swords/SpinHeavySwordManager.h"
#include "swords/SwordGodManager.h"
#include "swords/SwordsGod.h"
#include "styles_fixture.h"

namespace {

using eng::Vec2;
using stylestest::StylesTest;

// Throws through the dispatcher and plays the contact router's part by hand: bounce() reports the
// tip's contact with the border, so no sword has to fly there.
class SwordGod : public StylesTest {
 protected:
  void SetUp() override {
    StylesTest::SetUp();
    god = swords->getSwordGodManager();
  }
  // Takes the first sword of the set, so the result is certain only straight after a throw into an
  // empty set.
  SwordsGod* thrown() {
    swords->shootSword({200, 200}, {300, 100}, e_normalProperty, e_godSwords);
    return static_cast<SwordsGod*>(god->getSwords().begin()->get());
  }
  // The tip leaves the world border (the contact router's separate).
  void bounce(SwordsGod* s) { swords->dealSwordForcePointCollision(s->getForcePointPhysicsBody(), e_objBoundary); }
  SwordGodManager* god = nullptr;
};

TEST_F(SwordGod, OneGreatSwordIsThrownAt1500) {
  SwordsGod* s = thrown();
  ASSERT_EQ(god->getSwords().size(), 1u);
  EXPECT_EQ(s->getName(), "god1");
  EXPECT_EQ(s->getReboundCount(), SwordGodManager::kRebounds);
  EXPECT_NEAR(s->getVelocity().length(), 1500, 1);
  // A dot product above 0.999 keeps the heading within about 2.6 degrees of the launch vector.
  EXPECT_GT(s->getVelocity().getNormalized().dot(Vec2(300, 100).getNormalized()), 0.999f);
  EXPECT_EQ(swords->driveSword({900, 100}, {0, 0}), nullptr) << "not steered";
  // Five hits are more than its life of 2, and that life must still be 2 afterwards.
  for (int i = 0; i < 5; ++i) swords->dealCollisionEventHappen(s, e_objEnemy, "");
  EXPECT_TRUE(s->getAlive()) << "enemies never use it up";
  EXPECT_EQ(s->getLifeTime(), 2);
}

TEST_F(SwordGod, EachBounceSplitsOffACopyAtRightAnglesWithOneBounceLess) {
  SwordsGod* s = thrown();
  step(2);
  s->getForcePointPhysicsBody()->setVelocity({-200, 0});  // slowed by the border
  bounce(s);
  // The delay of 0.1 s is 6 frames. Five steps must show no copy, and two more pass the moment.
  step(frames(SwordGodManager::kReboundDelay) - 1);
  EXPECT_EQ(god->getSwords().size(), 1u) << "the bounce comes 0.1 s later";
  step(2);
  ASSERT_EQ(god->getSwords().size(), 2u);
  EXPECT_EQ(s->getReboundCount(), 4);
  EXPECT_NEAR(s->getVelocity().length(), 1500, 1) << "back to full speed";
  for (const auto& c : god->getSwords()) {
    if (c.get() == s) continue;
    auto* copy = static_cast<SwordsGod*>(c.get());
    EXPECT_EQ(copy->getReboundCount(), 4);
    EXPECT_NEAR(copy->getVelocity().length(), 1500, 1);
    // For two speeds of 1500 the dot product is 1500 x 1500 times the cosine of the angle, so a
    // tolerance of 1 % allows little more than half a degree.
    EXPECT_NEAR(copy->getVelocity().dot(s->getVelocity()), 0, 1500 * 1500 * 0.01f) << "at right angles";
  }
}

// A copy appears only while more than one bounce is left. With 1 or 0 the sword still returns at
// full speed, but alone.
TEST_F(SwordGod, ALastBounceBringsTheSwordBackWithoutACopy) {
  for (int left : {1, 0}) {
    swords->levelOver();
    // Called on the manager directly, because a throw through shootSword() always starts with the
    // full number of bounces.
    SwordsGod* s = god->shootSwordsGod({600, 300}, {0, 1}, e_normalProperty, left);
    bounce(s);
    step(frames(0.2f));
    EXPECT_EQ(god->getSwords().size(), 1u) << left << " bounces left";
    EXPECT_NEAR(s->getVelocity().length(), 1500, 1);
  }
}

TEST_F(SwordGod, AfterFiveSecondsTheSwordsTurnGhostlyHurtNothingAndGo) {
  SwordsGod* s = thrown();
  // The manager lets go of the sword at the round's end, so this reference keeps it valid for the
  // later checks.
  eng::RefPtr<SwordsGod> keep(s);
  // Stops at frame 298 of 300. The bounce reported there would fall due at about frame 304, when
  // the round is already over.
  step(frames(SwordGodManager::kRoundTime) - 2);
  bounce(s);  // within 0.1 s of the end: dropped
  EXPECT_EQ(roundsOver, 0);
  step(3);
  EXPECT_EQ(roundsOver, 1);
  EXPECT_TRUE(god->isRoundOver());
  EXPECT_TRUE(god->getSwords().empty());
  EXPECT_EQ(swords->searchCollisionSword(s->getSwordPhysicsBody()), nullptr) << "no manager knows a ghost";
  EXPECT_TRUE(s->isThroughWall());
  EXPECT_TRUE(s->getAlive());
  step(frames(0.2f));
  EXPECT_EQ(god->getChildrenCount(), 2u) << "the ghost flies on; the bounce made no copy";
  bounce(s);
  // The ghost lives 1.5 s, or 90 frames. With the 12 already stepped this stops just short of its
  // end, and the 4 steps below pass it.
  step(frames(SwordsGod::kGhostTime) - frames(0.2f) - 2);
  EXPECT_TRUE(s->getAlive());
  step(4);
  EXPECT_FALSE(s->getAlive()) << "gone 1.5 s after the round's end";
  EXPECT_EQ(roundsOver, 1);
}

// Each sword starts with 5 bounces and splits on all but the last. Five rounds therefore give 2,
// 4, 8, 16 and again 16 swords, since by the fifth each has only one bounce left.
TEST_F(SwordGod, AThrowCanGrowIntoSixteenSwords) {
  thrown();
  for (int round = 0; round < 5; ++round) {
    // The swords are copied to a list of their own first, so the loop over them does not depend on
    // the set, which grows as copies arrive.
    std::vector<SwordsGod*> now;
    for (const auto& s : god->getSwords()) now.push_back(static_cast<SwordsGod*>(s.get()));
    for (SwordsGod* s : now) bounce(s);
    // Nine frames, past the 6 of the delay, so this round's copies exist before the next list is
    // made.
    step(frames(0.15f));
  }
  EXPECT_EQ(god->getSwords().size(), 16u);
}

// Covers a single blade that is placed at the tap, not thrown, and that can be steered before it
// has any bodies.
class SpinHeavy : public StylesTest {
 protected:
  void SetUp() override {
    StylesTest::SetUp();
    spin = swords->getSpinHeavySwordManager();
  }
  // Start plus vector gives the tap position back, and that is where the blade appears.
  SpinHeavyGod* tap(Vec2 at) {
    const Vec2 start(200, 120);
    swords->shootSword(start, at - start, e_normalProperty, e_godHeavy);
    return spin->getSpinGod();
  }
  SpinHeavySwordManager* spin = nullptr;
};

TEST_F(SpinHeavy, TheBladeAppearsAtTheTapWithoutBodiesThenWhirls) {
  SpinHeavyGod* g = tap({700, 400});
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getName(), "god2");
  EXPECT_EQ(g->getSpritePosition(), Vec2(700, 400));
  EXPECT_FALSE(g->hasBodies()) << "while it appears it hurts nothing";
  // Returning the manager instead of null says that the drag was taken. It comes before the bodies
  // exist, so the pull has to be kept until they do.
  EXPECT_EQ(swords->driveSword({900, 400}, {0, 0}), spin) << "it can be steered at once";
  stepUntil([&] { return g->hasBodies(); }, 120);
  ASSERT_TRUE(g->hasBodies());
  step(10);
  EXPECT_NEAR(g->getForcePointPhysicsBody()->getAngularVelocity(), SpinHeavyGod::kSpin, 0.01f);
  // The drag points from x 700 to x 900, so a positive x speed shows that the early pull was not
  // lost.
  EXPECT_GT(g->getVelocity().x, 50) << "the waiting pull acts once the tip exists";
  for (int i = 0; i < 5; ++i) swords->dealCollisionEventHappen(g, e_objEnemy, "");
  EXPECT_TRUE(g->getAlive());
}

// The reference outlives the manager's own hold on the blade, so getAlive() can still be read
// after the end. 5.6 s are 336 frames, well inside the limit of 600.
TEST_F(SpinHeavy, TheAttackEndsFivePointSixSecondsAfterTheTap) {
  eng::RefPtr<SpinHeavyGod> g = tap({700, 400});
  const int n = stepUntil([&] { return roundsOver > 0; }, 600);
  EXPECT_NEAR(n, frames(SpinHeavySwordManager::kLifeTime + SpinHeavySwordManager::kDisposeTime), 1);
  EXPECT_FALSE(g->getAlive());
  EXPECT_TRUE(spin->getSwords().empty());
  EXPECT_EQ(spin->getSpinGod(), nullptr);
  // One more second makes sure that the end is not announced twice.
  step(60);
  EXPECT_EQ(roundsOver, 1);
}

TEST_F(SpinHeavy, TheLevelsEndStopsTheLifeWithoutASecondRemoval) {
  tap({700, 400});
  step(frames(1));
  swords->levelOver();
  // With the second before the level's end this makes 7 s, past the 5.6 s at which the life would
  // have run out, so a timer still running would have posted a round end.
  step(frames(6));
  EXPECT_EQ(roundsOver, 0);
  EXPECT_TRUE(spin->getSwords().empty());
}

}  // namespace

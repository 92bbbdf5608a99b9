// The heavy sword in a running physics scene: launch, steering, piercing up
// to four enemies, the cracked last life point, what walls and doors cost,
// the substitutes it leaves, and its place in the dispatcher.
#include "engine/graphics/MotionStreak.h"
#include "engine/studio/Timeline.h"
#include "swords/HeavySword.h"
#include "swords/HeavySwordManager.h"
#include "swords/SwordsManager.h"
#include "swords_fixture.h"

namespace {

// The manager hangs under the scene root and heavy only points at it. Substitutes are read from a
// singleton instead, so they pile up over the launches of one test.
class HeavySwords : public SwordsTest {
 protected:
  void SetUp() override {
    SwordsTest::SetUp();
    heavy = HeavySwordManager::create();
    root->addChild(heavy, 49);
    step();
  }
  // Fires from (300, 360) and runs one step before asking for the major sword. The cast gives null
  // if no heavy sword flies, which only the first test checks; the others use the result directly.
  NormalHeavySword* launch(SwordPropertyKind kind = e_normalProperty) {
    heavy->shootSword({300, 360}, {400, 0}, kind);
    step();
    return dynamic_cast<NormalHeavySword*>(heavy->getMajorSword());
  }
  // Judges by the current frame with both ends of the range included, so an animation that has
  // stopped on its last frame still counts as playing.
  bool playing(NormalHeavySword* s, const char* animation) const {
    const eng::AnimationInfo a = s->getTimeline()->getAnimationInfo(animation);
    const int f = s->getTimeline()->getCurrentFrame();
    return f >= a.startIndex && f <= a.endIndex;
  }
  // The substitutes left so far, and whether each shows the crack.
  std::vector<bool> substitutesCracked() const {
    std::vector<bool> out;
    // Results follow child order, which puts the oldest substitute first; the wall test relies on
    // that. The crack node is read without a null check, so each substitute must have
    // "body/crack".
    for (eng::Node* n : SwordsSubstitutesManager::getInstance()->getChildren())
      if (auto* s = dynamic_cast<SwordsSubstitutes*>(n))
        out.push_back(s->getSubstituteNode()->getChildByPath("body/crack")->isVisible());
    return out;
  }
  HeavySwordManager* heavy = nullptr;
};

TEST_F(HeavySwords, ALaunchSendsOneBroadSword) {
  NormalHeavySword* s = launch();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(heavy->getSwords().size(), 1u);
  EXPECT_EQ(s->getName(), "NormalHeavySword");
  EXPECT_EQ(s->getATK(), 200);
  EXPECT_EQ(s->getCost(), 100);
  EXPECT_EQ(s->getLifeTime(), NormalHeavySword::s_iTotalLiftTime);
  EXPECT_EQ(NormalHeavySword::s_iTotalLiftTime, 5);
  EXPECT_FLOAT_EQ(s->getScale(), 0.8f);
  EXPECT_TRUE(playing(s, "stand"));
  EXPECT_FLOAT_EQ(s->getTail()->getStroke(), 30);
  EXPECT_EQ(s->getTail()->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
  step(20);
  EXPECT_GT(s->getVelocity().x, 0);  // away towards the lift point
  EXPECT_EQ(roundsOver, 0);
}

TEST_F(HeavySwords, SteeringPullsTheTipWithItsOwnForce) {
  NormalHeavySword* s = launch();
  // The position is taken before steering and no step runs in between, so the force below can be
  // computed from it exactly.
  const eng::Vec2 tip = s->getPosition();
  EXPECT_TRUE(heavy->driveSword({600, 500}, {10, -20}));
  // The target is the finger plus its offset: 600 + 10 = 610 and 500 - 20 = 480. The force is the
  // way from the sword to that target times 110; from (300, 360) it would be (34100, 13200).
  EXPECT_EQ(s->getDriveForce(), (eng::Vec2(610, 480) - tip) * 110);
  heavy->clearAllSwords();
  EXPECT_TRUE(heavy->driveSword({600, 500}, {0, 0}));  // nothing flies: still taken
}

TEST_F(HeavySwords, FireAndIceColourTheTail) {
  struct Case {
    SwordPropertyKind kind;
    eng::Color3B tail;
  };
  for (const Case& c : {Case{e_normalProperty, {152, 245, 255}}, Case{e_fireProperty, {255, 0, 0}},
                        Case{e_iceProperty, {65, 105, 225}}}) {
    NormalHeavySword* s = launch(c.kind);
    EXPECT_EQ(s->getTail()->getColor(), c.tail) << int(c.kind);
    // Without this the previous case's sword would still be flying beside the next one.
    heavy->clearAllSwords();
  }
}

TEST_F(HeavySwords, ItPiercesFourEnemiesAndDiesAtTheFifth) {
  NormalHeavySword* s = launch();
  // The fifth hit makes the manager drop the sword, yet its life, animation and alive flag are
  // read afterwards. This reference keeps the object valid until the test ends.
  eng::RefPtr<NormalHeavySword> keep(s);
  const int lives[] = {4, 3, 2, 1, 0};
  for (int hit = 0; hit < 5; ++hit) {
    heavy->dealCollisionEventHappen(s, e_objEnemy, "");
    step();
    EXPECT_EQ(s->getLifeTime(), lives[hit]) << hit;
    // The broken animation starts at one life left and stays on at zero, hence <= 1 and not == 1.
    EXPECT_EQ(playing(s, "standBreak"), lives[hit] <= 1) << hit;  // cracked after the fourth
    EXPECT_EQ(s->getAlive(), lives[hit] > 0) << hit;
  }
  EXPECT_TRUE(heavy->getSwords().empty());
  EXPECT_EQ(heavy->getMajorSword(), nullptr);
  EXPECT_EQ(roundsOver, 1);
  // Removing a sword that is already gone must not count a second finished round.
  heavy->removeSword(s);  // lost once only
  EXPECT_EQ(roundsOver, 1);
}

TEST_F(HeavySwords, WhatEachHitCosts) {
  struct Case {
    CollisionObjectKind kind;
    int life;  // after one hit on a whole sword
  };
  // A whole sword has 5 lives. An enemy or a projectile takes 1, props take nothing, and the other
  // kinds take 80: 5 - 80 = -75. Life is not clamped at zero, so tests for death have to use <= 0.
  for (const Case& c : {Case{e_objEnemy, 4}, Case{e_objRangedWeapon, 4}, Case{e_objProps, 5},
                        Case{e_objObstacle, -75}, Case{e_objBoundary, -75}, Case{e_objStoneDoor, -75},
                        Case{e_objLaser, -75}, Case{e_objBossNoAttack, -75}}) {
    // The counter belongs to the fixture and would carry over from one case to the next.
    roundsOver = 0;
    // Held because a deadly hit removes the sword from the manager before its life is read.
    eng::RefPtr<NormalHeavySword> s(launch());
    heavy->dealCollisionEventHappen(s.get(), c.kind, "");
    EXPECT_EQ(s->getLifeTime(), c.life) << int(c.kind);
    EXPECT_EQ(roundsOver, c.life > 0 ? 0 : 1) << int(c.kind);
    heavy->clearAllSwords();
  }
}

TEST_F(HeavySwords, AWallKeepsACrackedSubstituteOnlyForACrackedSword) {
  NormalHeavySword* whole = launch();
  heavy->dealCollisionEventHappen(whole, e_objObstacle, "");
  step(40);
  EXPECT_EQ(substitutesCracked(), std::vector<bool>{false});

  NormalHeavySword* cracked = launch();
  // Four enemies bring the life from 5 to 1, which is the cracked state; the wall then ends the
  // sword while it shows the crack.
  for (int i = 0; i < 4; ++i) heavy->dealCollisionEventHappen(cracked, e_objEnemy, "");
  heavy->dealCollisionEventHappen(cracked, e_objObstacle, "");
  step(40);
  // The first launch's substitute is still there, so the list grows and does not start over.
  EXPECT_EQ(substitutesCracked(), (std::vector<bool>{false, true}));

  // A stone door ends the sword with a flash and a shake, no substitute.
  NormalHeavySword* door = launch();
  heavy->dealCollisionEventHappen(door, e_objStoneDoor, "");
  step(2);
  // The count stays at the two that the walls left. The round counter still reaches 3, one for
  // each of the three launches, so a door ends the attack just as a wall does.
  EXPECT_EQ(substitutesCracked().size(), 2u);
  EXPECT_EQ(roundsOver, 3);
}

TEST_F(HeavySwords, TheDispatcherLaunchesTheHeavyStyle) {
  SwordsManager* swords = SwordsManager::create();
  root->addChild(swords, 50);
  step();
  ASSERT_NE(dynamic_cast<HeavySwordManager*>(swords->getSubSwordManager(e_heavy)), nullptr);
  swords->shootSword({300, 360}, {400, 100}, e_normalProperty, e_heavy);
  // Shooting in a style also makes that style's manager the current one, and the calls below go
  // through it.
  EXPECT_EQ(swords->getCurSubSwordManager(), swords->getSubSwordManager(e_heavy));
  SubSwordManagerBase* m = swords->getCurSubSwordManager();
  ASSERT_EQ(m->getSwords().size(), 1u);
  SwordBase* s = m->getMajorSword();
  // The dispatcher can find the sword from its physics body alone.
  EXPECT_EQ(swords->searchCollisionSword(s->getSwordPhysicsBody()), s);
  EXPECT_EQ(swords->getCurMajorPosition(), s->getPosition());
  swords->levelOver();
  EXPECT_TRUE(m->getSwords().empty());
  EXPECT_EQ(roundsOver, 0);  // a cleared level ends no attack
}

}  // namespace

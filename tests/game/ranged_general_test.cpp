// The general: charge, strike at the hero's spot, rest; a hit during the
// charge throws it away and costs the next round; the strike is not stopped.
#include "enemies_fixture.h"
#include "enemies/ActionBar.h"
#include "enemies/PangolinMonster.h"

namespace {

using enemytest::EnemyTest;
using P = PangolinMonster;

// Walks the general through its rounds with manager->action() and steps frames between them until
// the state it waits for is reached. A full cycle takes three rounds: one to charge, one to strike
// and one to rest. The rest flag carries the cost of a strike or a lost charge over to the next
// round, which clears it and does nothing else. Damage is read from the logged notifications and
// from the hero's life.
class GeneralTest : public EnemyTest {
 protected:
  P* general() { return spawn<P>(EnemyManager::e_pangolinMonster, 20); }
  // Charges and waits until it holds the charge.
  void charge(P* g) {
    // Needs an idle general with no rest due, otherwise the round is spent resting and the first
    // assert fails. A failed assert leaves this helper only, not the test that called it.
    manager->action();
    ASSERT_EQ(g->getState(), P::e_startCharge);
    stepUntil([&] { return g->getState() == P::e_charged; }, 120);
    ASSERT_EQ(g->getState(), P::e_charged);
  }
};

TEST_F(GeneralTest, ChargeStrikeRest) {
  P* g = general();
  EXPECT_EQ(g->getHP(), 350);
  EXPECT_EQ(g->getActionBar()->getCurAction(), ActionBar::e_actionWait);
  EXPECT_FALSE(g->getAttackEffect()->isVisible());
  charge(g);
  EXPECT_EQ(g->getActionBar()->getCurAction(), ActionBar::e_actionAttack);
  manager->action();
  EXPECT_EQ(g->getState(), P::e_striking);
  // The rest is owed from the start of the strike, not from its end.
  EXPECT_TRUE(g->getRest());
  EXPECT_TRUE(g->getAttackEffect()->isVisible());
  // The effect stands where the hero is when the strike begins.
  EXPECT_EQ(g->getAttackEffect()->getPosition(), hero->getPosition());
  stepUntil([&] { return attacksOnHero() > 0; }, 120);
  EXPECT_EQ(log.lines.front(), "attackHeroSuccess atk 50 kind 1");
  // 200 less the strike's 50.
  EXPECT_EQ(hero->getHeroHP(), 150);
  stepUntil([&] { return g->getState() == P::e_idle; }, 240);
  EXPECT_FALSE(g->getAttackEffect()->isVisible());
  manager->action();  // rests
  EXPECT_EQ(g->getState(), P::e_idle);
  // The resting round uses the flag up, so the next one can charge again.
  EXPECT_FALSE(g->getRest());
  manager->action();
  EXPECT_EQ(g->getState(), P::e_startCharge);
}

TEST_F(GeneralTest, AHitThrowsTheChargeAwayButNotTheStrike) {
  P* g = general();
  charge(g);
  g->dealCollisionWithWeapon(50, g->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(g->getState(), P::e_hurt);
  EXPECT_TRUE(g->getRest());
  EXPECT_EQ(g->getActionBar()->getCurAction(), ActionBar::e_actionNone);
  stepUntil([&] { return g->getState() == P::e_idle; }, 120);
  manager->action();  // the round it lost
  EXPECT_EQ(g->getState(), P::e_idle);
  charge(g);
  manager->action();
  g->dealCollisionWithWeapon(50, g->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(g->getState(), P::e_striking);
  stepUntil([&] { return attacksOnHero() > 0; }, 120);
  // The hit taken in mid-strike neither cancels the blow nor makes it land twice.
  EXPECT_EQ(attacksOnHero(), 1);
}

TEST_F(GeneralTest, TheShieldTurnsTheStrikeAside) {
  P* g = general();
  charge(g);
  // Opened after the charge, so that the shield is up when the strike starts.
  hero->shieldOpen();
  manager->action();
  stepUntil([&] { return attacksOnHero() > 0; }, 120);
  // The attack is still posted, which is what the wait above ends on, but the hero keeps his full
  // 200.
  EXPECT_EQ(hero->getHeroHP(), 200);
  eng::Timeline* tl = g->getAttackTimeline();
  // The timeline now starts at the first frame of the "attackFail" clip, which shows that the
  // general switched to it.
  EXPECT_EQ(tl->getStartFrame(), tl->getAnimationInfo("attackFail").startIndex);
  stepUntil([&] { return g->getState() == P::e_idle; }, 240);
  EXPECT_FALSE(g->getAttackEffect()->isVisible());
}

TEST_F(GeneralTest, ADeadGeneralStrikesNoMore) {
  P* g = general();
  charge(g);
  manager->action();
  // 400 is more than its 350, so one hit kills it after the strike has begun but before it has
  // landed.
  g->dealCollisionWithWeapon(400, g->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_FALSE(g->getAlive());
  EXPECT_EQ(g->getState(), P::e_dead);
  EXPECT_FALSE(g->getAttackEffect()->isVisible());
  // As long as the other tests allow a strike to land, so a blow still pending would show up here.
  step(120);
  EXPECT_EQ(attacksOnHero(), 0);
  EXPECT_TRUE(manager->getLiveEnemies().empty());
}

}  // namespace

// The ice ghost: throw rounds alternate with blinks; no harm while it blinks;
// a hit before its throw makes it blink first.
#include "enemies_fixture.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyRangeWeapons.h"
#include "enemies/GhostMonster.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/physics/PhysicsBody.h"

namespace {

using enemytest::columnX;
using enemytest::EnemyTest;
using enemytest::kGroundY;
using enemytest::kHeroColumn;

// Follows the ghost through its alternating rounds, using its state, the clip its timeline is set
// to and the weapons manager's list as evidence. The action bar runs one round ahead: it shows the
// attack while a throw is due and the wait while a blink is. A blink has two parts, vanishing and
// appearing elsewhere, and hits have no effect in either. The weapons manager has to be in the
// scene before a throw, since the projectile is looked for there.
class GhostTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    weapons = RangedWeaponsManager::create();
    scene->addChild(weapons, 51);
  }
  GhostMonster* ghost(int column) { return spawn<GhostMonster>(EnemyManager::e_ghostMonster, column); }
  // Compares the timeline's frame range with that of the named clip. It tells which clip is set,
  // not how far it has run.
  static bool playing(EnemyBase* e, const char* name) {
    eng::Timeline* tl = e->getCurTimeline();
    return tl->getAnimationInfo(name).startIndex == tl->getStartFrame() &&
           tl->getAnimationInfo(name).endIndex == tl->getEndFrame();
  }
  RangedWeaponsManager* weapons = nullptr;
};

TEST_F(GhostTest, ItFloatsAndAnnouncesItsThrow) {
  GhostMonster* g = ghost(30);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->getName(), "ghost");
  EXPECT_EQ(g->getHP(), 250);
  EXPECT_EQ(g->getHeroColumn(), kHeroColumn);
  EXPECT_EQ(g->getActionBar()->getCurAction(), ActionBar::e_actionAttack);
  EXPECT_FLOAT_EQ(g->getPhysicsBody()->getPositionOffset().y, 30 + 20);
  EXPECT_TRUE(playing(g, "stand"));
}

TEST_F(GhostTest, ThrowsThenBlinksAwayFromTheHero) {
  GhostMonster* g = ghost(30);
  manager->action();
  EXPECT_EQ(g->getState(), GhostMonster::e_attacking);
  // Changes as soon as the throw starts, since the next round is already known to be a blink.
  EXPECT_EQ(g->getActionBar()->getCurAction(), ActionBar::e_actionWait);
  stepUntil([&] { return weapons->getWeaponCount() > 0; }, 120);
  ASSERT_EQ(weapons->getWeaponCount(), 1u);
  EXPECT_NE(dynamic_cast<GhostMonsterWeapon*>(weapons->getChildren().front()), nullptr);
  stepUntil([&] { return g->getState() == GhostMonster::e_standing; }, 120);

  // Fixes the random numbers before the blink, so that the run is the same each time.
  eng::Random::seed(3);
  manager->action();
  EXPECT_EQ(g->getState(), GhostMonster::e_blinking);
  EXPECT_EQ(g->getActionBar()->getCurAction(), ActionBar::e_actionAttack);
  // Not there to be hit until it has appeared again.
  g->dealCollisionWithWeapon(100, g->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(g->getHP(), 250);
  // The "appear" clip marks the point where the ghost already stands in its new place but cannot
  // be hurt yet.
  stepUntil([&] { return playing(g, "appear"); }, 120);
  // Columns are 32 units wide and the cast drops the fraction. The new place must lie at least 8
  // columns to the right of the hero.
  const int column = int(g->getLookNode()->getPositionX()) / 32;
  EXPECT_GE(column, kHeroColumn + 8);
  EXPECT_NEAR(g->getLookNode()->getPositionY(), kGroundY, 0.5f);
  g->dealCollisionWithWeapon(100, g->getPhysicsBody(), 1.0f, e_objSword);
  // Both hits of 100, one after vanishing began and one while appearing, leave the full 250.
  EXPECT_EQ(g->getHP(), 250);
  stepUntil([&] { return g->getState() == GhostMonster::e_standing; }, 120);
  EXPECT_TRUE(playing(g, "stand"));
  manager->action();
  EXPECT_EQ(g->getState(), GhostMonster::e_attacking);
}

TEST_F(GhostTest, AHitBeforeTheThrowMakesItBlinkFirst) {
  GhostMonster* g = ghost(30);
  g->dealCollisionWithWeapon(40, g->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(g->getHP(), 210);
  EXPECT_EQ(g->getState(), GhostMonster::e_hurt);
  // The announced throw is withdrawn, since the next round will be a blink.
  EXPECT_EQ(g->getActionBar()->getCurAction(), ActionBar::e_actionNone);
  stepUntil([&] { return g->getState() == GhostMonster::e_standing; }, 120);
  manager->action();
  EXPECT_EQ(g->getState(), GhostMonster::e_blinking);
  stepUntil([&] { return g->getState() == GhostMonster::e_standing; }, 240);
  // The blink only put the throw off, so it comes in the round after.
  manager->action();
  EXPECT_EQ(g->getState(), GhostMonster::e_attacking);
  // A hit during the throw hurts but does not stop it.
  g->dealCollisionWithWeapon(40, g->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(g->getState(), GhostMonster::e_attacking);
  stepUntil([&] { return weapons->getWeaponCount() > 0; }, 120);
  // The throw that was hit still lets go of exactly one projectile.
  EXPECT_EQ(weapons->getWeaponCount(), 1u);
}

TEST_F(GhostTest, Death) {
  GhostMonster* g = ghost(30);
  // Equal to its full life: reaching zero is enough to die.
  g->dealCollisionWithWeapon(250, g->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_FALSE(g->getAlive());
  EXPECT_EQ(g->getState(), GhostMonster::e_dead);
  EXPECT_FALSE(g->getLookNode()->isVisible());
  // The look is hidden at once, while the live list is checked only after a few frames.
  step(3);
  EXPECT_TRUE(manager->getLiveEnemies().empty());
}

}  // namespace

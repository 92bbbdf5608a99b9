// The heavy-crossbow archer: it rides towards the elevator's height, charges
// level with it and shoots the round after, whatever hits it meanwhile.
#include "enemies_fixture.h"
#include "enemies/ActionBar.h"
#include "enemies/ArcherMonster.h"
#include "enemies/EnemyRangeWeapons.h"
#include "enemies/RangedWeaponsManager.h"

namespace {

using enemytest::columnX;
using enemytest::EnemyTest;

// Puts one archer on the field, plays rounds on it either through the manager's action or by
// calling its choice directly, and steps frames so that rides, shots and animations can finish.
// The weapons manager is made in SetUp because the bolt turns up there and not on the archer, so
// its list is how a test sees that a shot has left. State is read right after a call where it must
// change at once, and after stepping where the change takes time.
class ArcherTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    weapons = RangedWeaponsManager::create();
    scene->addChild(weapons, 51);
  }
  // Takes the new enemy from the back of the live list, so it relies on createEnemy having just
  // appended one. The cast gives null for another enemy type.
  ArcherMonster* archer(const std::string& variant, float y = 300) {
    manager->createEnemy(EnemyManager::e_archer, eng::Vec2(columnX(35), y), 12.0f, hero->getPosition(), variant);
    return dynamic_cast<ArcherMonster*>(manager->getLiveEnemies().back().get());
  }
  RangedWeaponsManager* weapons = nullptr;
};

TEST_F(ArcherTest, ItChargesLevelWithTheElevatorElseRidesOneLevelTowardsIt) {
  // Elevator 0 matches the top, 1 the middle and 2 the low level. From low with the elevator at 0
  // the archer gets only as far as the middle, since a round moves it one level. An empty or
  // unknown variant starts in the middle: "nonsense" with 0 rides to the top.
  const struct {
    const char* variant;
    int elevator;
    bool charges;
    ArcherMonster::CurLevel to;
  } cases[] = {
      {"middle", 1, true, ArcherMonster::e_middle}, {"middle", 0, false, ArcherMonster::e_top},
      {"middle", 2, false, ArcherMonster::e_low},   {"low", 2, true, ArcherMonster::e_low},
      {"low", 0, false, ArcherMonster::e_middle},   {"low", 1, false, ArcherMonster::e_middle},
      {"top", 0, true, ArcherMonster::e_top},       {"top", 1, false, ArcherMonster::e_middle},
      {"top", 2, false, ArcherMonster::e_middle},   {"", 1, true, ArcherMonster::e_middle},
      {"nonsense", 0, false, ArcherMonster::e_top},
  };
  for (const auto& c : cases) {
    // Set up and torn down by hand so that each row has a fresh archer. The framework's own SetUp
    // and TearDown still run around the loop.
    SetUp();
    ArcherMonster* a = archer(c.variant);
    ASSERT_NE(a, nullptr);
    // Read before the choice, because the level changes as soon as the ride is chosen and not when
    // it ends.
    const ArcherMonster::CurLevel from = a->getCurLevel();
    a->ChooseNextAction(c.elevator);
    const std::string what = std::string(c.variant) + " with the elevator at " + std::to_string(c.elevator);
    EXPECT_EQ(a->getState() == ArcherMonster::e_charged, c.charges) << what;
    EXPECT_EQ(a->getCurLevel(), c.to) << what;
    // Slightly over a second at 60 frames, enough for a ride to end.
    step(62);
    // One level is 192 units, so a ride of one level ends 192 away from 300, while a charging
    // archer stays at 300.
    EXPECT_NEAR(a->getLookNode()->getPositionY(), 300 + float(c.to - from) * 192, 0.5f) << what;
    TearDown();
  }
}

TEST_F(ArcherTest, ChargedItShootsNextRoundEvenWhenHit) {
  ArcherMonster* a = archer("middle");
  EXPECT_EQ(a->getHP(), 600);
  EXPECT_EQ(a->getActionBar()->getCurAction(), ActionBar::e_actionWait);
  manager->action();  // no battle: the elevator counts as the middle
  EXPECT_EQ(a->getState(), ArcherMonster::e_charged);
  EXPECT_EQ(a->getActionBar()->getCurAction(), ActionBar::e_actionForceAttack);
  EXPECT_TRUE(a->getChargeParticle()->isVisible());
  a->dealCollisionWithWeapon(100, a->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(a->getHP(), 500);
  EXPECT_EQ(a->getState(), ArcherMonster::e_charged);
  step(60);
  manager->action();
  EXPECT_EQ(a->getState(), ArcherMonster::e_attacking);
  a->dealCollisionWithWeapon(100, a->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(a->getState(), ArcherMonster::e_attacking);
  // The bolt leaves some way into the attack, so its arrival is awaited with a limit of 120
  // frames. The assert after it keeps front() from being called on an empty list.
  stepUntil([&] { return weapons->getWeaponCount() > 0; }, 120);
  ASSERT_EQ(weapons->getWeaponCount(), 1u);
  auto* bolt = dynamic_cast<ArcherWeapon*>(weapons->getChildren().front());
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->getATK(), 100);
  EXPECT_FALSE(a->getChargeParticle()->isVisible());
  stepUntil([&] { return a->getState() == ArcherMonster::e_standing; }, 120);
  // Standing, a hit makes it flinch.
  a->dealCollisionWithWeapon(100, a->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(a->getState(), ArcherMonster::e_hurt);
  // The three earlier hits of 100 left 300 of the 600, so this one brings it to exactly zero,
  // which already counts as dead.
  a->dealCollisionWithWeapon(300, a->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_FALSE(a->getAlive());
  EXPECT_EQ(a->getState(), ArcherMonster::e_dead);
}

}  // namespace

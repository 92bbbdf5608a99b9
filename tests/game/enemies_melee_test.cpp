// The melee family: jumping towards the hero column by column, the blow that
// cannot be interrupted, the shell creature's defence stance and the guard's
// shield.
#include "enemies_fixture.h"
#include "enemies/ActionBar.h"
#include "enemies/AdvancedJumpMonster.h"
#include "enemies/JumpMonster.h"
#include "enemies/XingTianMonster.h"

namespace {

using enemytest::columnX;
using enemytest::EnemyTest;
using enemytest::kGroundY;
using enemytest::kHeroColumn;
using enemytest::writeMap;

// 1.2 s are 72 frames at 60 a second; the one more lets the landing take effect before the checks.
constexpr int kJumpFrames = 73;  // jumpFinished comes 1.2 s after the round

// Gives the tests a way to play one round and to read the result as a column and as the name of
// the running clip. All three monster classes tested here can be handled as JumpMonster.
class MeleeTest : public EnemyTest {
 protected:
  // Integer division by the tile width: a monster in the middle of column 15 has x 496, and 496 /
  // 32 = 15.
  static int columnOf(JumpMonster* m) { return int(m->getLookNode()->getPositionX()) / 32; }
  // The timeline is asked for its frame range, which is matched against the known clips. Both ends
  // must agree, so a clip that shares just its first frame is not mistaken for another. The result
  // is empty when no name fits.
  static std::string animation(EnemyBase* e) {
    eng::Timeline* tl = e->getCurTimeline();
    for (const char* name : {"stand", "run", "attack", "attackFail", "hurt", "shrink", "shrinkStand",
                             "shrinkReverse", "shieldWhole"})
      if (tl->getAnimationInfo(name).startIndex == tl->getStartFrame() &&
          tl->getAnimationInfo(name).endIndex == tl->getEndFrame())
        return name;
    return "";
  }
  // One enemy round and the time the moves take.
  void round() {
    manager->action();
    step(kJumpFrames);
  }
};

// One jump: the monster starts at column `from` on a map without ground at `gaps` and must have
// landed at column `to` when the round is over. `what` names the case in a failure message.
struct Landing {
  const char* what;
  EnemyManager::EnemyType type;
  std::set<int> gaps;
  int from;
  int to;
};

TEST_F(MeleeTest, EachRoundJumpsTowardsTheHero) {
  // Takes the ground from columns 6 to 14, so that nothing between the hero and a monster at 15
  // can be landed on.
  std::set<int> noGround;
  for (int c = kHeroColumn + 1; c <= 14; ++c) noGround.insert(c);
  const Landing cases[] = {
      {"three columns away: one column", EnemyManager::e_jumpMonster, {}, 8, 7},
      {"far: two columns", EnemyManager::e_jumpMonster, {}, 15, 13},
      {"a column without ground is jumped over", EnemyManager::e_jumpMonster, {13}, 15, 12},
      {"no ground at all: into the hero's column", EnemyManager::e_jumpMonster, noGround, 15, kHeroColumn},
      {"shell creature: as the jar", EnemyManager::e_adJumpMonster, {}, 15, 13},
      {"guard, three away: one", EnemyManager::e_xingTianMonster, {}, 8, 7},
      {"guard, four away: two", EnemyManager::e_xingTianMonster, {}, 9, 7},
      {"guard, far: three", EnemyManager::e_xingTianMonster, {}, 15, 12},
  };
  for (const Landing& c : cases) {
    // Builds a new scene, hero and manager for each case, so no monster of the case before can
    // take part in the round.
    SetUp();
    // Replaces the flat map of the set-up, and must come before the spawn and the round. Cases
    // with the same start and no gaps share a file name, but the map they write is the same.
    useMap(writeMap("landing" + std::to_string(c.from) + "_" + std::to_string(c.gaps.size()), c.gaps));
    // The cast succeeds for the shell creature and the guard too, as both derive from JumpMonster.
    // It would give null for another class, hence the check.
    auto* m = spawn<JumpMonster>(c.type, c.from);
    ASSERT_NE(m, nullptr) << c.what;
    manager->action();
    EXPECT_EQ(m->getState(), JumpMonster::e_jump) << c.what;
    step(kJumpFrames);
    // The normal reach is two columns, three for the guard, and it shortens near the hero: from 8
    // both land at 7. A missing column lengthens the jump instead: from 15 with a gap at 13 the
    // jar lands at 12.
    EXPECT_EQ(columnOf(m), c.to) << c.what;
    EXPECT_NEAR(m->getLookNode()->getPositionY(), kGroundY, 0.5f) << c.what;
    EXPECT_EQ(m->getState(), JumpMonster::e_stand) << c.what;
    TearDown();
  }
}

TEST_F(MeleeTest, ThreeColumnsAwayJumpsOneAndThenStrikesWhateverTheHeroDoes) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, kHeroColumn + 3);
  round();
  EXPECT_EQ(columnOf(jar), kHeroColumn + 2);
  // The icon announces the blow one round ahead. From here the next round is an attack, even if
  // the hero moves away.
  EXPECT_EQ(jar->getActionBar()->getCurAction(), ActionBar::e_actionForceAttack);
  manager->action();
  EXPECT_EQ(jar->getState(), JumpMonster::e_attack);
  EXPECT_EQ(animation(jar), "attack");
  // A hit during the blow does damage but does not stop it.
  jar->dealCollisionWithWeapon(30, jar->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(jar->getHP(), 70);
  EXPECT_EQ(jar->getState(), JumpMonster::e_attack);
  stepUntil([&] { return attacksOnHero() > 0; }, 120);
  EXPECT_EQ(log.lines.front(), "attackHeroSuccess atk 50 kind 1");
  // One blow of 50 from the hero's 200 HP. The hit the monster took meanwhile has not weakened it.
  EXPECT_EQ(hero->getHeroHP(), 150);
  stepUntil([&] { return jar->getState() == JumpMonster::e_stand; }, 120);
  EXPECT_EQ(animation(jar), "stand");
}

TEST_F(MeleeTest, StrikesOnlyFromAheadOrInTheHerosColumn) {
  // `d` is positive when the monster stands to the right of the hero, the side from which it
  // approaches. `to` is read just for the rows that do not strike.
  struct Case {
    int d;       // monster column minus hero column
    bool strikes;
    int to;      // the column it jumps to when it does not strike
  };
  // Behind the hero it jumps as from afar: two columns on.
  const Case cases[] = {{2, true, 0}, {1, true, 0}, {0, true, 0}, {-1, false, kHeroColumn - 3},
                        {-2, false, kHeroColumn - 4}};
  for (const Case& c : cases) {
    SetUp();
    auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, kHeroColumn + c.d);
    ASSERT_NE(jar, nullptr) << c.d;
    manager->action();
    EXPECT_EQ(jar->getState(), c.strikes ? JumpMonster::e_attack : JumpMonster::e_jump) << "d = " << c.d;
    step(kJumpFrames);
    // A monster that has passed the hero goes on to the left: from column 4 to 2, and from column
    // 3 to 1.
    if (!c.strikes) EXPECT_EQ(columnOf(jar), c.to) << "d = " << c.d;
    TearDown();
  }
}

TEST_F(MeleeTest, AHurtOutsideTheBlowFlinches) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  // 40 x 0.5 = 20 damage. Unlike a hit during the blow, this one changes the state, and the
  // monster returns to e_stand by itself when the clip ends.
  jar->dealCollisionWithWeapon(40, jar->getPhysicsBody(), 0.5f, e_objSword);
  EXPECT_EQ(jar->getHP(), 80);
  EXPECT_EQ(jar->getState(), JumpMonster::e_hurt);
  EXPECT_EQ(animation(jar), "hurt");
  stepUntil([&] { return jar->getState() == JumpMonster::e_stand; }, 120);
  EXPECT_EQ(animation(jar), "stand");
}

TEST_F(MeleeTest, TheShieldTakesTheBlowAndTheMonsterRecoils) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, kHeroColumn + 2);
  // The shield must be up before the blow lands. The blow is still posted, so the wait below ends,
  // but it costs the hero no HP.
  hero->shieldOpen();
  manager->action();
  stepUntil([&] { return attacksOnHero() > 0; }, 120);
  EXPECT_EQ(hero->getHeroHP(), 200);
  // The recoil has already replaced the attack clip when the wait ends: the monster learns the
  // outcome while the blow is being dealt.
  EXPECT_EQ(animation(jar), "attackFail");
}

TEST_F(MeleeTest, DeathSwitchesTheMonsterOff) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  manager->action();  // jumping
  // Kills it in mid-jump. HP is not held at 0: 100 - 150 = -50.
  jar->dealCollisionWithWeapon(150, jar->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(jar->getHP(), -50);
  EXPECT_FALSE(jar->getAlive());
  EXPECT_EQ(jar->getState(), JumpMonster::e_dead);
  // Picture and body are switched off inside the damage call, without waiting for the manager to
  // sweep, so a dead monster can neither be seen nor touched.
  EXPECT_FALSE(jar->getLookNode()->isVisible());
  EXPECT_FALSE(jar->getPhysicsBody()->isEnabled());
  jar->dealCollisionWithWeapon(50, jar->getPhysicsBody(), 1.0f, e_objSword);  // dead: nothing
  EXPECT_EQ(jar->getHP(), -50);
  step(kJumpFrames);
  EXPECT_TRUE(manager->getLiveEnemies().empty());
}

TEST_F(MeleeTest, TheShellCreatureHidesAfterEveryOtherJump) {
  auto* turtle = spawn<AdvancedJumpMonster>(EnemyManager::e_adJumpMonster, 15);
  // The defence icon means that the creature will hide after its next jump. The wait icon, shown
  // while it is hidden, means that it will not.
  EXPECT_EQ(turtle->getActionBar()->getCurAction(), ActionBar::e_actionDefense);
  round();  // jumps to 13, then hides
  EXPECT_EQ(columnOf(turtle), 13);
  stepUntil([&] { return turtle->getState() == JumpMonster::e_shrink; }, 120);
  EXPECT_EQ(animation(turtle), "shrinkStand");
  EXPECT_EQ(turtle->getActionBar()->getCurAction(), ActionBar::e_actionWait);

  struct Hit {
    CollisionObjectKind kind;
    int hpAfter;
  };
  // The hits fall on the same creature one after another. Sword and sword light do nothing to the
  // shell, while the falling organ takes its full 40: 100 - 40 = 60. None of them drives it out.
  for (const Hit& h : {Hit{e_objSword, 100}, Hit{e_objSwordLight, 100}, Hit{e_objFallingOrgan, 60}}) {
    turtle->dealCollisionWithWeapon(40, turtle->getPhysicsBody(), 1.0f, h.kind);
    EXPECT_EQ(turtle->getHP(), h.hpAfter) << int(h.kind);
    EXPECT_EQ(turtle->getState(), JumpMonster::e_shrink) << int(h.kind);
  }

  manager->action();  // comes out, jumps to 11 and stays out
  EXPECT_EQ(turtle->getState(), JumpMonster::e_shrinkReverse);
  // Leaving the shell comes before the jump within the same round, so this round needs 40 frames
  // more than a plain one.
  step(kJumpFrames + 40);
  EXPECT_EQ(columnOf(turtle), 11);
  EXPECT_EQ(turtle->getActionBar()->getCurAction(), ActionBar::e_actionDefense);
  EXPECT_EQ(turtle->getState(), JumpMonster::e_stand);
  turtle->dealCollisionWithWeapon(10, turtle->getPhysicsBody(), 1.0f, e_objSword);
  // Outside the shell a sword counts again: 60 - 10 = 50.
  EXPECT_EQ(turtle->getHP(), 50);

  // The hit just before does not cost the creature this round: it still gets from 11 to 9.
  round();  // jumps to 9 and hides again
  stepUntil([&] { return turtle->getState() == JumpMonster::e_shrink; }, 120);
  EXPECT_EQ(columnOf(turtle), 9);
}

TEST_F(MeleeTest, AHurtWhileLeavingTheShellCostsTheRound) {
  auto* turtle = spawn<AdvancedJumpMonster>(EnemyManager::e_adJumpMonster, kHeroColumn + 4);
  round();  // to hero + 2, then into the shell
  stepUntil([&] { return turtle->getState() == JumpMonster::e_shrink; }, 120);
  manager->action();
  EXPECT_EQ(turtle->getState(), JumpMonster::e_shrinkReverse);
  // The protection ends as soon as the creature starts to come out, so the sword does its 10
  // damage and the hurt clip replaces the one for leaving.
  turtle->dealCollisionWithWeapon(10, turtle->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(turtle->getHP(), 90);
  EXPECT_EQ(animation(turtle), "hurt");
  // The creature stands two columns ahead of the hero, within reach. Three seconds without a blow
  // show that the interrupted round is lost and not resumed.
  step(180);
  EXPECT_EQ(attacksOnHero(), 0);
  EXPECT_EQ(turtle->getState(), JumpMonster::e_stand);
  // Out of its shell it strikes at the next round.
  manager->action();
  stepUntil([&] { return attacksOnHero() > 0; }, 180);
  EXPECT_EQ(hero->getHeroHP(), 150);
}

TEST_F(MeleeTest, TheGuardsShieldTakesTheFirstBlowAndTheBlowsInItsBlockFrames) {
  auto* guard = spawn<XingTianMonster>(EnemyManager::e_xingTianMonster, 20);
  ASSERT_NE(guard->getShield(), nullptr);
  eng::Timeline* tl = guard->getCurTimeline();
  // The block frames are a stretch within the longer shieldWhole clip. The test lands blows inside
  // that stretch and after it.
  const eng::AnimationInfo block = tl->getAnimationInfo("shield");

  // The first blow is swallowed whatever its size: 1000 would kill the guard three times over, yet
  // HP stays at 300.
  guard->dealCollisionWithWeapon(1000, guard->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(guard->getHP(), 300);
  EXPECT_TRUE(guard->shieldUp());
  EXPECT_EQ(animation(guard), "shieldWhole");

  // Moves a little way into the block frames, so that the jump back to the first frame of
  // shieldWhole can be seen after the next blow.
  stepUntil([&] { return tl->getCurrentFrame() > block.startIndex + 2; }, 60);
  guard->dealCollisionWithWeapon(80, guard->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(guard->getHP(), 300);
  EXPECT_TRUE(guard->shieldUp());
  EXPECT_EQ(tl->getCurrentFrame(), tl->getAnimationInfo("shieldWhole").startIndex);  // the block starts again

  stepUntil([&] { return tl->getCurrentFrame() > block.endIndex; }, 120);
  // Makes sure that the clip is still running past its block frames; once it had ended, the shield
  // would be gone anyway and the next blow would prove nothing.
  ASSERT_EQ(animation(guard), "shieldWhole");
  guard->dealCollisionWithWeapon(80, guard->getPhysicsBody(), 1.0f, e_objSword);
  // Past the block frames the blow takes its full 80 and removes the shield too, so the following
  // 20 also goes straight to HP: 300, 220, 200.
  EXPECT_EQ(guard->getHP(), 220);
  EXPECT_FALSE(guard->shieldUp());
  EXPECT_EQ(animation(guard), "hurt");
  guard->dealCollisionWithWeapon(20, guard->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(guard->getHP(), 200);
}

TEST_F(MeleeTest, TheGuardsShieldIsGoneOnceItsBlockEnds) {
  auto* guard = spawn<XingTianMonster>(EnemyManager::e_xingTianMonster, 20);
  // Even a blow of 5 uses the shield up. No second blow is needed: when the clip ends undisturbed
  // the shield is gone, and the next 50 leave 250 HP.
  guard->dealCollisionWithWeapon(5, guard->getPhysicsBody(), 1.0f, e_objSword);
  stepUntil([&] { return guard->getState() == JumpMonster::e_stand; }, 120);
  EXPECT_FALSE(guard->shieldUp());
  guard->dealCollisionWithWeapon(50, guard->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(guard->getHP(), 250);
}

}  // namespace

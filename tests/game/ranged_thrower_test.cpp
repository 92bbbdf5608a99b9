// The headless thrower: its patrol bounds, the round that alternates a throw
// and a move, the help post of the throw, and the hits that cancel the throw.
#include "enemies_fixture.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyRangeWeapons.h"
#include "enemies/NoHandMonster.h"
#include "enemies/RangedWeaponsManager.h"

namespace {

using enemytest::columnX;
using enemytest::EnemyTest;
using enemytest::kGroundY;
using enemytest::kHeroColumn;
using enemytest::writeMap;

// 122 steps let a walk begun by a move run to its end: the rounds below step this many and then
// expect the thrower standing on its patrol point.
constexpr int kMoveFrames = 2 * 60 + 2;

// Adds a weapons manager to the fixture's scene, so a throw has somewhere to put its jar and a
// test can count what was thrown.
class ThrowerTest : public EnemyTest {
 protected:
  // The base goes first because scene and log come from it. The table tests also call this by
  // hand, to give each row a fresh world.
  void SetUp() override {
    EnemyTest::SetUp();
    weapons = RangedWeaponsManager::create();
    scene->addChild(weapons, 51);
    log.listen({GameNotifications::showHelp});
  }
  // Spawns through the manager and takes the newest live enemy. The pointer is borrowed: the live
  // list holds the enemy, so it must not be used once the list has dropped it. Null means the
  // newest enemy is of another type.
  NoHandMonster* thrower(int column, const std::string& variant = "") {
    manager->createEnemy(EnemyManager::e_noHandMonster, eng::Vec2(columnX(column), kGroundY), 12.0f,
                         hero->getPosition(), variant);
    return dynamic_cast<NoHandMonster*>(manager->getLiveEnemies().back().get());
  }
  // Finds the playing animation by comparing the timeline's start and end frames with each named
  // range. Both ends must match; an empty string means none of the four is playing.
  static std::string animation(EnemyBase* e) {
    eng::Timeline* tl = e->getCurTimeline();
    for (const char* name : {"stand", "move", "attack", "hurt"})
      if (tl->getAnimationInfo(name).startIndex == tl->getStartFrame() &&
          tl->getAnimationInfo(name).endIndex == tl->getEndFrame())
        return name;
    return "";
  }
  static int icon(EnemyBase* e) { return e->getActionBar()->getCurAction(); }
  // Returns the first weapon among the manager's children, or null. It doesn't check that there is
  // just one, so a test that cares compares getWeaponCount() as well.
  EnemyRangeWeaponBase* onlyWeapon() const {
    for (eng::Node* n : weapons->getChildren())
      if (auto* w = dynamic_cast<EnemyRangeWeaponBase*>(n)) return w;
    return nullptr;
  }

  RangedWeaponsManager* weapons = nullptr;
};

// Index 0 is the bound on the plus side, 1 the start column and 2 the bound on the minus side.
// From column 20 on flat ground that gives columns 22, 20 and 18. With a gap at 21 column 22 still
// counts, so the bound stays +2; with the gap at 22 only column 21 is left, so it is +1.
TEST_F(ThrowerTest, PatrolBoundsAreTheFartherOfTwoTilesWithGroundAtItsLevel) {
  const struct {
    const char* what;
    std::set<int> gaps;
    int column;
    int towardsPlus, towardsMinus;  // in columns from the start
  } cases[] = {
      {"flat ground", {}, 20, 2, -2},
      {"a gap next to it: the tile beyond still counts", {21}, 20, 2, -2},
      {"ground one tile further only", {22}, 20, 1, -2},
      {"no ground beside it", {18, 19, 21, 22}, 20, 0, 0},
      {"the screen's right edge", {}, 39, 0, -2},
      {"one tile from the edge", {}, 38, 1, -2},
  };
  for (const auto& c : cases) {
    // The framework has already run SetUp once and runs TearDown again at the end, so both must
    // stand being repeated.
    SetUp();
    // Column, number of gaps and the letter together keep the file names apart: {21} and {22} both
    // have one gap at column 20 and differ only by "a" and "b". The map goes in before the thrower
    // is made, since the bounds are worked out from its ground.
    useMap(writeMap("patrol" + std::to_string(c.column) + "_" + std::to_string(c.gaps.size()) +
                        (c.gaps.count(21) ? "a" : "b"),
                    c.gaps));
    NoHandMonster* m = thrower(c.column);
    ASSERT_NE(m, nullptr) << c.what;
    EXPECT_FLOAT_EQ(m->getPatrolX(0), columnX(c.column + c.towardsPlus)) << c.what;
    EXPECT_FLOAT_EQ(m->getPatrolX(1), columnX(c.column)) << c.what;
    EXPECT_FLOAT_EQ(m->getPatrolX(2), columnX(c.column + c.towardsMinus)) << c.what;
    EXPECT_EQ(m->getPatrolIndex(), 1) << c.what;
    TearDown();
  }
}

TEST_F(ThrowerTest, ItStartsStandingWithTheThrowAnnounced) {
  NoHandMonster* m = thrower(20);
  EXPECT_EQ(m->getState(), NoHandMonster::e_standing);
  EXPECT_EQ(animation(m), "stand");
  EXPECT_EQ(m->getHP(), 250);
  EXPECT_EQ(m->getMaxHP(), 250);
  EXPECT_EQ(m->getResistance(), 0);
  EXPECT_TRUE(m->getWillAttack());
  EXPECT_EQ(icon(m), ActionBar::e_actionAttack);
  EXPECT_NE(m->getLaunchNode(), nullptr);
  EXPECT_EQ(m->getName(), "");
}

TEST_F(ThrowerTest, ThrowRoundThenMoveRoundAndSoOn) {
  NoHandMonster* m = thrower(20);
  // One action() plays one round. The first is the throw announced at the start, and from then on
  // the icon shows waiting instead of attack.
  manager->action();
  EXPECT_EQ(m->getState(), NoHandMonster::e_attacking);
  EXPECT_EQ(animation(m), "attack");
  EXPECT_EQ(icon(m), ActionBar::e_actionWait);
  EXPECT_EQ(log.count("showHelp lightHeavy"), 1);
  EXPECT_EQ(weapons->getWeaponCount(), 0u);
  // The jar leaves the hand at the frame event, towards the hero's chest.
  stepUntil([&] { return weapons->getWeaponCount() > 0; }, 120);
  ASSERT_EQ(weapons->getWeaponCount(), 1u);
  auto* jar = dynamic_cast<NoHandMonsterWeapon*>(onlyWeapon());
  ASSERT_NE(jar, nullptr);
  EXPECT_EQ(jar->getATK(), 50);
  EXPECT_NEAR(jar->getLookPosition().x, m->launchPoint().x, 20);
  const float startX = jar->getLookPosition().x;
  // The flight time follows the horizontal distance at 8 s per 1280 units, so a hero 640 units
  // away is reached in 4 s. The start is read only after the jar has appeared, hence the
  // tolerance.
  EXPECT_NEAR(jar->getFlightTime(), (startX - hero->getPosition().x) * 8 / 1280, 0.05f);
  stepUntil([&] { return m->getState() == NoHandMonster::e_standing; }, 120);
  EXPECT_EQ(animation(m), "stand");

  // The move rounds walk it along its patrol: the index steps one way to the
  // end, then turns back through the middle.
  bool dir = m->getDirectionFlag();
  int index = 1;
  for (int round = 0; round < 4; ++round) {
    manager->action();
    EXPECT_EQ(m->getState(), NoHandMonster::e_moving) << round;
    EXPECT_EQ(animation(m), "move") << round;
    // The icon announces the next round, so it already shows the attack while the thrower walks.
    EXPECT_EQ(icon(m), ActionBar::e_actionAttack) << round;
    if (dir) {
      if (index == 0) { index = 1; dir = false; } else { --index; }
    } else {
      if (index == 2) { index = 1; dir = true; } else { ++index; }
    }
    EXPECT_EQ(m->getPatrolIndex(), index) << round;
    step(kMoveFrames);
    EXPECT_FLOAT_EQ(m->getLookNode()->getPositionX(), m->getPatrolX(index)) << round;
    EXPECT_EQ(m->getState(), NoHandMonster::e_standing) << round;
    manager->action();  // and throws again
    EXPECT_EQ(m->getState(), NoHandMonster::e_attacking) << round;
    stepUntil([&] { return m->getState() == NoHandMonster::e_standing; }, 120);
  }
  // One post for the first throw and one for each of the four in the loop: the help is posted on
  // every throw, not just the first.
  EXPECT_EQ(log.count("showHelp lightHeavy"), 5);
}

// A cancelled throw shows in three places: getWillAttack() turns false, the icon goes to none, and
// the next action() is a move.
TEST_F(ThrowerTest, AHitBeforeTheThrowCancelsIt) {
  const struct {
    const char* what;
    bool moving;       // hit while walking (no flinch) rather than standing
    bool frozen;       // frozen: nothing is cancelled
    bool hurtPlays;
    bool throwsNext;
  } cases[] = {
      {"standing: flinches, moves instead of throwing", false, false, true, false},
      {"walking: no flinch, still cancelled", true, false, false, false},
      {"frozen: neither flinch nor cancel", false, true, false, true},
  };
  for (const auto& c : cases) {
    SetUp();
    NoHandMonster* m = thrower(20);
    if (c.moving) {
      // The first round is a throw, so it is played out before move() is called directly. That
      // leaves the thrower walking with the next throw announced, the state this row needs.
      manager->action();  // throw
      stepUntil([&] { return m->getState() == NoHandMonster::e_standing; }, 120);
      m->move();          // walking, with the throw announced
      ASSERT_EQ(m->getState(), NoHandMonster::e_moving);
    }
    if (c.frozen) m->dealCollisionWithSwordProperty(e_iceProperty, nullptr);
    const int hp = m->getHP();
    m->dealCollisionWithWeapon(40, m->getPhysicsBody(), 0.5f, e_objSword);
    // The hit of 40 is scaled by 0.5 to 20, and resistance is 0. The frozen row loses the same
    // health; only the flinch and the cancelling are held back.
    EXPECT_EQ(m->getHP(), hp - 20) << c.what;
    EXPECT_EQ(animation(m) == "hurt", c.hurtPlays) << c.what;
    EXPECT_EQ(m->getWillAttack(), c.throwsNext) << c.what;
    EXPECT_EQ(icon(m), c.throwsNext ? ActionBar::e_actionAttack : ActionBar::e_actionNone) << c.what;
    // The wait lets the flinch or the walk finish before the next round is asked for. The frozen
    // row is left out because its throw still stands, so no move is due.
    if (!c.frozen) {
      step(kMoveFrames);
      manager->action();
      EXPECT_EQ(m->getState(), NoHandMonster::e_moving) << c.what;
    }
    TearDown();
  }
}

TEST_F(ThrowerTest, DeathSwitchesItOffAndStopsItsWalk) {
  NoHandMonster* m = thrower(20);
  m->move();
  // 300 against 250 health leaves -50. The value isn't clamped at zero, and the later hit of 50
  // must leave it there, since a dead thrower takes no more damage.
  m->dealCollisionWithWeapon(300, m->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_FALSE(m->getAlive());
  EXPECT_EQ(m->getState(), NoHandMonster::e_dead);
  EXPECT_FALSE(m->getLookNode()->isVisible());
  EXPECT_FALSE(m->getPhysicsBody()->isEnabled());
  m->dealCollisionWithWeapon(50, m->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(m->getHP(), -50);
  // The thrower leaves the live list only as time passes, so m is not touched after these steps.
  step(kMoveFrames);
  EXPECT_TRUE(manager->getLiveEnemies().empty());
}

// The variant given at creation becomes the thrower's name and must also reach the jar, where it
// is read from the name of the look node.
TEST_F(ThrowerTest, TheIceThrowerThrowsIce) {
  NoHandMonster* m = thrower(20, "ice");
  EXPECT_EQ(m->getName(), "ice");
  manager->action();
  stepUntil([&] { return weapons->getWeaponCount() > 0; }, 120);
  EnemyRangeWeaponBase* w = onlyWeapon();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->getLookNode()->getName(), "ice");
}

TEST_F(ThrowerTest, TheMapSpawnsThrowers) {
  // The object group places one thrower at column 25 and one at 30, so enemyGenerate() must yield
  // two enemies of this type.
  useMap(writeMap("throwers", {}, enemytest::objectGroup("noHandMonster", {25, 30})));
  manager->enemyGenerate(hero->getPosition(), "");
  ASSERT_EQ(manager->getLiveEnemies().size(), 2u);
  for (const auto& e : manager->getLiveEnemies()) EXPECT_NE(dynamic_cast<NoHandMonster*>(e.get()), nullptr);
}

}  // namespace

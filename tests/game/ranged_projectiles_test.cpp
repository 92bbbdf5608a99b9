// Enemy projectiles: their flights, which contacts end them, the attack they
// post on the hero, delayed removal and the end of the level.
#include <cmath>

#include "common/CollisionMaskManager.h"
#include "common/EffectsManager.h"
#include "enemies_fixture.h"
#include "enemies/EnemyRangeWeapons.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/physics/PhysicsBody.h"

namespace {

using enemytest::EnemyTest;
using eng::Vec2;

// Makes projectiles straight through the manager, without a monster to throw them, and ends them
// through dealCollisionHappen, whose arguments are the projectile, what it touched, a delay in
// seconds and whether to show an effect. Flights are checked from velocity and position over
// counted frames, at 60 a second. Contacts are checked in three places: the alive flag, the
// manager's list and the log of attacks on the hero. An ended projectile leaves the manager, so
// tests that look into one afterwards hold a reference of their own.
class ProjectileTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    // Keeps the log to warnings while these tests make their many shots. TearDown sets it back.
    eng::Log::setLevel(eng::LogLevel::Warn);
    weapons = RangedWeaponsManager::create();
    scene->addChild(weapons, 51);
    effects = EffectsManager::getInstance();
    // The shared effects node may already have a parent, and a node can hang under only one.
    if (!effects->getParent()) scene->addChild(effects, 60);
  }
  void TearDown() override {
    // The base is torn down first, so its messages still fall under the raised log level.
    EnemyTest::TearDown();
    eng::Log::setLevel(eng::LogLevel::Info);
  }
  // Gives back a plain pointer that does not keep the projectile alive. The default flight goes
  // 400 units to the left and 14 up.
  EnemyRangeWeaponBase* shoot(RangedWeaponsKind kind, Vec2 from = {600, 100}, Vec2 to = {200, 114}) {
    EnemyRangeWeaponBase* w = weapons->createWeapon(50, from, to, kind, 0, 0);
    step();
    return w;
  }
  static Vec2 velocity(EnemyRangeWeaponBase* w) { return w->getRangedWeaponsPhysicsBody()->getVelocity(); }

  RangedWeaponsManager* weapons = nullptr;
  EffectsManager* effects = nullptr;
};

TEST_F(ProjectileTest, TheManagerIsTheOneTheWorldMade) {
  EXPECT_EQ(RangedWeaponsManager::getInstance(), weapons);
  // A kind outside the known ones gives null and leaves nothing in the list.
  EXPECT_EQ(weapons->createWeapon(50, {0, 0}, {1, 1}, RangedWeaponsKind(42), 0, 0), nullptr);
  EXPECT_EQ(weapons->getWeaponCount(), 0u);
}

TEST_F(ProjectileTest, EachKindHasItsBodyTagRowAndName) {
  // The archer's bolt is the odd one out, with a laser tag and mask. The ghost's weapon shares the
  // common tag but has a mask row of its own.
  const struct {
    RangedWeaponsKind kind;
    int tag, row;
    bool ice;
  } cases[] = {
      {e_noHandWeapon, e_rangedWeaponObject, e_rangedWeaponMask, false},
      {e_noHandIceWeapon, e_rangedWeaponObject, e_rangedWeaponMask, true},
      {e_ghostWeapon, e_rangedWeaponObject, e_ghostWeaponMask, true},
      {e_townBossWeapon, e_rangedWeaponObject, e_rangedWeaponMask, false},
      {e_iceBossWeapon, e_rangedWeaponObject, e_rangedWeaponMask, true},
      {e_towerBossWeapon, e_rangedWeaponObject, e_rangedWeaponMask, true},
      {e_archerWeapon, e_laserObject, e_laserMask, false},
  };
  for (const auto& c : cases) {
    EnemyRangeWeaponBase* w = shoot(c.kind);
    ASSERT_NE(w, nullptr) << c.kind;
    eng::PhysicsBody* b = w->getRangedWeaponsPhysicsBody();
    EXPECT_EQ(b->getTag(), c.tag) << c.kind;
    EXPECT_EQ(b->getCategoryBitmask(), CollisionMaskManager::getInstance()->getMaskGroup(c.row)->category)
        << c.kind;
    EXPECT_FALSE(b->isGravityEnabled()) << c.kind;
    EXPECT_EQ(w->getLookNode()->getName() == "ice", c.ice) << c.kind;
    EXPECT_EQ(weapons->searchCollisionWeapon(b), w) << c.kind;
    EXPECT_EQ(w->getLocalZOrder(), 8) << c.kind;
  }
  // One per row, as nothing is removed inside the loop.
  EXPECT_EQ(weapons->getWeaponCount(), 7u);
  EXPECT_EQ(weapons->searchCollisionWeapon(nullptr), nullptr);
}

TEST_F(ProjectileTest, TheJarArcsToItsTargetAndFliesOnInTheSameDirection) {
  auto* jar = dynamic_cast<NoHandMonsterWeapon*>(shoot(e_noHandWeapon));
  ASSERT_NE(jar, nullptr);
  // 400 units across at 160 a second take 2.5 seconds.
  EXPECT_FLOAT_EQ(jar->getFlightTime(), 400 * 8 / 1280.f);  // 160 units a second across
  // The box is the sizing node's 50 x scale.
  float top = 0;
  // The condition also records the highest point on the way, as it is checked while the flight
  // goes on.
  const int frames = stepUntil([&] {
    top = std::max(top, jar->getLookPosition().y);
    return jar->getLanded();
  });
  // 2.5 seconds at 60 frames.
  EXPECT_NEAR(frames, 150, 2);
  EXPECT_GT(top, 100 + 150);  // a high arc (height 160)
  // A frame moves the jar about 2.7 units across, so a tolerance of 5 covers the extra step.
  EXPECT_NEAR(jar->getLookPosition().x, 200, 5);  // one step past the landing
  EXPECT_NEAR(jar->getLookPosition().y, 114, 5);
  const Vec2 v = velocity(jar);
  EXPECT_LT(v.x, -100);  // it was going left and down, and goes on so
  EXPECT_LT(v.y, -100);
  EXPECT_FLOAT_EQ(jar->getDirection().x, v.x);
  // The stored direction has its vertical part turned round compared with the velocity.
  EXPECT_FLOAT_EQ(jar->getDirection().y, -v.y);
  const Vec2 landed = jar->getLookPosition();
  step(30);
  // 30 frames are half a second, and without gravity the jar keeps to a straight line, so it
  // covers half its velocity.
  EXPECT_NEAR(jar->getLookPosition().x, landed.x + v.x * 0.5f, 3);
  EXPECT_NEAR(jar->getLookPosition().y, landed.y + v.y * 0.5f, 3);
  EXPECT_TRUE(jar->getAlive());
}

TEST_F(ProjectileTest, SpeedsAcrossDoNotDependOnTheDistance) {
  // The ghost's weapon keeps 1280 / 4.5, about 284 units a second across, and climbs so as to be
  // 50 higher at the target: about 36 a second over 400 units, 18 over 800. The boss weapons keep
  // 225 along their path: towards (-400, 300), 500 long, that gives (-180, 135).
  const struct {
    RangedWeaponsKind kind;
    Vec2 from, to;
    Vec2 v;
  } cases[] = {
      {e_ghostWeapon, {600, 100}, {200, 100}, {-1280 / 4.5f, 50 * 1280 / 4.5f / 400}},
      {e_ghostWeapon, {1000, 100}, {200, 100}, {-1280 / 4.5f, 50 * 1280 / 4.5f / 800}},
      {e_archerWeapon, {600, 300}, {-200, 300}, {-640, 0}},
      {e_archerWeapon, {1200, 300}, {-200, 300}, {-640, 0}},
      {e_archerWeapon, {-200, 300}, {-200, 300}, {-640, 0}},  // no distance at all
      {e_iceBossWeapon, {600, 100}, {600, 100}, {-225, 0}},   // aimed at itself: left
      {e_iceBossWeapon, {600, 100}, {600, 500}, {0, 225}},
      {e_towerBossWeapon, {600, 100}, {200, 400}, {-180, 135}},
  };
  for (const auto& c : cases) {
    EnemyRangeWeaponBase* w = weapons->createWeapon(50, c.from, c.to, c.kind, 0, 0);
    ASSERT_NE(w, nullptr);
    // Read without a step in between, so the velocity has to be set on creation.
    const Vec2 v = velocity(w);
    EXPECT_NEAR(v.x, c.v.x, 0.5f) << c.kind << " from " << c.from.x;
    EXPECT_NEAR(v.y, c.v.y, 0.5f) << c.kind << " from " << c.from.x;
    // With start and target in one point there is no direction to work out, and a division by zero
    // length would show up here as a value that is not finite.
    EXPECT_TRUE(std::isfinite(w->getLookNode()->getRotation()));
  }
}

TEST_F(ProjectileTest, ATargetBehindTheThrowerStillGivesAFlight) {
  auto* jar = dynamic_cast<NoHandMonsterWeapon*>(shoot(e_noHandWeapon, {200, 100}, {200, 100}));
  ASSERT_NE(jar, nullptr);
  // No distance would mean a flight of no time, so the minimum applies and the velocity can still
  // be worked out.
  EXPECT_FLOAT_EQ(jar->getFlightTime(), LobbedRangeWeapon::kMinFlightTime);
  stepUntil([&] { return jar->getLanded(); }, 30);
  EXPECT_TRUE(jar->getLanded());
  EXPECT_TRUE(std::isfinite(velocity(jar).x));
}

TEST_F(ProjectileTest, WhatEndsAProjectile) {
  // e_objEnemy (1) and e_objBoss (11) stand for "any other".
  const CollisionObjectKind kinds[] = {e_objHero,     e_objBoundary,   e_objObstacle,   e_objSword,
                                       e_objStoneDoor, e_objOrganSwitch, e_objHeroShield, e_objFallingOrgan,
                                       e_objEnemy,     e_objBoss};
  // "yynynnynnn" reads as ended by the hero, the boundary, a sword and the hero's shield, and by
  // nothing else. The bolt ends on the hero here too, because this test passes a delay of 0.
  const struct {
    RangedWeaponsKind kind;
    const char* ends;  // one letter per kind above
    const char* attack;
  } cases[] = {
      {e_noHandWeapon, "yyyyyyyynn", "attackHeroSuccess atk 50 kind 8 ranged"},
      {e_townBossWeapon, "yyyyyyyynn", "attackHeroSuccess atk 50 kind 8 ranged"},
      {e_iceBossWeapon, "yyyyyyyynn", "attackHeroSuccess atk 50 kind 8 ranged"},
      {e_ghostWeapon, "yynynnynnn", "attackHeroSuccess atk 50 kind 8 ranged"},
      {e_archerWeapon, "yynynnynnn", "attackHeroSuccess atk 50 kind 10 ranged"},
  };
  for (const auto& c : cases)
    for (size_t i = 0; i < std::size(kinds); ++i) {
      // Emptied for each shot, so that the first line and the count of attacks belong to this
      // projectile alone.
      log.lines.clear();
      EnemyRangeWeaponBase* w = shoot(c.kind);
      // Holds the projectile past its end, since its flag, parent and hit mark are read after the
      // manager has dropped it.
      eng::RefPtr<EnemyRangeWeaponBase> keep(w);
      weapons->dealCollisionHappen(w, kinds[i], 0, false);
      const bool ends = c.ends[i] == 'y';
      EXPECT_EQ(!w->getAlive(), ends) << c.kind << " on " << kinds[i];
      EXPECT_EQ(weapons->contains(w), !ends) << c.kind << " on " << kinds[i];
      EXPECT_EQ(w->getParent() == nullptr, ends) << c.kind << " on " << kinds[i];
      if (kinds[i] == e_objHero) {
        ASSERT_FALSE(log.lines.empty()) << c.kind;
        EXPECT_EQ(log.lines.front(), c.attack);
        EXPECT_TRUE(w->getHitHero());
      } else {
        EXPECT_EQ(attacksOnHero(), 0) << c.kind << " on " << kinds[i];
      }
      // Takes away the ones that passed, before the next shot.
      weapons->clearAllWeapons();
    }
}

TEST_F(ProjectileTest, AProjectileOnTheHeroHurtsHimOnceAndShowsTheRangeHit) {
  eng::RefPtr<EnemyRangeWeaponBase> w(shoot(e_noHandWeapon));
  // Counted after the shot, so that the difference is down to the contacts alone.
  const size_t effectsBefore = effects->getChildrenCount();
  weapons->dealCollisionHappen(w.get(), e_objHero, 0, true);
  weapons->dealCollisionHappen(w.get(), e_objHero, 0, true);  // already ended: nothing
  EXPECT_EQ(attacksOnHero(), 1);
  // Two contacts, but only one loss of 50 from 200.
  EXPECT_EQ(hero->getHeroHP(), 150);
  EXPECT_EQ(effects->getChildrenCount(), effectsBefore + 1);
  EXPECT_EQ(weapons->getWeaponCount(), 0u);
}

TEST_F(ProjectileTest, EffectsOnlyWhenAsked) {
  for (bool withEffect : {false, true}) {
    EnemyRangeWeaponBase* w = shoot(e_noHandIceWeapon);
    // Taken anew in each pass, as the effect of an earlier pass may still be there.
    const size_t before = effects->getChildrenCount();
    weapons->dealCollisionHappen(w, e_objSword, 0, withEffect);
    EXPECT_EQ(effects->getChildrenCount(), before + (withEffect ? 1 : 0));
  }
}

TEST_F(ProjectileTest, TheBoltPassesThroughTheHeroAndVanishesASecondLater) {
  EnemyRangeWeaponBase* bolt = shoot(e_archerWeapon, {600, 100}, {-200, 100});
  weapons->dealCollisionHappen(bolt, e_objHero, 1.0f, false);
  EXPECT_EQ(log.lines.front(), "attackHeroSuccess atk 50 kind 10 ranged");
  // 0.9 seconds, just short of the delay. At 640 units a second the bolt has gone about 576 by
  // then, well past the 500 checked below.
  step(54);
  EXPECT_TRUE(bolt->getAlive());
  EXPECT_TRUE(weapons->contains(bolt));
  EXPECT_LT(bolt->getLookPosition().x, 600 - 500);  // still flying
  // 64 frames in all, past the one-second mark.
  step(10);
  EXPECT_FALSE(weapons->contains(bolt));
}

// The manager keeps a single pending removal. The second call comes at frame 30 and takes the
// place of the first, which was due at frame 60. At frame 100 the second bolt, due at 90, is gone
// and the first is still listed.
TEST_F(ProjectileTest, ALaterDelayedRemovalReplacesAPendingOne) {
  EnemyRangeWeaponBase* first = shoot(e_archerWeapon);
  EnemyRangeWeaponBase* second = shoot(e_archerWeapon);
  weapons->dealCollisionHappen(first, e_objHero, 1.0f, false);
  step(30);
  weapons->dealCollisionHappen(second, e_objHero, 1.0f, false);
  step(70);
  EXPECT_TRUE(weapons->contains(first));  // flies on until something else ends it
  EXPECT_FALSE(weapons->contains(second));
  // With no delay the removal is done on the spot and needs no timer.
  weapons->dealCollisionHappen(first, e_objBoundary, 0, false);
  EXPECT_FALSE(weapons->contains(first));
}

TEST_F(ProjectileTest, TheEndOfTheLevelEndsEveryProjectileWithoutEffect) {
  EnemyRangeWeaponBase* bolt = shoot(e_archerWeapon);
  eng::RefPtr<EnemyRangeWeaponBase> keep(bolt);
  shoot(e_noHandWeapon);
  shoot(e_ghostWeapon);
  // Leaves a delayed removal pending, so that the end of the level has one to drop.
  weapons->dealCollisionHappen(bolt, e_objHero, 1.0f, false);
  const size_t before = effects->getChildrenCount();
  weapons->levelOver();
  EXPECT_EQ(weapons->getWeaponCount(), 0u);
  EXPECT_EQ(weapons->getChildrenCount(), 0u);
  // The projectiles end without leaving an effect behind, unlike a contact that asks for one.
  EXPECT_EQ(effects->getChildrenCount(), before);
  EXPECT_FALSE(bolt->getAlive());
  // One and a half seconds, longer than the dropped delay of one second.
  step(90);  // the dropped removal does not come back
  EXPECT_EQ(weapons->getWeaponCount(), 0u);
}

}  // namespace

// The world layer's projectile contacts on the real battle scene (town level
// 1): a projectile ends (or passes) on what it touched, whichever body the
// contact names first; on the hero it strikes once.
#include <gtest/gtest.h>

#include "battle_fixture.h"

#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/EffectsManager.h"
#include "common/GameNotifications.h"
#include "enemies/EnemyRangeWeaponBase.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/storage/KeyValueStore.h"
#include "swords/Hero.h"
#include "swords/LightSwordManager.h"
#include "swords/SwordsManager.h"

namespace {

using eng::Vec2;

// Hands contacts straight to the world layer's dealContactBegin instead of waiting for bodies to
// meet, so that both orders of the two bodies can be tried at will. One side is the body of a
// projectile made by the world's own manager, the other usually a bare body that carries nothing
// but a tag. Strikes on the hero are counted from the posted notification, and the manager's list
// tells whether a projectile was removed. The last test makes no contacts by hand and lets
// projectiles fly until the scene ends them.
class RangedContacts : public BattleFixture {
 protected:
  void SetUp() override {
    auto& nc = eng::NotificationCenter::instance();
    nc.addObserver(this, GameNotifications::attackHeroSuccess, [this](eng::Ref*) { ++attacks; });
    // Leaves SetUp if the battle failed to start, since the lines below reach into the world it
    // builds.
    ASSERT_NO_FATAL_FAILURE(startBattle());
    weapons = RangedWeaponsManager::getInstance();
    // The scene's real border body, used for the boundary rows in place of a made-up one.
    border = world->getChildByName("worldBorder")->getPhysicsBody();
  }
  // Returns a counted reference, so a test can still ask the projectile whether it is alive after
  // the manager has let go of it.
  eng::RefPtr<EnemyRangeWeaponBase> shoot(RangedWeaponsKind kind) {
    eng::RefPtr<EnemyRangeWeaponBase> w(weapons->createWeapon(50, {900, 300}, {300, 200}, kind, 0, 0));
    step();
    return w;
  }
  // A body with no node behind it, which is enough where the world layer tells the other side of a
  // contact by its tag.
  static eng::RefPtr<eng::PhysicsBody> tagged(int tag) {
    eng::RefPtr<eng::PhysicsBody> b(eng::PhysicsBody::createBox(eng::Size(10, 10)));
    b->setTag(tag);
    return b;
  }

  int attacks = 0;
  RangedWeaponsManager* weapons = nullptr;
  eng::PhysicsBody* border = nullptr;
};

TEST_F(RangedContacts, TheWorldOwnsTheManagerTheMonstersUse) {
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(weapons->getParent(), world->getBattlefieldRoot());
}

TEST_F(RangedContacts, AProjectileEndsOrPassesOnWhatItTouchedInEitherOrder) {
  // The two kinds differ on solid things: obstacles, crushers and doors stop the thrown weapon but
  // let the ghost's through. The hero, the boundary and the shield end both.
  const struct {
    RangedWeaponsKind kind;
    int tag;
    bool ends;
  } table[] = {
      {e_noHandWeapon, e_heroObject, true},         {e_noHandWeapon, e_boundaryObject, true},
      {e_noHandWeapon, e_obstacleObject, true},     {e_noHandWeapon, e_crushOrganObject, true},
      {e_noHandWeapon, e_openDoorOrganObject, true}, {e_noHandWeapon, e_fallingOrganObject, true},
      {e_noHandWeapon, e_heroShieldObject, true},   {e_noHandWeapon, e_elevatorOrganObject, false},
      {e_noHandWeapon, e_fallingTriggerObject, false}, {e_noHandWeapon, e_enemyObject, false},
      {e_ghostWeapon, e_heroObject, true},          {e_ghostWeapon, e_boundaryObject, true},
      {e_ghostWeapon, e_obstacleObject, false},     {e_ghostWeapon, e_crushOrganObject, false},
      {e_ghostWeapon, e_openDoorOrganObject, false}, {e_ghostWeapon, e_heroShieldObject, true},
  };
  // Sixteen rows in two orders make 32 contacts, each with a new projectile.
  for (const auto& row : table)
    for (bool weaponFirst : {true, false}) {
      eng::RefPtr<EnemyRangeWeaponBase> w = shoot(row.kind);
      // The border is wrapped as well, so that both arms of the conditional have the same type and
      // the body is held for the whole pass.
      eng::RefPtr<eng::PhysicsBody> other =
          row.tag == e_boundaryObject ? eng::RefPtr<eng::PhysicsBody>(border) : tagged(row.tag);
      // The counter runs on through the whole table, so a row is judged by the difference and not
      // by the total.
      const int attacksBefore = attacks;
      eng::PhysicsBody* body = w->getRangedWeaponsPhysicsBody();
      if (weaponFirst) world->dealContactBegin(body, other.get());
      else world->dealContactBegin(other.get(), body);
      const std::string what = "kind " + std::to_string(row.kind) + " on tag " + std::to_string(row.tag) +
                               (weaponFirst ? " (projectile first)" : " (projectile second)");
      EXPECT_EQ(!w->getAlive(), row.ends) << what;
      EXPECT_EQ(weapons->contains(w.get()), !row.ends) << what;
      EXPECT_EQ(attacks - attacksBefore, row.tag == e_heroObject ? 1 : 0) << what;
      // A second contact with a projectile that has ended changes nothing.
      world->dealContactBegin(body, other.get());
      // Still one for a hero row after two contacts: the ended projectile is held by the reference
      // here, so its body can be named again, but it must not strike again.
      EXPECT_EQ(attacks - attacksBefore, row.tag == e_heroObject ? 1 : 0) << what;
      // Removes a projectile that passed through its target, so that the next pass starts with an
      // empty manager.
      weapons->levelOver();
    }
}

TEST_F(RangedContacts, AJarOnTheHeroHurtsHim) {
  Hero* hero = world->getHero();
  const int hp = hero->getHeroHP();
  eng::RefPtr<EnemyRangeWeaponBase> jar = shoot(e_noHandWeapon);
  // Only the tag makes this body the hero, yet the real hero loses the life.
  eng::RefPtr<eng::PhysicsBody> heroBody = tagged(e_heroObject);
  world->dealContactBegin(heroBody.get(), jar->getRangedWeaponsPhysicsBody());
  // The loss is the attack value of 50 that shoot gives to each projectile.
  EXPECT_EQ(hero->getHeroHP(), hp - 50);
}

TEST_F(RangedContacts, TheBoltStrikesOnceAndFliesOnThroughTheHeroForASecond) {
  eng::RefPtr<EnemyRangeWeaponBase> bolt = shoot(e_archerWeapon);
  eng::RefPtr<eng::PhysicsBody> heroBody = tagged(e_heroObject);
  world->dealContactBegin(bolt->getRangedWeaponsPhysicsBody(), heroBody.get());
  EXPECT_EQ(attacks, 1);
  // Unlike the jar, the bolt is still alive after the strike, because its removal is put off and
  // not done on contact.
  EXPECT_TRUE(bolt->getAlive());
  // At 60 frames a second, 50 frames fall short of the one-second delay and the 20 that follow
  // take it past, to 70.
  step(50);
  EXPECT_TRUE(weapons->contains(bolt.get()));
  step(20);
  EXPECT_FALSE(weapons->contains(bolt.get()));
  EXPECT_EQ(attacks, 1);
}

TEST_F(RangedContacts, ASwordDestroysAProjectile) {
  SwordsManager* swords = world->getSwordsManager();
  for (bool weaponFirst : {true, false}) {
    swords->shootSword({300, 300}, {300, 0}, e_normalProperty, e_swords);
    // Gives the shot two frames before the major sword is asked for.
    step(2);
    eng::RefPtr<SwordBase> sword(swords->getLightSwordManager()->getMajorSword());
    ASSERT_NE(sword, nullptr);
    eng::RefPtr<EnemyRangeWeaponBase> jar = shoot(e_noHandWeapon);
    if (weaponFirst) world->dealContactBegin(jar->getRangedWeaponsPhysicsBody(), sword->getSwordPhysicsBody());
    else world->dealContactBegin(sword->getSwordPhysicsBody(), jar->getRangedWeaponsPhysicsBody());
    EXPECT_FALSE(jar->getAlive()) << weaponFirst;
    EXPECT_FALSE(weapons->contains(jar.get())) << weaponFirst;
    // Clears the sword of this pass, so that the second order meets a new one.
    swords->levelOver();
    step();
  }
}

TEST_F(RangedContacts, ProjectilesLeftAloneEndOnTheLevelOrItsBorder) {
  // Start and target are chosen so that the flight goes on past the target and has to be ended by
  // the level.
  const struct {
    RangedWeaponsKind kind;
    Vec2 from, to;
  } cases[] = {
      {e_noHandWeapon, {900, 400}, {600, 500}},  // lands in the air, flies on down and left
      {e_archerWeapon, {900, 700}, {-200, 700}},  // level along the top, into the border
      {e_ghostWeapon, {900, 700}, {300, 650}},
  };
  for (const auto& c : cases) {
    eng::RefPtr<EnemyRangeWeaponBase> w(weapons->createWeapon(50, c.from, c.to, c.kind, 0, 0));
    // The cap of 900 frames, 15 seconds, turns a projectile that never ends into a failed check
    // instead of an endless loop.
    int frames = 0;
    while (w->getAlive() && frames < 900) {
      step();
      ++frames;
    }
    EXPECT_FALSE(w->getAlive()) << "kind " << c.kind << " still at " << w->getLookPosition().x << ","
                                << w->getLookPosition().y;
    // The alive flag alone would not show that the manager had dropped the projectile from its
    // list too.
    EXPECT_EQ(weapons->getWeaponCount(), 0u);
  }
}

}  // namespace

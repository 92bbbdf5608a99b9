// The town boss on the real battle scene: a sword on her hurt box (tag 24)
// damages her through the world layer's contact handlers, whichever body
// comes first; a sword on boss armour (tag 32) does nothing to her.
#include <gtest/gtest.h>

#include "battle_fixture.h"

#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/GameNotifications.h"
#include "enemies/EnemyManager.h"
#include "enemies/ShotModel.h"
#include "enemies/TownBoss.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/storage/KeyValueStore.h"
#include "swords/Hero.h"
#include "swords/LightSwordManager.h"
#include "swords/SwordBase.h"
#include "swords/SwordsManager.h"

namespace {

// Starts a real battle, puts one town boss on the field and counts the attacks posted against the
// hero. The tests then hand pairs of bodies straight to the world's contact handler, so no sword
// has to fly into her and both orders of a pair can be tried.
class BossContacts : public BattleFixture {
 protected:
  void SetUp() override {
    auto& nc = eng::NotificationCenter::instance();
    // Registered before the battle starts, so a blow posted during start-up would also show in the
    // count.
    nc.addObserver(this, GameNotifications::attackHeroSuccess, [this](eng::Ref*) { ++attacks; });
    ASSERT_NO_FATAL_FAILURE(startBattle());
    for (eng::Node* n : world->getBattlefieldRoot()->getChildren())
      if (auto* m = dynamic_cast<EnemyManager*>(n)) enemies = m;
    ASSERT_NE(enemies, nullptr);
    enemies->createEnemy(EnemyManager::e_townBoss, {1000, 200}, 12.0f, world->getHero()->getPosition(), "");
    boss = dynamic_cast<TownBoss*>(enemies->getLiveEnemies().back().get());
    ASSERT_NE(boss, nullptr);
    step();
  }
  // Returns a counted reference, so the sword and its body stay valid for the caller even if a
  // contact makes the manager let go of it.
  eng::RefPtr<SwordBase> sword() {
    SwordsManager* swords = world->getSwordsManager();
    swords->levelOver();
    step();
    swords->shootSword({300, 300}, {300, 0}, e_normalProperty, e_swords);
    step(2);
    return eng::RefPtr<SwordBase>(swords->getLightSwordManager()->getMajorSword());
  }

  int attacks = 0;
  EnemyManager* enemies = nullptr;
  TownBoss* boss = nullptr;
};

TEST_F(BossContacts, ASwordOnTheHurtBoxDamagesHerInEitherOrder) {
  eng::PhysicsBody* hurt = boss->getEnemyPhysicsBodys().front();
  int hp = boss->getHP();
  for (bool swordFirst : {true, false}) {
    eng::RefPtr<SwordBase> s = sword();
    ASSERT_NE(s, nullptr);
    // Read before the contact. The check for more than 0 matters, since with an attack of 0 the HP
    // comparison would pass without any damage.
    const int atk = s->getATK();
    ASSERT_GT(atk, 0);
    if (swordFirst) world->dealContactBegin(s->getSwordPhysicsBody(), hurt);
    else world->dealContactBegin(hurt, s->getSwordPhysicsBody());
    EXPECT_EQ(boss->getHP(), hp - atk) << swordFirst;
    // The same boss takes both hits, so the second pass measures from the HP the first one left.
    hp = boss->getHP();
  }
  EXPECT_EQ(attacks, 0);
}

TEST_F(BossContacts, ASwordOnArmourDoesNotHurtHer) {
  // A loose body with no node: apart from its shape, only the tag tells the handler what was hit.
  eng::RefPtr<eng::PhysicsBody> armour(eng::PhysicsBody::createBox(eng::Size(20, 20)));
  armour->setTag(e_bossNoAttackObject);
  const int hp = boss->getHP();
  for (bool swordFirst : {true, false}) {
    eng::RefPtr<SwordBase> s = sword();
    ASSERT_NE(s, nullptr);
    if (swordFirst) world->dealContactBegin(s->getSwordPhysicsBody(), armour.get());
    else world->dealContactBegin(armour.get(), s->getSwordPhysicsBody());
    EXPECT_EQ(boss->getHP(), hp) << swordFirst;
  }
}

TEST_F(BossContacts, HerHurtBoxOnTheHeroStrikesThroughTheBossHandler) {
  eng::RefPtr<eng::PhysicsBody> heroBody(eng::PhysicsBody::createBox(eng::Size(10, 10)));
  heroBody->setTag(e_heroObject);
  eng::RefPtr<eng::PhysicsBody> armour(eng::PhysicsBody::createBox(eng::Size(20, 20)));
  armour->setTag(e_bossNoAttackObject);
  world->dealContactBegin(armour.get(), heroBody.get());  // not hers: nothing
  EXPECT_EQ(attacks, 0);
  // The hurt body touching the hero reaches the boss through the same handler.
  world->dealBossCollisionWithHero(boss->getEnemyPhysicsBodys().front());
  // The count was still 0 after the armour contact, so this one attack comes from the hurt body
  // alone.
  EXPECT_EQ(attacks, 1);
}

}  // namespace

// A level is won or lost, never both: the last enemy falling while the
// hero's death plays, the hero falling after the level's end, and blows that
// arrive once the boss is beaten.
#include "battle/LevelChangeManager.h"
#include "battle_fixture.h"
#include "common/GameMessages.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyManager.h"
#include "swords/Hero.h"

namespace {

class OutcomeTest : public BattleFixture {
 protected:
  void SetUp() override {
    auto& nc = eng::NotificationCenter::instance();
    nc.addObserver(this, GameNotifications::levelOverComp, [this](eng::Ref*) { ++levelOvers; });
    nc.addObserver(this, GameNotifications::heroDeadComp, [this](eng::Ref*) { ++deaths; });
    ASSERT_NO_FATAL_FAILURE(startBattle());
    started = false;
  }
  Hero* hero() const { return world->getHero(); }
  EnemyManager* enemies() const {
    for (eng::Node* n : world->getBattlefieldRoot()->getChildren())
      if (auto* m = dynamic_cast<EnemyManager*>(n)) return m;
    return nullptr;
  }
  void killEveryEnemy() {
    std::vector<eng::RefPtr<EnemyBase>> all = enemies()->getLiveEnemies();
    for (const auto& e : all) e->dealCollisionWithWeapon(100000, nullptr, 1.0f, e_objSword);
  }
  static int stored(const char* name) {
    return eng::KeyValueStore::instance().getIntegerForKey(GlobalOperationsManager::playerKey(name), -1);
  }
  static std::string running() {
    eng::Scene* s = eng::Director::instance().getRunningScene();
    return s ? s->getName() : "";
  }
  int levelOvers = 0, deaths = 0;
};

TEST_F(OutcomeTest, TheLastEnemyFallingWhileTheHeroDiesDoesNotWinTheLevel) {
  const int passed = stored(StoredKeys::numOfPassSmallLevel);
  ASSERT_TRUE(hero()->dealCollisionWithEnemy(1000, e_objEnemy));
  ASSERT_TRUE(hero()->isDie());
  step(10);  // his death plays
  ASSERT_EQ(deaths, 0);
  killEveryEnemy();
  step(400);
  EXPECT_EQ(levelOvers, 0);
  EXPECT_FALSE(started) << "the next level started with a dead hero";
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(stored(StoredKeys::curNumOfSmallLevel), 1);
  EXPECT_EQ(stored(StoredKeys::numOfPassSmallLevel), passed);
  EXPECT_EQ(running(), "GameOverLayer");
}

TEST_F(OutcomeTest, APauseReplayWhileTheHeroDiesWaitsForTheGameOverScreen) {
  ASSERT_TRUE(hero()->dealCollisionWithEnemy(1000, e_objEnemy));
  eng::NotificationCenter::instance().postNotification(GameNotifications::pauseReplay);
  EXPECT_EQ(world->getLevelManager()->getCurLevel(), 1);
  step(400);
  EXPECT_EQ(levelOvers, 0);
  EXPECT_EQ(running(), "GameOverLayer");
}

TEST_F(OutcomeTest, AHeroFallingAfterTheLevelsEndDoesNotLoseIt) {
  killEveryEnemy();
  step(5);  // the enemy manager tells the level
  // A death that was already under way when the level ended: its end comes late.
  eng::NotificationCenter::instance().postNotification(GameNotifications::heroDeadComp);
  EXPECT_FALSE(hero()->dealCollisionWithEnemy(1000, e_objEnemy) && hero()->isDie());
  step(400);
  EXPECT_EQ(levelOvers, 1);
  EXPECT_TRUE(started) << "town 2 never started";
  EXPECT_EQ(world->getLevelManager()->getCurLevel(), 2);
  EXPECT_NE(running(), "GameOverLayer");
}

TEST_F(OutcomeTest, FromBossDieOnNoEnemyBlowLands) {
  const int hp = hero()->getHeroHP();
  eng::NotificationCenter::instance().postNotification(GameNotifications::bossDie);
  // A projectile in flight (kind 8), a melee blow (kind 1) and a laser (kind 10).
  for (CollisionObjectKind kind : {e_objRangedWeapon, e_objEnemy, e_objLaser})
    eng::NotificationCenter::instance().postNotification(GameNotifications::attackHeroSuccess,
                                                         EnemyAttackMessage::create(1000, kind, nullptr));
  step(120);
  EXPECT_EQ(hero()->getHeroHP(), hp);
  EXPECT_EQ(deaths, 0);
}

TEST_F(OutcomeTest, BlowsLandAgainOnTheNextMap) {
  eng::NotificationCenter::instance().postNotification(GameNotifications::bossDie);
  eng::NotificationCenter::instance().postNotification(GameNotifications::pauseReplay);
  step(400);  // the same level again, a new map
  ASSERT_TRUE(started);
  const int hp = hero()->getHeroHP();
  eng::NotificationCenter::instance().postNotification(GameNotifications::attackHeroSuccess,
                                                       EnemyAttackMessage::create(50, e_objEnemy, nullptr));
  EXPECT_EQ(hero()->getHeroHP(), hp - 50);
}

}  // namespace

// The bosses in the real battle, on their arenas: a summoning soul's arrival
// makes the monster appear where the summoning part sent it, and counts
// towards the summon limit; the tower laser reads the hero's elevator level
// from the battle and crosses the hero's body at that level.
#include <string>

#include "battle_fixture.h"
#include "common/GameMessages.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemySoul.h"
#include "enemies/FireBoss.h"
#include "enemies/LaserModel.h"
#include "enemies/SummonModel.h"
#include "enemies/TowerBoss.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "swords/Hero.h"

namespace {

class BossBattle : public BattleFixture {
 protected:
  void TearDown() override {
    MainScreenPictures::setLevelMapOverride(e_village, 1, "");
    eng::setTMXReferenceFolder("");
    BattleFixture::TearDown();
  }
  void play(LevelKind area, int level, const std::string& arena) {
    // The arenas name their area's tile set in assets/, outside their own folder.
    eng::setTMXReferenceFolder(VELMORA_SOURCE);
    MainScreenPictures::setLevelMapOverride(area, level, std::string(VELMORA_SOURCE) + "/tests/play/data/arenas/" + arena);
    // The battle fixture's start, with a tap every half second: the boss's
    // introduction waits for one per line.
    resetGame(7, eng::LogLevel::Off);
    GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(false, false);
    eng::NotificationCenter::instance().addObserver(this, GameNotifications::levelStartComp,
                                                    [this](eng::Ref*) { started = true; });
    eng::Director::instance().runWithScene(MainScreenLogic::createScene(area, level, level));
    for (int i = 0; i < 900 && !started; ++i) {
      if (i % 30 == 29) {
        eng::Director::instance().queueTouch(eng::TouchPhase::BEGAN, 1, {640, 360});
        step();
        eng::Director::instance().queueTouch(eng::TouchPhase::ENDED, 1, {640, 360});
      }
      step();
    }
    ASSERT_TRUE(started) << "the level never became playable";
    world = GameManager::getInstance()->getMainScreenLogic()->getWorldLayer();
    ASSERT_NE(world, nullptr);
    for (eng::Node* n : world->getBattlefieldRoot()->getChildren())
      if (auto* m = dynamic_cast<EnemyManager*>(n)) enemies = m;
    ASSERT_NE(enemies, nullptr);
    ASSERT_EQ(enemies->getLiveEnemies().size(), 1u);
  }
  EnemyManager* enemies = nullptr;
};

TEST_F(BossBattle, ASummoningSoulsArrivalMakesTheMonsterAppearWhereItWasSent) {
  ASSERT_NO_FATAL_FAILURE(play(e_lava, 21, "fire_boss.tmx"));
  auto* boss = dynamic_cast<FireBoss*>(enemies->getLiveEnemies().front().get());
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(world->getCurEnemyNum(), 2) << "the boss's two parts";
  SummonModel* hand = boss->getSummonModel();
  hand->nextDoCharge();
  hand->doAction();
  hand->doAction();
  EnemySoul* soul = nullptr;
  eng::Node* screen = GlobalOperationsManager::getInstance()->getScreenCoordinateNode();
  ASSERT_NE(screen, nullptr);
  for (eng::Node* n : screen->getChildren())
    if (auto* s = dynamic_cast<EnemySoul*>(n); s && s->getSoulType() == EnemySoul::e_summonSoul) soul = s;
  ASSERT_NE(soul, nullptr);
  // What the soul posts when it arrives.
  eng::NotificationCenter::instance().postNotification(
      GameNotifications::summonCreateEnemy,
      SummonEnemyMessage::create(soul->getEnemyType(), soul->getTarget(), world->getHeroPos()));
  ASSERT_EQ(enemies->getLiveEnemies().size(), 2u);
  EnemyBase* monster = enemies->getLiveEnemies().back().get();
  EXPECT_EQ(world->getCurEnemyNum(), 2 + int(monster->getEnemyPosition().size()));
  EXPECT_NEAR(monster->getLookNode()->getPositionX(), soul->getTarget().x, 1.f);
  EXPECT_NEAR(monster->getLookNode()->getPositionY(), soul->getTarget().y, 1.f);
}

TEST_F(BossBattle, TheTowerLaserGoesToTheHerosElevatorLevelAndCrossesHisBody) {
  ASSERT_NO_FATAL_FAILURE(play(e_demonTower, 26, "tower_boss.tmx"));
  auto* boss = dynamic_cast<TowerBoss*>(enemies->getLiveEnemies().front().get());
  ASSERT_NE(boss, nullptr);
  LaserModel* laser = boss->getLaserModel();
  const int elevator = world->getElevatorLevel();
  ASSERT_EQ(elevator, 2) << "the platform at its bottom level";
  laser->nextDoCharge();
  laser->doAction();
  EXPECT_EQ(laser->getLevel(), LaserModel::e_low);
  stepUntil([&] { return laser->getState() == LaserModel::e_standing; }, 120);
  laser->nextDoCharge();
  laser->doAction();
  stepUntil([&] { return laser->isCharge(); }, 8 * 60);
  ASSERT_TRUE(laser->isCharge());
  laser->doAction();
  eng::Node* beam = laser->getLaserCollisionNode();
  stepUntil([&] { return beam->getPositionY() != LaserModel::kParkY; }, 120);
  const eng::Vec2 hero = world->getHeroPos();
  const float y = beam->getWorldPosition().y;
  // The hero's body: from 10 above his feet to 80.
  EXPECT_GT(y, hero.y + 10);
  EXPECT_LT(y, hero.y + 80);
  EXPECT_LT(beam->getWorldPosition().x - LaserModel::kBeamWidth / 2, hero.x);
}

}  // namespace

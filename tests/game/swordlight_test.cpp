// The sword lights of a sword rune: the disc's 30 ticks with and without
// enemies, the curve's bend, and lights that find and hurt the enemies of a
// real level.
#include "enemies/EnemyBase.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "swords/SwordLight.h"
#include "swords/SwordLightManager.h"

#include "battle_fixture.h"

namespace {

class SwordLights : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(7, eng::LogLevel::Error);
    scene = eng::Scene::create();
    eng::PhysicsWorld::create(scene);
    lights = SwordLightManager::create();
    scene->addChild(lights, 40);
    eng::Director::instance().runWithScene(scene);
    step();
  }
  eng::Scene* scene = nullptr;
  SwordLightManager* lights = nullptr;
};

TEST_F(SwordLights, WithoutEnemiesTheDiscOpensAndClosesAfterThreeSeconds) {
  lights->shootSwordLights({400, 300}, nullptr);
  EXPECT_TRUE(lights->getBaGua()->isVisible());
  EXPECT_EQ(lights->getBaGua()->getPosition(), eng::Vec2(400, 300));
  step(150);
  lights->shootSwordLights({600, 200}, nullptr);  // a second rune: the 30 ticks start again there
  EXPECT_EQ(lights->getEmitCount(), 0);
  step(181);
  EXPECT_FALSE(lights->isEmitting());
  EXPECT_EQ(lights->getEmitCount(), 30);
  EXPECT_EQ(lights->getLightCount(), 0u);
  step(30);
  EXPECT_FALSE(lights->getBaGua()->isVisible());  // after its "dispose"
}

TEST_F(SwordLights, ALevelShotBendsUpOrDownAndALightFliesOnPastItsTarget) {
  SwordLight* light = SwordLight::create({100, 300}, {600, 300}, 1);
  scene->addChild(light);
  step(8);
  ASSERT_NE(light->getBody(), nullptr);
  EXPECT_EQ(light->getBody()->getTag(), e_swordLightObject);
  EXPECT_NEAR(std::fabs(light->getControl1().y - 300), 125, 0.01f);  // a quarter of the 500 between them
  EXPECT_NEAR(std::fabs(light->getControl2().y - 300), 125, 0.01f);
  stepUntil([&] { return light->getLightNode()->getPositionX() > 650; }, 600);
  EXPECT_GT(light->getLightNode()->getPositionX(), 650);  // straight on at its last speed
  EXPECT_GT(light->getBody()->getVelocity().x, 100);
}

class SwordLightsInBattle : public BattleFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startBattle(e_village, 2)); }
};

TEST_F(SwordLightsInBattle, LightsHomeOnTheEnemiesAndHurtThem) {
  EnemyManager* enemies = world->getEnemyManager();
  ASSERT_FALSE(enemies->getLiveEnemies().empty());
  int hp = 0;
  for (const auto& e : enemies->getLiveEnemies()) hp += e->getHP();
  world->getSwordLightManager()->shootSwordLights(world->getHeroPos() + eng::Vec2(0, 200), enemies);
  step(30);
  EXPECT_GT(world->getSwordLightManager()->getLightCount(), 0u);
  step(240);
  int after = 0;
  for (const auto& e : enemies->getLiveEnemies()) after += e->getAlive() ? e->getHP() : 0;
  EXPECT_LT(after, hp);  // 30 a light
}

}  // namespace

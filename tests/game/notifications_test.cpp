// The typed notification payloads through the notification centre.
#include <gtest/gtest.h>

#include <string>

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "enemies/EnemyManager.h"
#include "engine/core/StringObject.h"
#include "engine/director/NotificationCenter.h"

namespace {

// The fixture's own address is the observer key. The handler in the first test captures that
// test's locals by reference, so TearDown removes whatever was added under this key before the
// locals' addresses can be called again, and then drains the pool that holds the created payloads.
class NotificationTest : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::NotificationCenter::instance().removeAllObservers(this);
    eng::AutoreleasePool::instance().drain();
  }
  eng::NotificationCenter& nc() { return eng::NotificationCenter::instance(); }
};

TEST_F(NotificationTest, HandlersTellPayloadTypesApart) {
  int attacks = 0, ignored = 0;
  nc().addObserver(this, GameNotifications::attackHeroSuccess, [&](eng::Ref* payload) {
    auto* m = dynamic_cast<EnemyAttackMessage*>(payload);
    // The cast gives null for a payload of another type and also for no payload at all. The string
    // post and the bare post therefore both end here, which makes ignored 2 while attacks stays 1.
    if (!m) {
      ++ignored;
      return;
    }
    ++attacks;
    EXPECT_EQ(m->getATK(), 30);
    EXPECT_EQ(m->getCollisionObjectKind(), e_objLaser);
    EXPECT_EQ(m->getAttacker(), nullptr);
    m->enemyAttackFail();  // no attacker: nothing to tell
  });
  nc().postNotification(GameNotifications::attackHeroSuccess, EnemyAttackMessage::create(30, e_objLaser, nullptr));
  nc().postNotification(GameNotifications::attackHeroSuccess, eng::StringObject::create("30"));
  nc().postNotification(GameNotifications::attackHeroSuccess);
  EXPECT_EQ(attacks, 1);
  EXPECT_EQ(ignored, 2);
}

TEST_F(NotificationTest, PayloadsCarryTheirFieldsAndATraceText) {
  auto* summon = SummonEnemyMessage::create(EnemyManager::e_ghostMonster, {100, 200}, {640.5f, 96});
  EXPECT_EQ(summon->getEnemyType(), EnemyManager::e_ghostMonster);
  EXPECT_EQ(summon->getSpawnPos(), eng::Vec2(100, 200));
  EXPECT_EQ(summon->getTargetPos(), eng::Vec2(640.5f, 96));
  // The trace text drops the fraction, so 640.5 reads 640, while getTargetPos above still returns
  // the exact value.
  EXPECT_EQ(summon->describe(), "type 4 at 100,200 towards 640,96");

  auto* light = GrooveLightMessage::create(e_iceProperty);
  EXPECT_EQ(light->getLightsKind(), e_iceProperty);
  EXPECT_EQ(light->describe(), "light 2");

  EXPECT_EQ(EnemyAttackMessage::create(50, e_objEnemy, nullptr)->describe(), "atk 50 kind 1 ranged");
  EXPECT_EQ(EnemyAttackMessage::create(50, e_objRangedWeapon, nullptr)->getCollisionObjectKind(), 8);
}

TEST_F(NotificationTest, PayloadIsReleasedAfterThePost) {
  // The count is compared with this starting value and not with zero, since other objects may
  // already be alive. The drain must come before the second reading because the pool keeps its
  // reference to the payload until then.
  const long before = eng::Ref::liveCount();
  nc().postNotification(GameNotifications::addLight, GrooveLightMessage::create(e_fireProperty));
  eng::AutoreleasePool::instance().drain();
  EXPECT_EQ(eng::Ref::liveCount(), before);
}

}  // namespace

// The world layer's contact handlers on the real battle scene (town level 1):
// a sword told what it touched, whichever body the contact names first, and
// the end of the attack re-arming the launch.
#include <gtest/gtest.h>

#include "battle_fixture.h"

#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/GameNotifications.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/storage/KeyValueStore.h"
#include "swords/LightSwordManager.h"
#include "swords/SwordsManager.h"

namespace {

using eng::Vec2;

// Drives the world's contact handlers in a started battle, either by calling dealContactBegin
// directly with chosen bodies or by playing a whole attack from touch to border. The direct tests
// launch a light sword through SwordsManager and then look at whether it is still alive. An
// observer on heroRoundComp counts finished attacks in roundsOver, which the tests use to see that
// an attack ended and ended once. SetUp must start the battle before it reads the sword manager
// and the border body, since both come from the world.
class WorldContacts : public BattleFixture {
 protected:
  void SetUp() override {
    auto& nc = eng::NotificationCenter::instance();
    nc.addObserver(this, GameNotifications::heroRoundComp, [this](eng::Ref*) { ++roundsOver; });
    // A fatal failure inside startBattle only leaves that function; the wrapper makes SetUp stop
    // too, before world is used.
    ASSERT_NO_FATAL_FAILURE(startBattle());
    swords = world->getSwordsManager();
    border = world->getChildByName("worldBorder")->getPhysicsBody();
    ASSERT_NE(border, nullptr);
  }
  // Gives each touch event its own frame, seven in all. The moves advance by fifths: from (300,
  // 250) to (700, 330) the first lands on (380, 266) and the fifth on the end point, where the
  // touch is then released.
  void drag(Vec2 from, Vec2 to) {
    auto& d = eng::Director::instance();
    d.queueTouch(eng::TouchPhase::BEGAN, 1, from);
    step();
    for (int i = 1; i <= 5; ++i) {
      d.queueTouch(eng::TouchPhase::MOVED, 1, from + (to - from) * (i / 5.f));
      step();
    }
    d.queueTouch(eng::TouchPhase::ENDED, 1, to);
    step();
  }
  // A light sword in flight, launched through the dispatcher.
  SwordBase* launch() {
    swords->shootSword({300, 300}, {300, 0}, e_normalProperty, e_swords);
    step(2);
    return swords->getLightSwordManager()->getMajorSword();
  }
  // The body has a tag and a shape but is attached to no node here, so the tag is what sets one
  // table row apart from another. The returned reference keeps it alive for the caller.
  static eng::RefPtr<eng::PhysicsBody> tagged(int tag) {
    eng::RefPtr<eng::PhysicsBody> b(eng::PhysicsBody::createBox(eng::Size(10, 10)));
    b->setTag(tag);
    return b;
  }

  int roundsOver = 0;
  SwordsManager* swords = nullptr;
  eng::PhysicsBody* border = nullptr;
};

TEST_F(WorldContacts, ASwordIsToldWhatItTouchedInEitherOrder) {
  const struct {
    int tag;
    bool swordFirst;
    bool dies;
  } table[] = {
      {e_boundaryObject, false, true},        {e_boundaryObject, true, true},
      {e_obstacleObject, false, true},        {e_obstacleObject, true, true},
      {e_crushOrganObject, true, true},       {e_crushOrganObject, false, true},  // stone door
      {e_iceAttributeOrganObject, false, true}, {e_fireAttributeOrganObject, true, true},
      {e_laserObject, true, true},            {e_laserObject, false, true},
      {e_bossNoAttackObject, false, true},    {e_bossNoAttackObject, true, true},
      {e_openDoorOrganObject, true, false},   {e_elevatorOrganObject, false, false},
      {e_fallingTriggerObject, false, false}, {e_bleedingGrassObject, true, false},
      {e_swordFuObject, false, false},        {e_rangedWeaponObject, true, false},
      {e_swordObject, true, false},           {e_heroObject, true, false},
  };
  for (const auto& row : table) {
    // Holding a reference lets getAlive() be read after the contact, even if the manager has
    // already let go of a dead sword.
    eng::RefPtr<SwordBase> sword(launch());
    ASSERT_NE(sword, nullptr);
    // The border row uses the scene's real border body; the other tags get a fresh one.
    eng::RefPtr<eng::PhysicsBody> other = row.tag == e_boundaryObject ? eng::RefPtr<eng::PhysicsBody>(border) : tagged(row.tag);
    eng::PhysicsBody* blade = sword->getSwordPhysicsBody();
    if (row.swordFirst) world->dealContactBegin(blade, other.get());
    else world->dealContactBegin(other.get(), blade);
    EXPECT_EQ(sword->getAlive(), !row.dies) << "tag " << row.tag << (row.swordFirst ? " (sword first)" : " (sword second)");
    // Rows that do not kill leave a sword in flight, so the attack is ended and a frame run before
    // the next launch.
    swords->levelOver();
    step();
  }
}

TEST_F(WorldContacts, TheRearAndTheTipOfASwordDoNotCount) {
  eng::RefPtr<SwordBase> sword(launch());
  // The same border kills a sword when its blade touches, so survival here depends on which of the
  // sword's bodies made the contact. The rear is passed second and the tip first.
  world->dealContactBegin(border, sword->getRearPhysicsBody());
  world->dealContactBegin(sword->getForcePointPhysicsBody(), border);
  EXPECT_TRUE(sword->getAlive());
}

TEST_F(WorldContacts, ADeadSwordIsNotHitAgain) {
  eng::RefPtr<SwordBase> sword(launch());
  const int before = roundsOver;
  world->dealContactBegin(sword->getSwordPhysicsBody(), border);
  // The repeated contact must not post a second heroRoundComp: the lone sword's death ends the
  // attack, so the count rises by one, not two.
  world->dealContactBegin(sword->getSwordPhysicsBody(), border);
  EXPECT_EQ(roundsOver, before + 1);
}

TEST_F(WorldContacts, SwordsFlyIntoTheBorderDieAndTheNextLaunchIsArmed) {
  ASSERT_EQ(world->getShotState(), 0);
  drag({300, 250}, {700, 330});
  ASSERT_EQ(world->getShotState(), 1);
  LightSwordManager* light = swords->getLightSwordManager();
  int frames = 0;
  bool split = false;
  // Stops at the first finished attack, or after 1200 frames so that an attack that never ends
  // fails instead of hanging.
  while (roundsOver == 0 && frames < 60 * 20) {
    step();
    ++frames;
    // Latched, because the five swords exist together for only part of the flight and the list is
    // empty by the end.
    split = split || light->getSwords().size() == 5;
  }
  EXPECT_TRUE(split) << "the light sword splits in flight";
  ASSERT_EQ(roundsOver, 1) << "the attack never ended";
  EXPECT_TRUE(light->getSwords().empty());
  EXPECT_EQ(world->getShotState(), 0);
  drag({300, 250}, {700, 330});
  EXPECT_EQ(world->getShotState(), 1) << "\"heroRoundComp\" re-arms launching";
}

}  // namespace

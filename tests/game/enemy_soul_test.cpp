// Enemy souls: the curved 90-frame flight, what each kind tells on arrival,
// the axis clamps, and the two container souls a kill frees in the tower.
#include "enemies/EnemySoul.h"
#include "enemies/JumpMonster.h"
#include "engine/graphics/MotionStreak.h"
#include "engine/particles/ParticleSystem.h"
#include "enemies_fixture.h"

namespace {

using enemytest::EnemyTest;
using eng::Vec2;

// Fixture that gives the souls a node to fly under and records what they announce: notifications
// go to the inherited log, summon messages to summons.
class EnemySouls : public EnemyTest {
 protected:
  // The base set-up runs first because scene and log come from it. The screen node is registered
  // with the manager before any test creates a soul or an enemy.
  void SetUp() override {
    EnemyTest::SetUp();
    screen = eng::Node::create();
    scene->addChild(screen, 100);
    GlobalOperationsManager::getInstance()->setScreenCoordinateNode(screen);
    log.listen({GameNotifications::addEnemySoul});
    eng::NotificationCenter::instance().addObserver(this, GameNotifications::summonCreateEnemy, [this](eng::Ref* p) {
      // The cast drops a null payload or one of another type, so summons holds real summon
      // messages only.
      if (auto* m = dynamic_cast<SummonEnemyMessage*>(p)) summons.push_back({m->getEnemyType(), m->getSpawnPos()});
    });
  }
  // The observer captures this and the manager holds a raw node pointer, so both are let go before
  // the base tears down.
  void TearDown() override {
    eng::NotificationCenter::instance().removeAllObservers(this);
    GlobalOperationsManager::getInstance()->setScreenCoordinateNode(nullptr);
    EnemyTest::TearDown();
  }
  EnemySoul* fly(Vec2 from, Vec2 to, EnemySoul::SoulType type) {
    EnemySoul* s = EnemySoul::create(from, to, type);
    screen->addChild(s, 200);
    return s;
  }
  // Log lines read "name payload" and are compared whole, so an arrival that added any amount but
  // 0.5 would not be counted.
  int souls() const { return log.count(std::string(GameNotifications::addEnemySoul) + " 0.5"); }
  size_t soulsOnScreen() const {
    size_t n = 0;
    for (eng::Node* c : screen->getChildren()) n += dynamic_cast<EnemySoul*>(c) != nullptr;
    return n;
  }
  eng::Node* screen = nullptr;
  struct Summon {
    EnemyKind type;
    Vec2 at;
  };
  std::vector<Summon> summons;
};

TEST_F(EnemySouls, AContainerSoulArrivesInAboutNinetyFramesAndAddsHalfASoul) {
  const Vec2 target(1100, 650);
  // Held by a RefPtr because the soul leaves its parent at the end and is still read after that.
  eng::RefPtr<EnemySoul> s = fly({300, 100}, target, EnemySoul::e_containerSoul);
  ASSERT_NE(s->getParticle(), nullptr);
  EXPECT_FLOAT_EQ(s->getParticle()->getScale(), 0.6f);
  EXPECT_EQ(s->getParticle()->getPositionType(), eng::ParticleSystem::PositionType::GROUPED);
  EXPECT_FLOAT_EQ(s->getTrail()->getStroke(), 40);
  EXPECT_EQ(s->getTrail()->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
  int frames = 0;
  // The cap turns a soul that never arrives into a failed expectation instead of an endless loop.
  while (souls() == 0 && frames < 200) {
    step();
    ++frames;
  }
  EXPECT_EQ(souls(), 1);
  EXPECT_GE(frames, 85);
  EXPECT_LE(frames, 95);
  EXPECT_FALSE(s->isFlying());
  EXPECT_LT((s->getSoulPosition() - target).length(), 10);
  step(13);  // the particle shrinks, the trail fades for 0.2 s, then the soul is gone
  EXPECT_EQ(s->getParent(), nullptr);
  EXPECT_EQ(souls(), 1) << "a soul arrives once";
}

TEST_F(EnemySouls, WhatEachKindTellsOnArrival) {
  struct Case {
    EnemySoul::SoulType type;
    int containerSouls;
    size_t summons;
  };
  for (const Case c : {Case{EnemySoul::e_trailSoul, 0, 0}, Case{EnemySoul::e_containerSoul, 1, 0},
                       Case{EnemySoul::e_summonSoul, 0, 1}}) {
    // Both records grow over the whole test, so they are emptied to leave each case with its own
    // arrivals.
    log.lines.clear();
    summons.clear();
    // The offset is (4, 3), a distance of 5.
    EnemySoul* s = fly({600, 300}, {604, 303}, c.type);  // within 10 units: arrives in its first frame
    // The kind must be set before the first step, since the soul already arrives and reports in
    // it.
    s->setEnemyType(e_ghostMonster);
    step();
    EXPECT_EQ(souls(), c.containerSouls) << "type " << c.type;
    ASSERT_EQ(summons.size(), c.summons) << "type " << c.type;
    if (!summons.empty()) {
      EXPECT_EQ(summons[0].type, e_ghostMonster);
      EXPECT_EQ(summons[0].at, Vec2(604, 303));
    }
  }
}

TEST_F(EnemySouls, AnAxisThatPassedItsTargetStaysThereWhileTheOtherTravels) {
  // Straight up: x has nothing to travel, so its start speed is bent back
  // and it must never run past the target's x towards the side it heads.
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // Seeding comes before the soul is created, so a failing start can be repeated from the seed
    // in the message.
    eng::Random::seed(seed);
    eng::RefPtr<EnemySoul> s = fly({640, 100}, {640, 600}, EnemySoul::e_trailSoul);
    // Both are read before the first step; the sign of ax then decides for the whole flight which
    // side counts as past the target.
    const float vx = s->getSoulVelocity().x, ax = s->getSoulAcceleration().x;
    // Starting at zero means only an overshoot raises it. With ax > 0, x = 630 gives -10 and
    // changes nothing, while x = 641 gives 1 and fails the test.
    float worst = 0;
    for (int f = 0; f < 100 && s->isFlying(); ++f) {
      step();
      const float x = s->getSoulPosition().x;
      // Past the target in the direction the acceleration pulls it back from.
      if (ax > 0) worst = std::max(worst, x - 640.f);
      if (ax < 0) worst = std::max(worst, 640.f - x);
    }
    EXPECT_LE(worst, 0.f) << "seed " << seed << " start vx " << vx;
    EXPECT_FALSE(s->isFlying()) << "seed " << seed;
  }
}

class SoulsOfAKill : public EnemySouls {
 protected:
  // The area is set before the blow because it decides whether the death frees souls. The damage
  // is large enough to kill with one hit.
  void kill(LevelKind area) {
    GlobalOperationsManager::getInstance()->setLevelKind(area);
    auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
    jar->dealCollisionWithWeapon(100000, jar->getPhysicsBody(), 1.0f, e_objSword);
  }
};

TEST_F(SoulsOfAKill, InTheTowerAKillSendsTwoSoulsToTheContainer) {
  kill(e_demonTower);
  // No frame has run since the kill, so the souls must be on the screen node at once.
  EXPECT_EQ(soulsOnScreen(), 2u);
  // 120 frames leave room beyond the 90 of a flight. Running into the limit is not an error here,
  // so the count is checked again below.
  stepUntil([&] { return souls() == 2; }, 120);
  EXPECT_EQ(souls(), 2) << "0.5 twice: one whole soul per kill";
}

TEST_F(SoulsOfAKill, InTheTownAKillSendsNone) {
  kill(e_village);
  EXPECT_EQ(soulsOnScreen(), 0u);
  // As long as the wait in the tower test, so a soul sent by mistake would have had time to
  // arrive.
  step(120);
  EXPECT_EQ(souls(), 0);
}

}  // namespace

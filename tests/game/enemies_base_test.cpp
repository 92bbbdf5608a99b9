// What every enemy shares: damage and its rounding, the hit flash, the
// aim point, and the fire and ice effects (frozen enemies lose their round).
#include "enemies_fixture.h"
#include "enemies/JumpMonster.h"
#include "enemies/XingTianMonster.h"

namespace {

using enemytest::columnX;
using enemytest::EnemyTest;
using enemytest::kGroundY;

// Adds what the damage and effect tests share: a guard without its shield, and the frame range of
// an effect's clip, from which the waiting times are derived.
class EnemyBaseTest : public EnemyTest {
 protected:
  // A guard whose shield has already gone: 300 HP that every blow reaches.
  XingTianMonster* bareGuard(int column) {
    auto* g = spawn<XingTianMonster>(EnemyManager::e_xingTianMonster, column);
    // The shield swallows this one point, so the guard still has 300 HP. The shield goes only when
    // its block animation ends, hence the wait for e_stand.
    g->dealCollisionWithWeapon(1, g->getPhysicsBody(), 1.0f, e_objSword);
    stepUntil([&] { return g->getState() == JumpMonster::e_stand; }, 120);
    return g;
  }
  // Reads the length of the clip from the asset, so the waits below follow the animation if it is
  // changed. The result is a copy and does not need the timeline any more.
  static eng::AnimationInfo appear(const char* file) {
    eng::RefPtr<eng::Timeline> tl = eng::StudioLoader::createTimeline(file);
    return tl->getAnimationInfo("appear");
  }
};

TEST_F(EnemyBaseTest, DamageIsThePowerTimesTheFactorRounded) {
  struct Case {
    int attack;
    float factor;
    int damage;
  };
  // Halves round up: 45 x 0.5 = 22.5 gives 23. 12.6 gives 13, and 0.3 gives 0, so a weak hit can
  // do no damage at all.
  for (const Case& c : {Case{100, 1.0f, 100}, Case{45, 0.5f, 23}, Case{44, 0.5f, 22}, Case{10, 1.26f, 13},
                        Case{3, 0.1f, 0}})
    EXPECT_EQ(EnemyBase::damageOf(c.attack, c.factor), c.damage) << c.attack << " x " << c.factor;
}

TEST_F(EnemyBaseTest, TheMeleeFamilysNumbers) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  EXPECT_EQ(jar->getMaxHP(), 100);
  EXPECT_EQ(jar->getResistance(), 0);
  EXPECT_EQ(jar->getATK(), 50);
  EXPECT_TRUE(jar->getAlive());
  auto* guard = spawn<XingTianMonster>(EnemyManager::e_xingTianMonster, 25);
  EXPECT_EQ(guard->getMaxHP(), 300);
  // Swords aim at the middle of the body.
  const std::vector<eng::Vec2> aim = guard->getEnemyPosition();
  ASSERT_EQ(aim.size(), 1u);
  EXPECT_EQ(aim[0], eng::Vec2(columnX(25), kGroundY + 30));
}

TEST_F(EnemyBaseTest, EveryHitFlashesTheHighlightsForAMoment) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  // Without this check an empty list would let the loops below pass without testing anything.
  ASSERT_FALSE(jar->getHighLightImages().empty());
  for (eng::Node* n : jar->getHighLightImages()) EXPECT_FALSE(n->isVisible());
  jar->dealCollisionWithWeapon(10, jar->getPhysicsBody(), 1.0f, e_objSword);
  // The highlights are switched on inside the damage call itself, before a frame has run, and are
  // gone two frames later.
  for (eng::Node* n : jar->getHighLightImages()) EXPECT_TRUE(n->isVisible());
  step(2);
  for (eng::Node* n : jar->getHighLightImages()) EXPECT_FALSE(n->isVisible());
}

TEST_F(EnemyBaseTest, AFrozenEnemyLosesItsRoundsUntilTheIceBreaks) {
  XingTianMonster* guard = bareGuard(20);
  const float x = guard->getLookNode()->getPositionX();
  guard->dealCollisionWithSwordProperty(e_iceProperty, guard->getPhysicsBody());
  EXPECT_TRUE(guard->isFrozen());
  EXPECT_FALSE(guard->getCurTimeline()->isPlaying());
  step(20);  // the ice closes
  // The ice does its first 50 damage when it has closed, not at the moment of the hit.
  EXPECT_EQ(guard->getHP(), 250);
  // This round is dropped, not kept for later: the guard has not moved at all 80 frames on.
  manager->action();
  step(80);
  EXPECT_EQ(guard->getLookNode()->getPositionX(), x);
  // A second ice while frozen pauses again but adds nothing.
  guard->dealCollisionWithSwordProperty(e_iceProperty, guard->getPhysicsBody());
  EXPECT_EQ(guard->getFreezeQueue().size(), 1u);
  const eng::AnimationInfo ice = appear("Effects/FrezzeProperty/FrezzeProperty.csb");
  step(ice.endIndex - ice.startIndex + 10);
  EXPECT_FALSE(guard->isFrozen());
  EXPECT_TRUE(guard->getFreezeQueue().empty());
  // Breaking costs another 50, so one freeze takes 100 HP in all: 300, 250, 200. The second ice
  // added no damage of its own.
  EXPECT_EQ(guard->getHP(), 200);
  EXPECT_TRUE(guard->getCurTimeline()->isPlaying());
  // The paused timeline runs again and the next round is obeyed as usual.
  manager->action();
  EXPECT_EQ(guard->getState(), JumpMonster::e_jump);
}

TEST_F(EnemyBaseTest, BurnDealsFifteenAnEventWhateverTheResistance) {
  XingTianMonster* guard = bareGuard(20);
  guard->setResistance(80);
  guard->dealCollisionWithSwordProperty(e_fireProperty, guard->getPhysicsBody());
  guard->dealCollisionWithSwordProperty(e_fireProperty, guard->getPhysicsBody());  // not stacked
  EXPECT_EQ(guard->getBurnQueue().size(), 1u);
  EXPECT_EQ(guard->getPropertyFlags(), EnemyBase::kBurning);
  const eng::AnimationInfo fire = appear("Effects/BurnProperty/BurnProperty.csb");
  step(fire.endIndex - fire.startIndex + 10);
  // 300 - 60 = 240 in spite of a resistance of 80. The second fire brought neither extra events
  // nor a second entry in the queue.
  EXPECT_EQ(guard->getHP(), 300 - 4 * 15);  // the effect carries four "burn" events
  EXPECT_EQ(guard->getPropertyFlags(), 0);
  EXPECT_TRUE(guard->getBurnQueue().empty());
}

TEST_F(EnemyBaseTest, DyingInTheIceClearsTheEffects) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  eng::RefPtr<EnemyBase> keep(jar);  // the manager lets it go once it is dead
  jar->dealCollisionWithSwordProperty(e_iceProperty, jar->getPhysicsBody());
  jar->dealCollisionWithSwordProperty(e_fireProperty, jar->getPhysicsBody());
  // Leaves 40 of 100 HP, so that the closing ice is what kills: 40 - 50 = -10.
  jar->dealCollisionWithWeapon(60, jar->getPhysicsBody(), 1.0f, e_objSword);
  step(20);  // the ice closes: 50 more, dead
  EXPECT_FALSE(jar->getAlive());
  EXPECT_TRUE(jar->getFreezeQueue().empty());
  EXPECT_TRUE(jar->getBurnQueue().empty());
  // Long enough for further burn events or the breaking of the ice to show. HP staying at -10
  // means that neither reaches a dead enemy.
  step(200);
  EXPECT_EQ(jar->getHP(), -10);
}

TEST_F(EnemyBaseTest, OtherEnchantmentsDoNothing) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  jar->dealCollisionWithSwordProperty(e_normalProperty, jar->getPhysicsBody());
  jar->addSwordProvertyAni(SwordPropertyKind(7), jar->getLookNode());
  // A known property without a node to attach to must leave no flag behind, or the enemy would
  // count as burning with no effect to end it.
  jar->addSwordProvertyAni(e_fireProperty, nullptr);
  EXPECT_EQ(jar->getPropertyFlags(), 0);
  EXPECT_TRUE(jar->getBurnQueue().empty());
}

}  // namespace

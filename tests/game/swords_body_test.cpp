// A sword's bodies, life, death and enchantment.
#include "common/CollisionMaskManager.h"
#include "engine/graphics/MotionStreak.h"
#include "engine/physics/PhysicsBody.h"
#include "swords_fixture.h"

namespace {

using eng::Vec2;

// Follows single swords through their three physics bodies (blade, force point at the tip, rear),
// their life, their death and their enchantment. A hit goes from the blade's body to its sword
// through searchCollisionSword, then to dealCollisionEventHappen, which takes off life by the kind
// of thing hit. At zero the sword leaves the manager's set at once, but its node stays in the
// scene a little longer. Tests about hits launch with shootSword, so that the manager has a major
// sword; the others create a sword and add it as a child.
class SwordBody : public SwordsTest {
 protected:
  NormalLightSword* sword(Vec2 pos = {400, 360}) {
    NormalLightSword* s = NormalLightSword::create(pos, 0, 0, 0);
    manager->addChild(s);
    return s;
  }
};

// Walls and other solid things cost 80, enemies and their missiles 1, and everything else in the
// table nothing, so a sword passes props and its own side unharmed.
TEST_F(SwordBody, LifeDeductionByWhatWasHit) {
  const struct {
    CollisionObjectKind kind;
    int cost;
  } table[] = {
      {e_objBoundary, 80}, {e_objObstacle, 80},   {e_objStoneDoor, 80}, {e_objLaser, 80},
      {e_objBossNoAttack, 80}, {e_objEnemy, 1},   {e_objRangedWeapon, 1}, {e_objProps, 0},
      {e_objHero, 0},      {e_objSword, 0},       {e_objHeroShield, 0}, {e_objSwordLight, 0},
  };
  for (const auto& row : table) EXPECT_EQ(SubSwordManagerBase::lifeDeduction(row.kind), row.cost) << row.kind;
}

TEST_F(SwordBody, LifeRunsOutOrRemains) {
  const struct {
    int life;
    CollisionObjectKind kind;
    int left;
    bool alive;
  } table[] = {
      {1, e_objRangedWeapon, 0, false},
      {1, e_objEnemy, 0, false},
      {100, e_objObstacle, 20, true},
      {80, e_objBoundary, 0, false},
      {1, e_objProps, 1, true},
  };
  for (const auto& row : table) {
    // Clears the sword of the row before, so that the major sword is the one launched next.
    manager->clearAllSwords();
    manager->shootSword({300, 360}, {100, 0}, e_normalProperty);
    SwordBase* s = manager->getMajorSword();
    // Overrides the life from the launch, so the rows hold whatever a sword starts with. For
    // example 100 - 80 leaves 20 and a living sword, while 80 - 80 leaves 0 and a dead one.
    s->setLifeTime(row.life);
    manager->dealCollisionEventHappen(s, row.kind, "");
    EXPECT_EQ(s->getLifeTime(), row.left) << row.life << " life, kind " << row.kind;
    EXPECT_EQ(s->getAlive(), row.alive) << row.life << " life, kind " << row.kind;
    // A dead sword is out of the set at once, yet s can still be read, because its node leaves the
    // manager only a moment later.
    EXPECT_EQ(manager->getSwords().count(s), row.alive ? 1u : 0u);
  }
}

TEST_F(SwordBody, ADeadSwordStopsTouchingHidesAndLeavesAMomentLater) {
  // Holds a reference of its own, since the sword is removed from its parent during the test and
  // is still asked for its parent afterwards.
  eng::RefPtr<NormalLightSword> s(sword());
  step();
  s->setSwordInvild();
  step();
  EXPECT_FALSE(s->getAlive());
  EXPECT_FALSE(s->getSwordPhysicsBody()->isEnabled());
  EXPECT_FALSE(s->getForcePointPhysicsBody()->isEnabled());
  // Death switches off the blade and the force point; the rear body stays enabled.
  EXPECT_TRUE(s->getRearPhysicsBody()->isEnabled());
  EXPECT_FALSE(s->getSprite()->isVisible());
  EXPECT_EQ(s->getParent(), manager);
  // The node goes after 0.1 seconds; the extra frame lets the removal take place.
  step(frames(0.1f) + 1);
  EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(SwordBody, OnlyTheBladeBodyFindsTheSword) {
  EXPECT_EQ(manager->searchCollisionSword(nullptr), nullptr);
  // (-1, -1) is the answer when there is no major sword, so callers must test for it before using
  // the position.
  EXPECT_EQ(manager->getCurMajorPosition(), Vec2(-1, -1));
  manager->shootSword({300, 360}, {100, 0}, e_normalProperty);
  SwordBase* s = manager->getMajorSword();
  EXPECT_EQ(manager->searchCollisionSword(s->getSwordPhysicsBody()), s);
  // The rear body carries the same tag as the blade, so the tag alone could not tell which of the
  // two touched something.
  EXPECT_EQ(manager->searchCollisionSword(s->getRearPhysicsBody()), nullptr);
  EXPECT_EQ(manager->searchCollisionSword(s->getForcePointPhysicsBody()), nullptr);
}

TEST_F(SwordBody, TheBodiesLieAlongTheSwordAndStayWelded) {
  NormalLightSword* s = NormalLightSword::create({400, 300}, 0, -90, 0);  // pointing up
  manager->addChild(s);
  EXPECT_NEAR(s->getPosition().x, 400, 1e-3);
  EXPECT_NEAR(s->getPosition().y, 310, 1e-3);  // the tip, half the 20-unit sword above the grip
  // The sprite's centre lies 5 above the grip and 5 below the tip, which is the gap measured again
  // after the flight.
  EXPECT_NEAR(s->getSpritePosition().y, 305, 1e-3);
  EXPECT_FALSE(s->getDirectionAngleX());
  s->setForceAndVec(Vec2(0, 0), Vec2(150, 0));
  step(20);
  const Vec2 gap = s->getPosition() - s->getSprite()->getWorldPosition();
  EXPECT_NEAR(gap.length(), 5, 0.5) << "the tip stays welded to the blade";
  // Shows that the sword really moved, as the gap would also hold for one at rest.
  EXPECT_GT(s->getPosition().x, 420);
}

TEST_F(SwordBody, ASwordPointingLeftSaysSo) {
  NormalLightSword* left = NormalLightSword::create({400, 300}, 0, 180, 0);
  manager->addChild(left);
  EXPECT_TRUE(left->getDirectionAngleX());
  EXPECT_FALSE(sword()->getDirectionAngleX());
}

TEST_F(SwordBody, TheRowsOfTheThreeBodies) {
  NormalLightSword* s = sword();
  const uint32_t rearCategory = s->getRearPhysicsBody()->getCategoryBitmask();
  // The rows are given in the order blade, rear, force point. The rear's category is read
  // beforehand, because the middle argument must leave it alone.
  s->setInteractionBitmask(e_godSwordMask, e_unchangedMask, e_godSwordPointMask);
  const MaskGroup* god = CollisionMaskManager::getInstance()->getMaskGroup(e_godSwordMask);
  const MaskGroup* point = CollisionMaskManager::getInstance()->getMaskGroup(e_godSwordPointMask);
  EXPECT_EQ(s->getSwordPhysicsBody()->getCategoryBitmask(), god->category);
  EXPECT_EQ(s->getForcePointPhysicsBody()->getContactTestBitmask(), point->contactTest);
  EXPECT_EQ(s->getRearPhysicsBody()->getCategoryBitmask(), rearCategory) << "row 26 leaves the rear as it was";
  EXPECT_EQ(s->getSwordPhysicsBody()->getTag(), e_swordObject);
  EXPECT_EQ(s->getRearPhysicsBody()->getTag(), e_swordObject);
}

TEST_F(SwordBody, AnEnchantmentShowsAtOnceAndArrivesAfterItsDelay) {
  NormalLightSword* s = sword();
  s->setSwordPropertyKind(e_iceProperty, 0.5f);
  ASSERT_NE(s->getPropertyPlist(), nullptr);
  EXPECT_TRUE(s->getPropertyPlist()->isVisible());
  EXPECT_EQ(s->getPropertyPlist()->getParent(), s->getSprite()->getChildByName("body"));
  // Two frames before the delay ends the sword still counts as normal although the picture is
  // visible; the three frames that follow carry it one past the end.
  step(frames(0.5f) - 2);
  EXPECT_EQ(s->getSwordPropertyKind(), e_normalProperty);
  step(3);
  EXPECT_EQ(s->getSwordPropertyKind(), e_iceProperty);
  EXPECT_EQ(s->getTail()->getColor(), eng::Color3B(65, 105, 225));
}

TEST_F(SwordBody, TheFirstEnchantmentFileIsTheOneShownEver) {
  NormalLightSword* s = sword();
  s->setSwordPropertyKind(e_fireProperty, 0);
  eng::Node* first = s->getPropertyPlist();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getName(), "FirePlist");
  s->setSwordPropertyKind(e_normalProperty, 0);
  EXPECT_FALSE(first->isVisible());
  s->setSwordPropertyKind(e_iceProperty, 0);
  // The node made for fire is kept and shown again for ice, so pointers to it stay good across
  // changes. The tail's colour does follow the new property.
  EXPECT_EQ(s->getPropertyPlist(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(s->getTail()->getColor(), eng::Color3B(65, 105, 225));
}

TEST_F(SwordBody, ASwordMadeDuringAShakeIsPlacedWhereThePlayerAimed) {
  auto* g = GlobalOperationsManager::getInstance();
  g->setScreenCoordinateNode(root);
  g->screenShakeCreat(6, 6, 1.0f);
  // Lets the shake move the battlefield. The offset is asserted to be other than zero, since with
  // none the positions below would prove nothing.
  step(3);
  ASSERT_TRUE(g->getIsScreenShaking());
  const Vec2 shaken = root->getPosition();
  ASSERT_NE(shaken, Vec2());
  NormalLightSword* s = NormalLightSword::create({400, 300}, 0, 0, 0);
  EXPECT_EQ(root->getPosition(), Vec2()) << "the battlefield is put back at rest";
  EXPECT_FALSE(g->getIsMove());
  // The aimed point is in the shaken battlefield, so its offset is added when the sword is made:
  // 400, plus the shake, plus the 5 from the grip to the sprite's centre.
  EXPECT_NEAR(s->getSpritePosition().x, 400 + shaken.x + 5, 1e-3);
  EXPECT_NEAR(s->getSpritePosition().y, 300 + shaken.y, 1e-3);
  // The manager is a singleton and outlives the test, so it must not keep a pointer to this test's
  // root.
  g->setScreenCoordinateNode(nullptr);
}

}  // namespace

// The town boss and her shot part: spawning from the "boss" group, boxes on
// the collision bones, damage by box, the charge-and-volley rounds, the
// segment interruption, and the death that posts "bossDie" once.
#include "battle/ContactTable.h"
#include "common/CollisionMaskManager.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyRangeWeapons.h"
#include "enemies/HpBarGap.h"
#include "enemies/RangedWeaponsManager.h"
#include "enemies/ShotModel.h"
#include "enemies/TownBoss.h"
#include "enemies_fixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"

namespace {

using enemytest::EnemyTest;
using enemytest::kGroundY;

// Measures the box from the corner points of the first piece of the body's first shape, so the
// body must have at least one of each. The extremes start at plus and minus 1e9, so the first
// point replaces them all.
eng::Size boxOf(eng::PhysicsBody* body) {
  const auto& pieces = body->getShapes().front()->getPieces().front();
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const eng::Vec2& p : pieces) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return eng::Size(x1 - x0, y1 - y0);
}

// Adds a weapons layer for her stones to the enemy scene, and records the two boss notifications
// so that tests can count them.
class TownBossTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    weapons = RangedWeaponsManager::create();
    scene->addChild(weapons, 51);
    log.listen({GameNotifications::bossDie, GameNotifications::bossUpdateHP});
  }
  void TearDown() override {
    // The segment size is a shared static which spawning and some tests change, so it is reset for
    // the tests that follow.
    HpBarGap::s_bossHpGapValueMark = HpBarGap::s_townBossHpGapValue;
    EnemyTest::TearDown();
  }
  TownBoss* boss() {
    manager->createEnemy(EnemyManager::e_townBoss, eng::Vec2(1000, kGroundY), 12.0f, hero->getPosition(), "");
    auto* b = dynamic_cast<TownBoss*>(manager->getLiveEnemies().back().get());
    step();
    return b;
  }
  // Looks at the frame range the timeline is set to, so it tells which animation is selected and
  // not how far it has got.
  static bool playing(ShotModel* part, const char* name) {
    eng::Timeline* tl = part->getModelTimeline();
    return tl->getAnimationInfo(name).startIndex == tl->getStartFrame() &&
           tl->getAnimationInfo(name).endIndex == tl->getEndFrame();
  }
  static eng::Vec2 boneWorld(eng::Node* bone) { return bone->convertToWorldSpace(bone->getAnchorPointInPoints()); }
  // A part on a tree of our own: "Body" > "body" (hurt bone) > "arm" (armour bone), under a root of scale 0.5.
  ShotModel* partOnTestTree(int hp) {
    auto* root = eng::Node::create();
    // Not 1 on purpose for these tests: the boxes must take the root's scale into account to come
    // out at the expected sizes.
    root->setScale(0.5f);
    root->setPosition(600, 100);
    auto* model = eng::Node::create();
    model->setName("Body");
    auto* body = eng::Node::create();
    body->setName("body");
    auto* hurt = eng::Node::create();
    hurt->setName("HurtCollision");
    // Unequal scales, so a box with width and height swapped would be noticed: 2 * 50 * 0.5 = 50
    // wide, 4 * 50 * 0.5 = 100 high.
    hurt->setScale(2, 4);
    hurt->setPosition(0, 200);
    auto* arm = eng::Node::create();
    arm->setName("arm");
    arm->setPosition(100, 300);
    // Turns the arm but not its armour bone, so the armour box can only get its angle from the
    // nodes along the path.
    arm->setRotation(30);
    auto* armour = eng::Node::create();
    armour->setName("NormalCollision");
    armour->setScale(1, 0.5f);
    arm->addChild(armour);
    body->addChild(hurt);
    body->addChild(arm);
    model->addChild(body);
    root->addChild(model);
    scene->addChild(root);
    ShotModel* part = ShotModel::create(model, nullptr, hero->getPosition(),
                                        {.timelineFile = TownBoss::kShotFile,
                                         .bodyPath = {"body", "arm"},
                                         .shotNodePath = {"body"},
                                         .hp = hp});
    scene->addChild(part);
    // Runs one frame, so the boxes take their places from the bones before a test reads them.
    step();
    return part;
  }
  RangedWeaponsManager* weapons = nullptr;
};

TEST_F(TownBossTest, SpawnsOnTownElevenFromTheBossGroup) {
  useMap(std::string(VELMORA_ASSETS) + "/TiledMaps/TownMap/misson11.tmx");
  manager->enemyGenerate(hero->getPosition(), "");
  TownBoss* b = nullptr;
  for (const auto& e : manager->getLiveEnemies())
    if (auto* t = dynamic_cast<TownBoss*>(e.get())) {
      // Checked before b is set, so a second town boss on the map would fail here.
      EXPECT_EQ(b, nullptr) << "one town boss";
      b = t;
    }
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getName(), "boss");
  EXPECT_FALSE(b->getDropSouls());
  EXPECT_EQ(b->getMaxHP(), 4000);
  EXPECT_EQ(b->getHP(), 4000);
  EXPECT_EQ(b->getResistance(), 0);
  // 4000 HP in segments of 800 makes five segments.
  EXPECT_EQ(HpBarGap::s_bossHpGapValueMark, 800);
  // The object is 192 wide at x 992; the look stands on its bottom centre.
  const float mapHeight = 23 * 32;  // rows x tile height of the map
  // The object's left edge plus half its width of 192, which is 1088.
  EXPECT_FLOAT_EQ(b->getLookNode()->getPositionX(), 992 + 96);
  EXPECT_GT(b->getLookNode()->getPositionY(), 0);
  EXPECT_LT(b->getLookNode()->getPositionY(), mapHeight);
  EXPECT_FLOAT_EQ(b->getLookNode()->getScaleY(), 0.5f);

  ShotModel* part = b->getShotModel();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->getParent(), b);
  EXPECT_EQ(part->getMaxHP(), 4000);
  EXPECT_EQ(part->getState(), ShotModel::e_standing);
  // She is ready to charge from the start, so her first round needs no earlier decision.
  EXPECT_TRUE(part->getChargeNext());
  ASSERT_EQ(b->getEnemyPhysicsBodys().size(), 1u);
  eng::PhysicsBody* hurt = b->getEnemyPhysicsBodys().front();
  EXPECT_EQ(hurt->getTag(), e_bossObject);
  EXPECT_EQ(hurt->getCategoryBitmask(), CollisionMaskManager::getInstance()->getMaskGroup(e_enemyMask)->category);
  EXPECT_FALSE(hurt->isDynamic());
  // Bone scale 2.8 x 4.4, times 50, times the look's 0.5.
  const eng::Size box = boxOf(hurt);
  EXPECT_NEAR(box.width, 70, 0.01);
  EXPECT_NEAR(box.height, 110, 0.01);
  // One position for each hurt box, and she has only one.
  ASSERT_EQ(b->getEnemyPosition().size(), 1u);
  EXPECT_EQ(manager->searchCollisionEnemy(hurt), b);
}

TEST_F(TownBossTest, HurtBoxFollowsItsBoneThroughTheAnimation) {
  TownBoss* b = boss();
  ShotModel* part = b->getShotModel();
  eng::Node* bone = part->getHurtBone();
  ASSERT_NE(bone, nullptr);
  // The numbers label failures and pick the first step. The loop itself advances 1 step and then
  // 15 twice.
  for (int frame : {0, 20, 35}) {
    step(frame == 0 ? 1 : 15);
    const eng::Vec2 expected = boneWorld(bone);
    EXPECT_NEAR(part->getHurtHolder()->getWorldPosition().x, expected.x, 0.01) << frame;
    EXPECT_NEAR(part->getHurtHolder()->getWorldPosition().y, expected.y, 0.01) << frame;
    EXPECT_FLOAT_EQ(part->getBodyRotation(), part->getModelNode()->getChildByName("body")->getRotation());
  }
  // The stand sways her: the box turns and moves with the body node.
  eng::Node* body = part->getModelNode()->getChildByName("body");
  body->setRotation(20);
  body->setSkewX(0);
  step();
  // Compared with the node's present rotation and not with 20, because the animation may set the
  // rotation again during the step.
  EXPECT_FLOAT_EQ(part->getBodyRotation(), body->getRotation());
  step();  // the physics body takes the holder's pose at the next step
  const eng::Vec2 p = part->getPhysicsBody()->getPosition();
  EXPECT_NEAR(p.x, part->getHurtHolder()->getWorldPosition().x, 0.05);
  EXPECT_NEAR(p.y, part->getHurtHolder()->getWorldPosition().y, 0.05);
  // The charge effect sits on the hurt box, and enchantment effects hang 30 below it, so both
  // follow her as she sways.
  EXPECT_EQ(part->getChargeNode()->getPosition(), part->getHurtHolder()->getPosition());
  EXPECT_EQ(part->getPropertyHolder()->getPosition(), part->getHurtHolder()->getPosition() - eng::Vec2(0, 30));
}

TEST_F(TownBossTest, ArmourBonesGetUnhurtableBoxesThatTurnWithThePath) {
  ShotModel* part = partOnTestTree(1600);
  ASSERT_NE(part, nullptr);
  const auto& infos = part->getBodyInfos();
  // The hurt box comes first and armour follows, and the checks below rely on that order.
  ASSERT_EQ(infos.size(), 2u);
  ASSERT_NE(infos[0].body, nullptr);
  ASSERT_NE(infos[1].body, nullptr);
  EXPECT_EQ(infos[0].body->getTag(), e_bossObject);
  EXPECT_EQ(infos[1].body->getTag(), e_bossNoAttackObject);
  EXPECT_EQ(infos[1].body->getCategoryBitmask(),
            CollisionMaskManager::getInstance()->getMaskGroup(e_bossNoAttackMask)->category);
  // The part's main body is the hurt box, never the armour.
  EXPECT_EQ(part->getPhysicsBody(), infos[0].body);
  EXPECT_NEAR(boxOf(infos[0].body).width, 50, 0.01);   // 2 x 50 x 0.5
  EXPECT_NEAR(boxOf(infos[1].body).height, 12.5, 0.01);  // 0.5 x 50 x 0.5
  // The armour holder turns by the path's rotations: body (swaying) + arm 30 + bone 0.
  EXPECT_FLOAT_EQ(infos[1].holder->getRotation(), infos[0].node->getRotation() + 30);
  EXPECT_NEAR(infos[1].holder->getWorldPosition().x, boneWorld(infos[1].bone).x, 0.01);
  // A sword on armour goes to the no-damage handler; on the hurt box to the damage one.
  EXPECT_EQ(routeContactBegin(e_swordObject, e_bossNoAttackObject).handler, ContactHandler::bossNoAttack);
  EXPECT_EQ(routeContactBegin(e_swordObject, e_bossObject).handler, ContactHandler::swordWithEnemy);
}

TEST_F(TownBossTest, SwordOnTheHurtBoxDamagesAndOnAnyOtherBodyDoesNot) {
  TownBoss* b = boss();
  ShotModel* armoured = partOnTestTree(1600);
  // This armour belongs to another part, so the boss must ignore a body that isn't her own hurt
  // box.
  eng::PhysicsBody* armour = armoured->getBodyInfos()[1].body;
  b->dealCollisionWithWeapon(120, armour, 1.0f, e_objSword);
  EXPECT_EQ(b->getHP(), 4000);
  // The factor scales the damage: 120 * 0.75 = 90, which leaves 3910. She has a single part, so
  // her own HP falls by the same amount.
  b->dealCollisionWithWeapon(120, b->getEnemyPhysicsBodys().front(), 0.75f, e_objSword);
  EXPECT_EQ(b->getShotModel()->getHP(), 4000 - 90);
  EXPECT_EQ(b->getHP(), 4000 - 90);
  ASSERT_EQ(b->getShotModel()->getHighLightImages().size(), 1u);
  EXPECT_TRUE(b->getShotModel()->getHighLightImages().front()->isVisible()) << "the hit flash";
  step(2);
  // The flash must be over within two steps, or quick hits would run together into one.
  EXPECT_FALSE(b->getShotModel()->getHighLightImages().front()->isVisible());
  // Enchantments need the body they struck: without one nothing sticks.
  b->dealCollisionWithSwordProperty(e_fireProperty, nullptr);
  EXPECT_TRUE(b->getShotModel()->getBurnQueue().empty());
  b->dealCollisionWithSwordProperty(e_fireProperty, b->getEnemyPhysicsBodys().front());
  ASSERT_EQ(b->getShotModel()->getBurnQueue().size(), 1u);
  // The flame hangs under the property holder, so it moves with the hurt box.
  EXPECT_EQ(b->getShotModel()->getBurnQueue().front().holder->getParent(), b->getShotModel()->getPropertyHolder());
}

TEST_F(TownBossTest, SegmentBoundaries) {
  // Segments of 650 on a part of 1950 put the boundaries at 1300, 650 and 0.
  HpBarGap::s_bossHpGapValueMark = 650;
  ShotModel* part = partOnTestTree(1950);
  // Arguments are HP before and after a hit. 1301 to 1300 lands on a boundary and counts; 1299 to
  // 700 stays between 1300 and 650; 700 to 0 passes 650; 1950 to 1301 starts from full and stops
  // one short, so leaving the top value is no break.
  EXPECT_TRUE(part->isBoundaryHurt(1301, 1300));
  EXPECT_FALSE(part->isBoundaryHurt(1299, 700));
  EXPECT_TRUE(part->isBoundaryHurt(700, 0));
  EXPECT_FALSE(part->isBoundaryHurt(1950, 1301));
}

TEST_F(TownBossTest, ChargesThenLobsFourStonesFromItsBullets) {
  TownBoss* b = boss();
  ShotModel* part = b->getShotModel();
  // The first round only charges, and the stones come in the second. The calls go through the
  // manager, as they would in play.
  manager->action();
  EXPECT_TRUE(part->isCharge());
  EXPECT_TRUE(part->getChargeNode()->isVisible());
  EXPECT_EQ(part->getActionBar()->getCurAction(), ActionBar::e_actionAttack);
  EXPECT_EQ(b->getRoundsWithoutCharge(), 0);
  // Nothing may leave her hands while she charges.
  EXPECT_EQ(weapons->getWeaponCount(), 0u);

  manager->action();
  EXPECT_EQ(part->getState(), ShotModel::e_shooting);
  EXPECT_FALSE(part->getChargeNode()->isVisible());
  EXPECT_TRUE(part->getChargeNext()) << "the boss makes it charge again next round";
  EXPECT_TRUE(playing(part, "attack1"));
  stepUntil([&] { return playing(part, "attack2"); }, 120);
  stepUntil([&] { return weapons->getWeaponCount() > 0; }, 30);
  ASSERT_EQ(weapons->getWeaponCount(), 1u);
  EXPECT_NE(dynamic_cast<ShotParabolaRangeWeapon*>(weapons->getChildren().front()), nullptr);
  // The drawn bullet disappears as its stone is launched, so the stone seems to be the one she
  // held. The next bullet is still in place.
  EXPECT_FALSE(part->getBulletNode()->getChildByPath("body/bullet0")->isVisible());
  EXPECT_TRUE(part->getBulletNode()->getChildByPath("body/bullet1")->isVisible());
  stepUntil([&] { return playing(part, "attack3"); }, 120);
  EXPECT_EQ(part->getShotsFired(), 4);
  size_t lobs = 0;
  for (eng::Node* n : weapons->getChildren()) lobs += dynamic_cast<ShotParabolaRangeWeapon*>(n) != nullptr;
  EXPECT_EQ(lobs, 4u);
  // Together with the four lobs counted above, this shows that no other kind of projectile was
  // fired.
  EXPECT_EQ(weapons->getWeaponCount(), 4u);
  // The bullets came back for the next volley.
  EXPECT_EQ(part->getBulletIndex(), 0);
  EXPECT_TRUE(part->getBulletNode()->getChildByPath("body/bullet0")->isVisible());
  stepUntil([&] { return part->getState() == ShotModel::e_standing; }, 120);
  EXPECT_TRUE(playing(part, "stand"));
  manager->action();
  EXPECT_TRUE(part->isCharge());
}

TEST_F(TownBossTest, EachLobLeavesFromTheNextBullet) {
  TownBoss* b = boss();
  ShotModel* part = b->getShotModel();
  eng::Node* bullet2 = part->getBulletNode()->getChildByPath("body/bullet2");
  // Taken before the two shots, with no step in between, so her pose is the same when the start
  // point is compared.
  const eng::Vec2 expected = bullet2->convertToWorldSpace(bullet2->getAnchorPointInPoints());
  part->updateHeroPos(hero->getPosition());
  // Each call uses up one bullet, so after two the index is 2 and bullet2 is next.
  part->shoot();
  part->shoot();
  EXPECT_EQ(part->getBulletIndex(), 2);
  EXPECT_NEAR(part->nextShotStart().x, expected.x, 0.01);
  EXPECT_NEAR(part->nextShotStart().y, expected.y, 0.01);
}

TEST_F(TownBossTest, ABreakingHitInterruptsTheChargeOnly) {
  TownBoss* b = boss();
  ShotModel* part = b->getShotModel();
  eng::PhysicsBody* hurt = b->getEnemyPhysicsBodys().front();
  // Standing: a segment broken costs nothing but the cry.
  b->dealCollisionWithWeapon(800, hurt, 1.0f, e_objSword);
  // 4000 - 800 lands exactly on a boundary, yet she keeps standing, because only a charge can be
  // interrupted.
  EXPECT_EQ(part->getHP(), 3200);
  EXPECT_EQ(part->getState(), ShotModel::e_standing);
  manager->action();
  ASSERT_TRUE(part->isCharge());
  b->dealCollisionWithWeapon(100, hurt, 1.0f, e_objSword);  // 3100: no boundary
  EXPECT_TRUE(part->isCharge());
  b->dealCollisionWithWeapon(700, hurt, 1.0f, e_objSword);  // 2400 = 4000 - 2 x 800
  EXPECT_EQ(part->getState(), ShotModel::e_hurt);
  // With the body off no contact reaches her, and the direct hit of 500 below must be refused as
  // well.
  EXPECT_FALSE(hurt->isEnabled());
  EXPECT_EQ(part->getActionBar()->getCurAction(), ActionBar::e_actionNone);
  b->dealCollisionWithWeapon(500, hurt, 1.0f, e_objSword);
  EXPECT_EQ(part->getHP(), 2400) << "untouchable while hurt";
  stepUntil([&] { return part->getState() == ShotModel::e_standing; }, 120);
  EXPECT_TRUE(hurt->isEnabled());
  // The charge is taken up again: at once, or forced for the round after.
  manager->action();
  EXPECT_TRUE(part->isCharge() || part->getChargeNext());
}

TEST_F(TownBossTest, TouchingTheHeroWithItsHurtBoxStrikes) {
  TownBoss* b = boss();
  // A contact without a body is no blow. Only the hurt box in the next call counts.
  b->dealCollisionWithHero(nullptr);
  EXPECT_EQ(attacksOnHero(), 0);
  b->dealCollisionWithHero(b->getEnemyPhysicsBodys().front());
  EXPECT_EQ(attacksOnHero(), 1);
}

TEST_F(TownBossTest, DiesWhenItsPartDiesPostsBossDieOnceAndLeavesAfterElevenSeconds) {
  TownBoss* b = boss();
  ShotModel* part = b->getShotModel();
  // She is read after the manager has dropped her, so the test holds a reference of its own.
  eng::RefPtr<TownBoss> keep(b);
  manager->action();  // charging
  // 5000 against 4000 HP kills in one hit. It comes during a charge, so the charge must be ended
  // as well.
  b->dealCollisionWithWeapon(5000, b->getEnemyPhysicsBodys().front(), 1.0f, e_objSword);
  EXPECT_EQ(part->getState(), ShotModel::e_dead);
  EXPECT_FALSE(part->isCharge());
  EXPECT_FALSE(part->getPhysicsBody()->isEnabled());
  EXPECT_TRUE(b->getDying());
  // Dying and alive hold together: she stays in play while her death runs, and getAlive() turns
  // false only when she leaves.
  EXPECT_TRUE(b->getAlive());
  EXPECT_EQ(log.count(GameNotifications::bossDie), 1);
  EXPECT_TRUE(playing(part, "die"));
  EXPECT_TRUE(part->getDieParticles().front()->isVisible());
  // Later hits and rounds change nothing.
  b->dealCollisionWithWeapon(100, b->getEnemyPhysicsBodys().front(), 1.0f, e_objSword);
  manager->action();
  // HP isn't cut off at zero, so it stays at -1000. The later hit of 100 would have made it -1100.
  EXPECT_EQ(part->getHP(), 4000 - 5000);

  // The death animation ends: the part marks itself dead, the boss is dying already.
  int frames = stepUntil([&] { return log.count(GameNotifications::bossUpdateHP) > 0; }, 200);
  EXPECT_EQ(log.count(GameNotifications::bossUpdateHP), 1);
  // The part is finished when its death animation ends, long before the boss leaves. That moment
  // posts one HP update and no second bossDie.
  EXPECT_FALSE(part->getAlive());
  EXPECT_TRUE(playing(part, "dieStand"));
  EXPECT_EQ(log.count(GameNotifications::bossDie), 1);

  // Still there until 11 s after the death began.
  frames += stepUntil([&] { return !b->getAlive(); }, 800);
  // The sum of both waits, since the 11 s are counted from the killing hit and not from the end of
  // the animation.
  EXPECT_NEAR(frames, 11 * 60, 3);
  EXPECT_EQ(log.count(GameNotifications::bossDie), 1);
  // A few more frames for the manager to remove her from its list.
  step(4);
  EXPECT_TRUE(manager->getLiveEnemies().empty());
}

TEST_F(TownBossTest, APartWithoutAHurtBoneAndABadPathAreSurvived) {
  auto* model = eng::Node::create();
  scene->addChild(model);
  // Both paths lead nowhere, the shots per volley are negative and no HP is given, so creation has
  // to cope with all of it at once.
  ShotModel* part = ShotModel::create(model, nullptr, hero->getPosition(),
                                      {.timelineFile = TownBoss::kShotFile,
                                       .bodyPath = {"nothing"},
                                       .shotNodePath = {"nowhere"},
                                       .shotsPerVolley = -3});
  ASSERT_NE(part, nullptr);
  scene->addChild(part);
  step();
  // With no hurt bone there is no hurt box, so the part offers no position to aim at and its body
  // is null.
  EXPECT_TRUE(part->getEnemyPosition().empty());
  EXPECT_EQ(part->getPhysicsBody(), nullptr);
  // A shot path that isn't found falls back to the model node itself.
  EXPECT_EQ(part->getShotNode(), model);
  part->dealCollisionWithWeapon(50, nullptr, 1.0f, e_objSword);
  // 50 is the HP the part gets when none is given. The hit was also 50, so had it counted, this
  // would read 0.
  EXPECT_EQ(part->getHP(), 50);
}

}  // namespace

// The fire, ice and tower bosses and their parts (striking, shooting,
// summoning, laser): spawning with boxes on the drawn limbs, segment
// interruption, the summon limit and spot, the laser against the elevator
// level, the boss's choice of the next attacking part, and the boss's death
// when its last part dies (also with a projectile still in flight). And the
// bars of every part, the town boss's included, floating above its figure.
#include <algorithm>
#include <functional>

#include "app/GlobalOperationsManager.h"
#include "common/MainScreenQueries.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/EnemySoul.h"
#include "enemies/FireBoss.h"
#include "enemies/HpBarGap.h"
#include "enemies/IceBoss.h"
#include "enemies/LaserModel.h"
#include "enemies/MeleeModel.h"
#include "enemies/RangedWeaponsManager.h"
#include "enemies/ShotModel.h"
#include "enemies/SummonModel.h"
#include "enemies/TowerBoss.h"
#include "enemies/TownBoss.h"
#include "enemies_fixture.h"
#include "engine/graphics/Sprite.h"
#include "engine/physics/PhysicsBody.h"

namespace {

using enemytest::EnemyTest;
using enemytest::kGroundY;

// The battle's answers, as a test sets them.
class FakeBattle : public MainScreenQueries {
 public:
  // Tests write the fields and the code under test reads them back through these overrides. The
  // two coordinate observer calls are empty, because no elevator moves here.
  eng::Vec2 getHeroPos() const override { return hero; }
  eng::Vec2 getSoulContainerPos() const override { return {}; }
  eng::Vec2 getElevatorPos() const override { return {}; }
  int getElevatorLevel() const override { return elevator; }
  int getCurEnemyNum() const override { return enemies; }
  void addElevatorCoordinateOb(eng::Node*) override {}
  void removeElevatorCoordinateOb(eng::Node*) override {}
  eng::Vec2 hero;
  // 1 is level with the laser's starting height. In the laser cases 0 sends it up and 2 sends it
  // down.
  int elevator = 1;
  // 0 lies below every count at which the summon cases expect a summoner to stand still.
  int enemies = 0;
};

// 480 steps, which is 8 s at 60 steps a second.
constexpr int kRound = 8 * 60;

// Adds to the enemy scene what the bosses reach through globals: a weapons layer for projectiles,
// a screen node for souls and the faked battle answers. Each global set here is undone in
// TearDown, or it would leak into the next test.
class BossTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    weapons = RangedWeaponsManager::create();
    scene->addChild(weapons, 51);
    screen = eng::Node::create();
    scene->addChild(screen, 60);
    GlobalOperationsManager::getInstance()->setScreenCoordinateNode(screen);
    battle.hero = hero->getPosition();
    // Only a pointer to the member is handed over, so it has to be uninstalled before the fixture
    // goes away.
    MainScreenQueries::install(&battle);
    log.listen({GameNotifications::bossDie, GameNotifications::bossUpdateHP});
  }
  void TearDown() override {
    MainScreenQueries::uninstall(&battle);
    GlobalOperationsManager::getInstance()->setScreenCoordinateNode(nullptr);
    // Spawning a boss sets this static segment size, so it is put back to the town boss's value
    // for whichever test runs next.
    HpBarGap::s_bossHpGapValueMark = HpBarGap::s_townBossHpGapValue;
    EnemyTest::TearDown();
  }
  // Takes the newest live enemy, which is the one just created. The cast gives null when T doesn't
  // match the enum value, so the two must agree. The step runs one frame before the test looks at
  // the boss.
  template <class T>
  T* boss(EnemyManager::EnemyType type) {
    manager->createEnemy(type, eng::Vec2(1000, kGroundY), 12.0f, hero->getPosition(), "");
    auto* b = dynamic_cast<T*>(manager->getLiveEnemies().back().get());
    step();
    return b;
  }
  // Compares the timeline's frame range with that of the named animation. It tells which animation
  // is selected, not how far it has run.
  static bool playing(ModelBase* part, const std::string& name) {
    eng::Timeline* tl = part->getModelTimeline();
    return tl->getAnimationInfo(name).startIndex == tl->getStartFrame() &&
           tl->getAnimationInfo(name).endIndex == tl->getEndFrame();
  }
  static eng::Vec2 world(eng::Node* n) { return n->convertToWorldSpace(n->getAnchorPointInPoints()); }
  // One boss round, then the rest of its 8 s.
  void round(EnemyBase* b) {
    // The boss gets the hero's place before it chooses, so parts that aim do so at where he stands
    // now.
    b->updateHeroPos(hero->getPosition());
    b->action();
    step(kRound);
  }
  // 100000 is far above the largest part here (650 * 10 = 6500), so one hit kills. It goes through
  // the boss and not straight to the part, so the boss can react to the loss.
  void kill(ModelBase* part, BossBase* b) {
    b->dealCollisionWithWeapon(100000, part->getEnemyPhysicsBodys().front(), 1.0f, e_objSword);
  }
  // Souls are looked for among the screen node's children, and children of other types are passed
  // over.
  std::vector<EnemySoul*> souls() const {
    std::vector<EnemySoul*> out;
    for (eng::Node* n : screen->getChildren())
      if (auto* s = dynamic_cast<EnemySoul*>(n)) out.push_back(s);
    return out;
  }

  RangedWeaponsManager* weapons = nullptr;
  eng::Node* screen = nullptr;
  FakeBattle battle;
};

// ---------------------------------------------------------------- spawning and boxes

struct BossCase {
  EnemyManager::EnemyType type;
  // HP per bar segment, which spawning the boss must store in the shared gap value.
  int segment;
  // Maximum HP in the order of getParts(), written as segment size times number of segments, such
  // as 650 * 7 = 4550.
  std::vector<int> partHP;
};

class EachBoss : public BossTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(EachBoss, SpawnsWithItsPartsAndTheirBoxesRideTheDrawnLimbs) {
  const BossCase& c = GetParam();
  auto* b = boss<BossBase>(c.type);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getName(), "boss");
  EXPECT_EQ(HpBarGap::s_bossHpGapValueMark, c.segment);
  // Must stop the test on a mismatch, because the loop below indexes the parts by the expected
  // list.
  ASSERT_EQ(b->getParts().size(), c.partHP.size());
  int sum = 0;
  for (size_t i = 0; i < c.partHP.size(); ++i) {
    ModelBase* part = b->getParts()[i];
    EXPECT_EQ(part->getParent(), b);
    EXPECT_EQ(part->getMaxHP(), c.partHP[i]) << i;
    ASSERT_NE(part->getHurtBone(), nullptr) << i;
    // Contacts arrive as bare bodies, so the manager must find the boss from the body of any of
    // its parts.
    EXPECT_EQ(manager->searchCollisionEnemy(part->getEnemyPhysicsBodys().front()), b);
    sum += c.partHP[i];
  }
  EXPECT_EQ(b->getMaxHP(), sum);
  EXPECT_EQ(b->getHP(), sum);
  // Through stand and charge the boxes stay on their bones.
  for (ModelBase* part : b->getParts()) part->nextDoCharge();
  b->action();
  // Six samples 17 steps apart cover 102 steps, about 1.7 s, so the boxes are compared in several
  // poses and not just at rest.
  for (int n = 0; n < 6; ++n) {
    step(17);
    for (ModelBase* part : b->getParts()) {
      const eng::Vec2 bone = world(part->getHurtBone());
      EXPECT_NEAR(part->getHurtHolder()->getWorldPosition().x, bone.x, 0.01);
      EXPECT_NEAR(part->getHurtHolder()->getWorldPosition().y, bone.y, 0.01);
      // A melee part has a second box, the one that strikes, and it must follow its own bone under
      // the attack node.
      if (auto* melee = dynamic_cast<MeleeModel*>(part)) {
        eng::Node* ballBone = melee->getAttackNode()->getChildByPath("body/NormalCollision");
        EXPECT_NEAR(melee->getAttackBody()->getNode()->getWorldPosition().x, world(ballBone).x, 0.01);
        EXPECT_NEAR(melee->getAttackBody()->getNode()->getWorldPosition().y, world(ballBone).y, 0.01);
      }
    }
  }
}

// The bars sit 65 above the hurt bone; the art puts the bone high enough in
// each limb that they float above what the limb draws.
TEST_P(EachBoss, EveryPartsBarsFloatAboveItsFigure) {
  auto* b = boss<BossBase>(GetParam().type);
  for (ModelBase* part : b->getParts()) {
    // The bar's position is relative to its parent, so the parent does the conversion to world
    // space.
    const float barY = part->getHpBar()->getParent()->convertToWorldSpace(part->getHpBar()->getPosition()).y;
    // Level at rest: the bone turns the box back upright.
    EXPECT_NEAR(barY, part->getHurtHolder()->getWorldPosition().y + 65, 3.f) << part->getModelNode()->getName();
    for (eng::Node* art : part->getHurtBone()->getParent()->getChildren()) {
      // Skips nodes that draw nothing themselves, and the highlight images.
      if (!dynamic_cast<eng::Sprite*>(art) || art->getName().find("highLight") != std::string::npos) continue;
      // Top middle of the sprite in its own coordinates, so the conversion takes in the limb's
      // rotation and scale.
      const eng::Vec2 top = art->convertToWorldSpace(eng::Vec2(art->getContentSize().width * 0.5f, art->getContentSize().height));
      EXPECT_LT(top.y, barY + 1) << part->getModelNode()->getName() << "/" << art->getName();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bosses, EachBoss,
    ::testing::Values(BossCase{EnemyManager::e_fireBoss, 650, {650 * 7, 650 * 6}},
                      BossCase{EnemyManager::e_iceBoss, 550, {550 * 8, 550 * 7, 550 * 5}},
                      BossCase{EnemyManager::e_towerBoss, 650, {650 * 9, 650 * 10, 650 * 8, 650 * 7}}));

TEST_F(BossTest, TheTownBossesBarsFloatAboveHerHeadNotAcrossHerFace) {
  manager->createEnemy(EnemyManager::e_townBoss, eng::Vec2(1000, kGroundY), 12.0f, hero->getPosition(), "");
  auto* b = dynamic_cast<TownBoss*>(manager->getLiveEnemies().back().get());
  step();
  ShotModel* part = b->getShotModel();
  const float barY = part->getHpBar()->getParent()->convertToWorldSpace(part->getHpBar()->getPosition()).y;
  const float iconY = part->getActionBar()->getParent()->convertToWorldSpace(part->getActionBar()->getPosition()).y;
  // Grows to the highest sprite corner found, in world coordinates.
  float figureTop = 0;
  for (eng::Node* art : part->getModelNode()->getChildByName("body")->getChildren()) {
    if (!dynamic_cast<eng::Sprite*>(art) || art->getName() == "highLight") continue;
    // Both upper corners are tried, since on a tilted sprite either one can be the higher.
    for (float x : {0.f, art->getContentSize().width})
      figureTop = std::max(figureTop, art->convertToWorldSpace(eng::Vec2(x, art->getContentSize().height)).y);
  }
  EXPECT_GT(barY, figureTop);
  EXPECT_GT(iconY, figureTop);
}

// ---------------------------------------------------------------- interruption

struct HitCase {
  // HP just before the hit, and the size of the hit.
  int from, damage;
  bool interrupts;
};

class SegmentHit : public BossTest, public ::testing::WithParamInterface<HitCase> {};

// The fire boss's palm: 4550 HP in segments of 650, boundaries 3900, 3250, ...
TEST_P(SegmentHit, OnlyAHitThatBreaksASegmentInterruptsTheCharge) {
  const HitCase& c = GetParam();
  auto* b = boss<FireBoss>(EnemyManager::e_fireBoss);
  MeleeModel* palm = b->getMeleeModel();
  palm->nextDoCharge();
  // Keeps the summoning hand out of the round, so that the palm is the part that charges.
  b->getSummonModel()->stopSummon(true);
  round(b);
  ASSERT_TRUE(palm->isCharge());
  ASSERT_TRUE(palm->getAttackBody()->isEnabled());
  // Brings the palm to its starting HP without a collision, so this loss can't interrupt anything.
  // For a start of 3901 it takes off 4550 - 3901 = 649.
  palm->subHP(palm->getMaxHP() - c.from);
  b->dealCollisionWithWeapon(c.damage, palm->getPhysicsBody(), 1.0f, e_objSword);
  EXPECT_EQ(palm->getHP(), c.from - c.damage);
  if (c.interrupts) {
    EXPECT_EQ(palm->getState(), MeleeModel::e_hurt);
    // An interrupted charge is lost, and both boxes go off with it: the palm can neither be hit
    // nor strike until it stands again.
    EXPECT_FALSE(palm->isCharge());
    EXPECT_FALSE(palm->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(palm->getAttackBody()->isEnabled());
    EXPECT_EQ(palm->getActionBar()->getCurAction(), ActionBar::e_actionNone);
    // Untouchable until its "hurt" has ended.
    b->dealCollisionWithWeapon(300, palm->getPhysicsBody(), 1.0f, e_objSword);
    // The second hit of 300 must leave the HP where the first one put it.
    EXPECT_EQ(palm->getHP(), c.from - c.damage);
    stepUntil([&] { return palm->getState() == MeleeModel::e_standing; }, 120);
    EXPECT_TRUE(palm->getPhysicsBody()->isEnabled());
  } else {
    EXPECT_TRUE(palm->isCharge());
    EXPECT_TRUE(palm->getPhysicsBody()->isEnabled());
    // It strikes in the next round.
    b->action();
    stepUntil([&] { return palm->getState() == MeleeModel::e_striking; }, 120);
    EXPECT_EQ(palm->getState(), MeleeModel::e_striking);
    EXPECT_TRUE(playing(palm, "attack"));
  }
}

// A hit breaks a segment when it reaches or passes a boundary. 3901 - 1 = 3900 lands on one; 3899
// - 648 = 3251 stops one short of 3250, and 649 reaches it; 4550 - 649 = 3901 stops one short of
// 3900; 4550 - 2000 = 2550 passes 3900, 3250 and 2600 in one blow and still interrupts once.
INSTANTIATE_TEST_SUITE_P(Hits, SegmentHit,
                         ::testing::Values(HitCase{3901, 1, true}, HitCase{3899, 648, false},
                                           HitCase{3899, 649, true}, HitCase{4550, 649, false},
                                           HitCase{4550, 2000, true}));

// ---------------------------------------------------------------- strikes

TEST_F(BossTest, TheIceClawsBlowFallsOnTheHerosPlaceAndLandsAsABossBlow) {
  auto* b = boss<IceBoss>(EnemyManager::e_iceBoss);
  MeleeModel* claw = b->getMeleeModel();
  claw->nextDoCharge();
  b->getSummonModel()->stopSummon(true);
  round(b);
  ASSERT_TRUE(claw->isCharge());
  b->updateHeroPos(hero->getPosition());
  // Called on the claw itself and not through the boss's action, so the other parts don't take a
  // turn.
  b->getMeleeModel()->doAction();
  stepUntil([&] { return claw->getState() == MeleeModel::e_striking; }, 120);
  // The attack node's position is relative to its parent, and the hero's is compared with it in
  // world space.
  const eng::Vec2 at = claw->getAttackNode()->getParent()->convertToWorldSpace(claw->getAttackNode()->getPosition());
  EXPECT_NEAR(at.x, hero->getPosition().x, 0.5f);
  EXPECT_NEAR(at.y, hero->getPosition().y, 0.5f);
  // The striking body is handed over directly, so the result doesn't depend on a physics contact
  // in that frame.
  b->dealCollisionWithHero(claw->getAttackBody());
  ASSERT_EQ(attacksOnHero(), 1);
  EXPECT_NE(log.lines.back().find("atk 50 kind 11"), std::string::npos) << log.lines.back();
  // A body of another part strikes nothing.
  b->dealCollisionWithHero(b->getShotModel()->getPhysicsBody());
  EXPECT_EQ(attacksOnHero(), 1);
  // Back at its place, harmless, once the blow is over.
  stepUntil([&] { return claw->getState() == MeleeModel::e_standing; }, 200);
  // A striking box left on would let the resting claw hurt the hero.
  EXPECT_FALSE(claw->getAttackBody()->isEnabled());
}

// ---------------------------------------------------------------- summoning

struct LimitCase {
  EnemyManager::EnemyType type;
  // The number the faked battle reports as its current enemies.
  int aimPoints;
  bool summons;
};

class SummonLimit : public BossTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SummonLimit, TheSummonerStandsWhileTheFieldHoldsMoreAimPointsThanItsLimit) {
  const LimitCase& c = GetParam();
  // Set before the boss spawns, so no choice is made with the default of 0.
  battle.enemies = c.aimPoints;
  auto* b = boss<BossBase>(c.type);
  SummonModel* summoner = nullptr;
  for (ModelBase* part : b->getParts())
    if (auto* s = dynamic_cast<SummonModel*>(part)) summoner = s;
  ASSERT_NE(summoner, nullptr);
  bool charged = false;
  // The boss may pick other parts first, so the summoner gets up to 16 rounds. The loop ends at
  // its first charge.
  for (int n = 0; n < 16 && !charged; ++n) {
    b->updateHeroPos(hero->getPosition());
    b->action();
    // Read right after the boss's choice, before the round's 480 steps can change the part's
    // state.
    charged = summoner->isCharge();
    step(kRound);
  }
  EXPECT_EQ(summoner->getStopSummon(), !c.summons);
  EXPECT_EQ(charged, c.summons);
}

// The fire and tower rows sit on both sides of the limit: 5 stops the fire boss and 4 lets it
// summon, 7 stops the tower boss and 6 lets it.
INSTANTIATE_TEST_SUITE_P(Limits, SummonLimit,
                         ::testing::Values(LimitCase{EnemyManager::e_fireBoss, 5, false},
                                           LimitCase{EnemyManager::e_fireBoss, 4, true},
                                           LimitCase{EnemyManager::e_iceBoss, 8, false},
                                           LimitCase{EnemyManager::e_iceBoss, 4, true},
                                           LimitCase{EnemyManager::e_towerBoss, 7, false},
                                           LimitCase{EnemyManager::e_towerBoss, 6, true}));

TEST_F(BossTest, ASummonSendsItsSoulsToAStandingPlaceBetweenItsColumns) {
  auto* b = boss<FireBoss>(EnemyManager::e_fireBoss);
  SummonModel* hand = b->getSummonModel();
  // Hero column 5: ten columns on, to ten before the 40-column map's edge.
  EXPECT_EQ(hand->getFirstColumn(), 15);
  // The map has 40 columns, so the last one is 40 - 10 = 30, and the first is 5 + 10 = 15.
  EXPECT_EQ(hand->getLastColumn(), 30);
  // The monster can be either of two kinds and the column can vary, so several summons are checked
  // against the same bounds.
  for (int n = 0; n < 6; ++n) {
    hand->nextDoCharge();
    // The first doAction turns the forced choice into a charge, and the second one below carries
    // out the summon.
    hand->doAction();
    ASSERT_TRUE(hand->isCharge());
    hand->doAction();
    EXPECT_EQ(hand->getState(), SummonModel::e_summoning);
    std::vector<EnemySoul*> sent = souls();
    // Each summon sends a pair, the trail soul first. Both must agree on monster and target, or
    // the trail would lead elsewhere.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->getSoulType(), EnemySoul::e_trailSoul);
    EXPECT_EQ(sent[1]->getSoulType(), EnemySoul::e_summonSoul);
    for (EnemySoul* s : sent) {
      EXPECT_TRUE(s->getEnemyType() == e_adJumpMonster || s->getEnemyType() == e_noHandMonster);
      EXPECT_EQ(s->getEnemyType(), sent[0]->getEnemyType());
      EXPECT_EQ(s->getTarget(), sent[0]->getTarget());
      // Tiles are 32 wide, so the targets lie between 480, the left edge of column 15, and 992,
      // the right edge of column 30.
      EXPECT_GE(s->getTarget().x, 15 * 32);
      EXPECT_LE(s->getTarget().x, 31 * 32);
    }
    // Walkers land on the ground; the others on a free tile's centre lowered by 16.
    EXPECT_NEAR(sent[1]->getTarget().y, kGroundY, 0.5f);
    // Clears the pair, so that the next pass counts only its own souls. The 120 steps then let the
    // hand finish before it is made to charge again.
    for (EnemySoul* s : sent) s->destory();
    step(120);
  }
}

TEST_F(BossTest, ASummonOfAFlyerOrThrowerWithNoFreeTileSendsNothing) {
  // Nothing to stand on from column 12 on; the tower summons ghosts and throwers only.
  std::set<int> gaps;
  // Columns 12 to 39 lose their floor, which takes in the whole range a summon may aim at.
  for (int c = 12; c < 40; ++c) gaps.insert(c);
  useMap(enemytest::writeMap("nofloor", gaps));
  auto* b = boss<TowerBoss>(EnemyManager::e_towerBoss);
  SummonModel* hand = b->getSummonModel();
  for (int n = 0; n < 8; ++n) {
    hand->nextDoCharge();
    hand->doAction();
    hand->doAction();
    // The hand goes into its summoning state even when it finds no place to send a soul.
    EXPECT_EQ(hand->getState(), SummonModel::e_summoning);
    step(60);
  }
  EXPECT_TRUE(souls().empty());
}

// ---------------------------------------------------------------- the laser

struct LaserCase {
  // The level the faked battle reports, set before the boss spawns.
  int elevator;
  int levelAfter;
  const char* move;  // "" when aligned
};

class LaserHeight : public BossTest, public ::testing::WithParamInterface<LaserCase> {};

TEST_P(LaserHeight, TheLaserMovesTowardsTheElevatorAndFiresOnlyWhenLevel) {
  const LaserCase& c = GetParam();
  battle.elevator = c.elevator;
  auto* b = boss<TowerBoss>(EnemyManager::e_towerBoss);
  LaserModel* laser = b->getLaserModel();
  // The rows below assume a start in the middle: the elevator at 1 is then level with the laser,
  // while 0 and 2 call for a move.
  ASSERT_EQ(laser->getLevel(), LaserModel::e_middle);
  laser->nextDoCharge();
  laser->doAction();
  EXPECT_EQ(laser->getLevel(), c.levelAfter);
  if (*c.move) {
    EXPECT_EQ(laser->getState(), LaserModel::e_moving);
    EXPECT_TRUE(playing(laser, c.move));
    stepUntil([&] { return laser->getState() == LaserModel::e_standing; }, 120);
    // Only the two moving rows get here. A move up must end in the top stand and a move down in
    // the low one.
    EXPECT_TRUE(playing(laser, c.levelAfter == 2 ? "standTop" : "standLow"));
    return;
  }
  // Level with the hero: charged 7 s later, fires the next round.
  EXPECT_FALSE(laser->isCharge());
  // 415 steps, five short of the 420 that make 7 s. The ten steps after that take it to 425, so
  // the charge must complete in between.
  step(7 * 60 - 5);
  EXPECT_FALSE(laser->isCharge());
  step(10);
  ASSERT_TRUE(laser->isCharge());
  laser->doAction();
  EXPECT_TRUE(playing(laser, "attackMiddle"));
  eng::Node* beam = laser->getLaserCollisionNode();
  // The beam waits at a parked height, so its firing and its end are recognised by its y leaving
  // this value and returning to it.
  const float parked = beam->getWorldPosition().y;
  stepUntil([&] { return beam->getWorldPosition().y != parked; }, 120);
  // The beam crosses the field at the vajra's height: 269 above the boss's feet.
  EXPECT_NEAR(beam->getWorldPosition().y, kGroundY + 269, 0.5f);
  // Ties the beam to the laser part's own hurt box, besides the fixed height above the ground.
  EXPECT_NEAR(beam->getWorldPosition().y, laser->getHurtHolder()->getWorldPosition().y, 0.5f);
  // The beam's x less half its width is its left end, which must lie beyond the hero for the beam
  // to cover him.
  EXPECT_LT(beam->getWorldPosition().x - LaserModel::kBeamWidth / 2, hero->getPosition().x);
  b->dealCollisionWithHero(laser->getLaserBody());
  ASSERT_EQ(attacksOnHero(), 1);
  EXPECT_NE(log.lines.back().find("atk 100 kind 10"), std::string::npos) << log.lines.back();
  // The beam goes back above the screen when it has burnt out.
  stepUntil([&] { return beam->getWorldPosition().y == parked; }, 120);
  // The parked height is a local coordinate, unlike the world height compared in the wait above.
  EXPECT_NEAR(beam->getPositionY(), LaserModel::kParkY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LaserHeight,
                         ::testing::Values(LaserCase{1, LaserModel::e_middle, ""},
                                           LaserCase{0, LaserModel::e_top, "middleToTop"},
                                           LaserCase{2, LaserModel::e_low, "middleToLow"}));

// ---------------------------------------------------------------- the boss's choices

struct ChoiceCase {
  EnemyManager::EnemyType type;
  // The most parts that may be charging right after a choice.
  size_t maxCharging;
};

class BossChoice : public BossTest, public ::testing::WithParamInterface<ChoiceCase> {};

// After every round some part charges or is made to charge at its next
// choice, and never more than the boss allows at once.
TEST_P(BossChoice, SomePartIsAlwaysPreparingAnAttack) {
  const ChoiceCase& c = GetParam();
  auto* b = boss<BossBase>(c.type);
  int rounds = 0;
  for (int n = 0; n < 14; ++n) {
    b->updateHeroPos(hero->getPosition());
    b->action();
    size_t charging = 0;
    bool nextCharge = false;
    for (ModelBase* part : b->getParts()) {
      // Adds 1 for each charging part. The count is taken before the round's steps run, so it
      // shows the boss's choice itself.
      charging += part->isCharge();
      nextCharge = nextCharge || part->getChargeNext();
    }
    EXPECT_TRUE(charging > 0 || nextCharge) << "round " << n;
    EXPECT_LE(charging, c.maxCharging) << "round " << n;
    ++rounds;
    step(kRound);
  }
  EXPECT_EQ(rounds, 14);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossChoice,
                         ::testing::Values(ChoiceCase{EnemyManager::e_fireBoss, 2},
                                           ChoiceCase{EnemyManager::e_iceBoss, 2},
                                           ChoiceCase{EnemyManager::e_towerBoss, 2}));

TEST_F(BossTest, WithAllThreeIcePartsChargingExactlyOneIsMadeToStand) {
  auto* b = boss<IceBoss>(EnemyManager::e_iceBoss);
  // Forces all three at once, one more than the boss allows, so it has to turn one of them back.
  for (ModelBase* part : b->getParts()) part->nextDoCharge();
  b->action();
  int charging = 0;
  for (ModelBase* part : b->getParts()) charging += part->isCharge();
  EXPECT_EQ(charging, 2);
}

TEST_F(BossTest, WithOneFirePartDeadTheOtherChargesEverySecondRound) {
  auto* b = boss<FireBoss>(EnemyManager::e_fireBoss);
  kill(b->getMeleeModel(), b);
  // Gives the palm's death 2 s to play out before the rounds start.
  step(120);
  std::vector<bool> charged;
  for (int n = 0; n < 6; ++n) {
    round(b);
    charged.push_back(b->getSummonModel()->isCharge());
  }
  // Compares neighbouring rounds only, so it holds whether the first round charges or not.
  for (size_t n = 1; n < charged.size(); ++n) EXPECT_NE(charged[n], charged[n - 1]) << n;
}

// ---------------------------------------------------------------- death

TEST_F(BossTest, TheLastPartDyingWhileAShotFliesEndsTheBossOnceAndTheShotHurtsNoOne) {
  auto* b = boss<IceBoss>(EnemyManager::e_iceBoss);
  // Keeps the boss alive in memory after the manager drops it, since b is still read while waiting
  // for its end.
  eng::RefPtr<IceBoss> keep(b);
  kill(b->getMeleeModel(), b);
  kill(b->getSummonModel(), b);
  // Two of the three parts are dead here, and that must not count as the boss's death.
  EXPECT_EQ(log.count(GameNotifications::bossDie), 0);
  ShotModel* mouth = b->getShotModel();
  // The mouth is driven by hand: one action to charge, the next to shoot.
  mouth->nextDoCharge();
  mouth->doAction();
  ASSERT_TRUE(mouth->isCharge());
  mouth->doAction();
  // The last part must die with the shard already in the weapons layer, so the test waits for it
  // to appear.
  stepUntil([&] { return !weapons->getChildren().empty(); }, 120);
  ASSERT_FALSE(weapons->getChildren().empty()) << "a shard is in flight";
  kill(mouth, b);
  EXPECT_EQ(log.count(GameNotifications::bossDie), 1);
  EXPECT_TRUE(b->getDying());
  // The shard reaches the hero after the boss is beaten: no harm.
  const int hp = hero->getHeroHP();
  // Each projectile's hit on the hero is reported by hand, so the shard needn't really reach him.
  for (eng::Node* n : weapons->getChildren())
    if (auto* w = dynamic_cast<EnemyRangeWeaponBase*>(n)) weapons->dealCollisionHappen(w, e_objHero, 0, true);
  EXPECT_EQ(hero->getHeroHP(), hp);
  // The parts' death animations end while the boss is dying; 11 s after its
  // death began it leaves play, and the manager lets it go.
  const int frames = stepUntil([&] { return !b->getAlive(); }, 12 * 60);
  // 11 * 60 = 660 steps, with a margin of 3 for the frame in which the timer fires.
  EXPECT_NEAR(frames, 11 * 60, 3);
  step(4);
  EXPECT_TRUE(manager->getLiveEnemies().empty());
  EXPECT_EQ(log.count(GameNotifications::bossDie), 1);
  // One update for each of the three parts, while bossDie stays at one.
  EXPECT_EQ(log.count(GameNotifications::bossUpdateHP), 3);
}

// The parameter is the index of the part left for last.
class TowerLastPart : public BossTest, public ::testing::WithParamInterface<int> {};

TEST_P(TowerLastPart, TheTowerBossDiesAfterItsLastPartWhicheverItIs) {
  auto* b = boss<TowerBoss>(EnemyManager::e_towerBoss);
  const size_t last = size_t(GetParam());
  for (size_t i = 0; i < b->getParts().size(); ++i)
    if (i != last) kill(b->getParts()[i], b);
  step(120);
  EXPECT_FALSE(b->getDying());
  EXPECT_EQ(log.count(GameNotifications::bossDie), 0);
  // The boss's HP is what its living parts have left. Hits of 100000 far overshoot the dead ones,
  // and that excess must not eat into the total.
  EXPECT_EQ(b->getHP(), b->getParts()[last]->getMaxHP());
  kill(b->getParts()[last], b);
  EXPECT_TRUE(b->getDying());
  EXPECT_EQ(log.count(GameNotifications::bossDie), 1);
}

// Indexes of the tower boss's four parts.
INSTANTIATE_TEST_SUITE_P(Parts, TowerLastPart, ::testing::Values(0, 1, 2, 3));

}  // namespace

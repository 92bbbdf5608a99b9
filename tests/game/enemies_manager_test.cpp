// The enemy manager: spawning from the map's groups, one action per round,
// blows on the hero, lookups, removal two frames after death, and the
// level-over notification posted once.
#include "enemies_fixture.h"
#include "enemies/AdvancedJumpMonster.h"
#include "enemies/JumpMonster.h"
#include "enemies/NoHandMonster.h"
#include "enemies/XingTianMonster.h"

namespace {

using enemytest::columnX;
using enemytest::EnemyTest;
using enemytest::kGroundY;
using enemytest::objectGroup;
using enemytest::writeMap;

// Drives the manager through whole levels: generate spawns from the current map, kill ends an
// enemy without a fight, and levelOvers reads the recorder to see how often the end of the level
// was posted.
class ManagerTest : public EnemyTest {
 protected:
  int levelOvers() const { return log.count(GameNotifications::enemyDeadLevelOverComp); }
  // 1000 is more than any enemy here has. A falling organ is used because it hurts even a creature
  // hidden in its shell, and the body may be null for this kind of hit.
  static void kill(EnemyBase* e) { e->dealCollisionWithWeapon(1000, nullptr, 1.0f, e_objFallingOrgan); }
  void generate() { manager->enemyGenerate(hero->getPosition(), ""); }
};

TEST_F(ManagerTest, SpawnsTheMapsGroupsAtTheBottomCentreOfEachObject) {
  useMap(writeMap("groups", {}, objectGroup("jumpMonster", {20, 24}) + objectGroup("xingTianMonster", {30}) +
                                    objectGroup("adJumpMonster", {34}) + objectGroup("noHandMonster", {12}) +
                                    objectGroup("boss", {36}, "")));
  generate();
  const auto& live = manager->getLiveEnemies();
  // Six objects give five enemies. Their order is the manager's, not the map's: the noHandMonster
  // comes before the adJumpMonster although its group is written after it.
  ASSERT_EQ(live.size(), 5u);  // the boss is not built yet
  EXPECT_NE(dynamic_cast<JumpMonster*>(live[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<XingTianMonster*>(live[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<NoHandMonster*>(live[3].get()), nullptr);
  EXPECT_NE(dynamic_cast<AdvancedJumpMonster*>(live[4].get()), nullptr);
  // The object at column 24 starts at x 768 and is 32 wide, so its centre is 784. Its bottom edge
  // is the top of the ground, y 64.
  EXPECT_EQ(live[1]->getLookNode()->getPosition(), eng::Vec2(columnX(24), kGroundY));
  for (const auto& e : live) EXPECT_EQ(e->getParent(), manager);
  std::vector<eng::Vec2> aims;
  manager->getAllEnemyPositions(aims);
  EXPECT_EQ(aims.size(), 5u);
}

TEST_F(ManagerTest, ARoundMovesEveryEnemyOnce) {
  auto* a = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  auto* b = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 30);
  manager->action();
  EXPECT_EQ(a->getState(), JumpMonster::e_jump);
  EXPECT_EQ(b->getState(), JumpMonster::e_jump);
  // The round hands the hero's current position to the enemies, which take their direction from
  // it.
  EXPECT_EQ(a->getHeroPos(), hero->getPosition());
  step(80);
  // Dividing by the 32 pixel tile turns x into a column. Both are far from the hero, so each has
  // jumped two columns.
  EXPECT_EQ(int(a->getLookNode()->getPositionX()) / 32, 18);
  EXPECT_EQ(int(b->getLookNode()->getPositionX()) / 32, 28);
}

TEST_F(ManagerTest, BlowsReachTheHeroThroughTheNotification) {
  spawn<JumpMonster>(EnemyManager::e_jumpMonster, 7);
  spawn<XingTianMonster>(EnemyManager::e_xingTianMonster, 6);
  manager->action();
  // Both stand within reach, two columns and one column ahead of the hero, so they strike in the
  // same round. Two blows of 50 bring 200 HP down to 100.
  stepUntil([&] { return attacksOnHero() == 2; }, 200);
  EXPECT_EQ(hero->getHeroHP(), 100);
  // A payload of another kind is ignored.
  eng::NotificationCenter::instance().postNotification(GameNotifications::attackHeroSuccess,
                                                       eng::StringObject::create("50"));
  EXPECT_EQ(hero->getHeroHP(), 100);
}

TEST_F(ManagerTest, LooksUpTheEnemyOfABody) {
  auto* a = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  auto* b = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 30);
  EXPECT_EQ(manager->searchCollisionEnemy(b->getPhysicsBody()), b);
  EXPECT_EQ(manager->searchCollisionEnemy(a->getPhysicsBody()), a);
  EXPECT_EQ(manager->searchCollisionEnemy(hero->getHeroBody()), nullptr);
  EXPECT_EQ(manager->searchCollisionEnemy(nullptr), nullptr);
  // No frame runs after this, so the manager has not swept its list yet. The positions must leave
  // out the dead enemy by its state.
  kill(a);
  std::vector<eng::Vec2> aims;
  manager->getAllEnemyPositions(aims);
  EXPECT_EQ(aims.size(), 1u);  // the dead one is no target, even before it is swept
}

TEST_F(ManagerTest, TheDeadLeaveTheSceneTwoFramesAfterTheyAreFound) {
  auto* a = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 20);
  spawn<JumpMonster>(EnemyManager::e_jumpMonster, 30);
  // Holds a reference, so that the parent can still be read after the manager and the scene have
  // let go.
  eng::RefPtr<EnemyBase> watch(a);
  kill(a);
  step();  // found dead
  // The first frame takes the dead enemy off the live list but leaves its node in the scene. It is
  // detached two frames later, and the survivor keeps the level from being over.
  EXPECT_EQ(manager->getLiveEnemies().size(), 1u);
  EXPECT_EQ(a->getParent(), manager);
  step();
  EXPECT_EQ(a->getParent(), manager);
  step();
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(levelOvers(), 0);
}

TEST_F(ManagerTest, TheLastTwoDyingInOneFramePostTheLevelOverOnce) {
  useMap(writeMap("two", {}, objectGroup("jumpMonster", {20, 30})));
  generate();
  // Runs over a copy that holds its own references, so the loop does not depend on what a death
  // does to the manager's list. No frame passes between the two deaths.
  for (const auto& e : std::vector<eng::RefPtr<EnemyBase>>(manager->getLiveEnemies())) kill(e.get());
  step(5);
  EXPECT_EQ(levelOvers(), 1);
  // A summoned enemy arriving afterwards does not open the level again.
  auto* late = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 25);
  kill(late);
  step(5);
  EXPECT_EQ(levelOvers(), 1);
  // The next map's enemies do.
  generate();
  for (const auto& e : std::vector<eng::RefPtr<EnemyBase>>(manager->getLiveEnemies())) kill(e.get());
  step(2);
  EXPECT_EQ(levelOvers(), 2);
}

TEST_F(ManagerTest, AMapWithoutEnemiesEndsAtTheFirstFrame) {
  useMap(writeMap("empty", {}));
  step(3);
  EXPECT_EQ(levelOvers(), 0);  // nothing spawned yet, nothing to report
  // Generating arms the check even when it yields no enemy, so an empty list now counts as a
  // finished level. Before this call the same empty list was ignored.
  generate();
  step();
  EXPECT_EQ(levelOvers(), 1);
}

TEST_F(ManagerTest, LeavingTheLevelPostsNothing) {
  useMap(writeMap("leave", {}, objectGroup("jumpMonster", {20})));
  generate();
  EnemyBase* e = manager->getLiveEnemies().front().get();
  eng::RefPtr<EnemyBase> watch(e);
  // Empties the list, detaches the enemies and disables their bodies within the call. The list is
  // then empty just as after a victory, but no level-over may follow.
  manager->levelOver();
  EXPECT_TRUE(manager->getLiveEnemies().empty());
  EXPECT_EQ(e->getParent(), nullptr);
  EXPECT_FALSE(e->getPhysicsBody()->isEnabled());
  step(10);
  EXPECT_EQ(levelOvers(), 0);
}

TEST_F(ManagerTest, ADeadHeroTakesNoMoreBlows) {
  auto* jar = spawn<JumpMonster>(EnemyManager::e_jumpMonster, 7);
  // Takes all 200 HP before the round starts.
  hero->dealCollisionWithEnemy(200, e_objEnemy);
  manager->action();
  // The monster still strikes and posts its blow; it is the hero who ignores it, so HP stays at 0
  // instead of falling to -50.
  stepUntil([&] { return attacksOnHero() == 1; }, 200);
  EXPECT_EQ(hero->getHeroHP(), 0);
  step(2);
  eng::Timeline* tl = jar->getCurTimeline();
  // The monster is told that its blow failed and plays the same recoil as against a shield.
  EXPECT_EQ(tl->getStartFrame(), tl->getAnimationInfo("attackFail").startIndex);
}

}  // namespace

#pragma once
// The enemy manager: spawns the map's enemies, runs their round, hurts the
// hero when an enemy's blow lands (never once the boss is beaten), removes the dead two frames after their
// death and tells the level, once, when the last one is gone.
#include <array>
#include <string>
#include <vector>

#include "common/GameKinds.h"
#include "common/HeroTarget.h"
#include "engine/scene/Node.h"

class EnemyBase;
namespace eng {
class PhysicsBody;
}

class EnemyManager : public eng::Node {
 public:
  static EnemyManager* create();
  EnemyManager();
  ~EnemyManager() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // The enemy types (common/GameKinds.h), also as EnemyManager::e_jumpMonster ...
  using EnemyType = EnemyKind;
  using enum EnemyKind;

  // A null hero is ignored.
  void setCurHeroNode(HeroTarget* hero) {
    if (hero) m_pHero = hero;
  }
  // Every enemy of the loaded map: the boss group, then the monster groups.
  // The map's object groups of the monsters and what each spawns, in the
  // order they are generated (bosses come first, from the "boss" group and
  // the area table's boss names).
  struct MonsterGroup {
    const char* group;
    EnemyType type;
  };
  static const std::vector<MonsterGroup>& monsterGroups();
  void enemyGenerate(const eng::Vec2& heroPos, const std::string& variant);
  // The enemies of one object group; an empty variant takes each object's "type".
  void enemyGenerate(const std::string& group, EnemyType type, const eng::Vec2& heroPos, const std::string& variant);
  void createEnemy(EnemyType type, const eng::Vec2& pos, float value, const eng::Vec2& heroPos,
                   const std::string& variant);
  // The enemy round: every enemy gets the hero's position and acts once.
  void action();
  // The enemy that owns the body, or null.
  EnemyBase* searchCollisionEnemy(eng::PhysicsBody* body) const;
  // Appends the aim points of every living enemy.
  void getAllEnemyPositions(std::vector<eng::Vec2>& out) const;
  // Out of play at once: switched off, removed two frames later.
  void removeEnemy(EnemyBase* enemy);
  // The level is left or replaced: every enemy goes, no level-over follows.
  void levelOver();
  void onAttackHeroSuccessComp(eng::Ref* payload);
  void searchEnemyToDelete();

  const std::vector<eng::RefPtr<EnemyBase>>& getLiveEnemies() const { return m_liveEnemies; }
  bool getLevelOverPosted() const { return m_bLevelOverPosted; }

 private:
  mutable std::vector<eng::PhysicsBody*> m_bodies;  // an enemy's bodies while a hit is looked up
  // In order of arrival, so that rounds replay the same way run after run.
  std::vector<eng::RefPtr<EnemyBase>> m_liveEnemies;
  std::array<std::vector<eng::RefPtr<EnemyBase>>, 3> m_pendingRemoval;
  int m_iRemovalSlot = 0;
  HeroTarget* m_pHero = nullptr;
  // Nothing to report before the first map spawns its enemies.
  bool m_bLevelOverPosted = true;
  // From "bossDie" until the next map: no enemy blow lands on the hero.
  bool m_bBossBeaten = false;
};

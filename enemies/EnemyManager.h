#pragma once
// The enemy manager: spawns the map's enemies, runs their round, removes the
// dead and tells the level when the last one is gone. The enemies arrive
// with the enemy issue; until then the manager spawns nothing.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

class Hero;
class EnemyBase;
namespace eng {
class PhysicsBody;
}

class EnemyManager : public eng::Node {
 public:
  static EnemyManager* create() { return eng::createAndInit<EnemyManager>(); }
  bool init() override { return true; }

  // Value, class, and the name used in the map.
  enum EnemyType : int {
    e_jumpMonster = 0,      // JumpMonster            "jumpMonster"
    e_xingTianMonster = 1,  // XingTianMonster        "xingTianMonster"
    e_noHandMonster = 2,    // NoHandMonster          "noHandMonster"
    e_pangolinMonster = 3,  // PangolinMonster        "pangolinMonster"
    e_ghostMonster = 4,     // GhostMonster           "ghostMonster"
    e_adJumpMonster = 5,    // AdvancedJumpMonster    "adJumpMonster"
    e_towerBoss = 6,        // TowerBoss              "towerBoss"
    e_iceBoss = 7,          // IceBoss                "iceBoss"
    e_fireBoss = 8,         // FireBoss               "fireBoss"
    e_townBoss = 9,         // TownBoss               "townBoss"
    e_archer = 10,          // ArcherMonster          "archer"
  };

  void setCurHeroNode(Hero* hero) {
    if (hero) m_pHero = hero;
  }
  void enemyGenerate(const eng::Vec2& heroPos, const std::string& variant) {}
  void createEnemy(EnemyType type, const eng::Vec2& pos, float value, const eng::Vec2& heroPos,
                   const std::string& variant) {}
  void action() {}
  // The enemy that owns the body, or null.
  EnemyBase* searchCollisionEnemy(eng::PhysicsBody* body) const { return nullptr; }
  void getAllEnemyPositions(std::vector<eng::Vec2>& out) const {}
  void levelOver() {}

 private:
  Hero* m_pHero = nullptr;
};

/*
 * Keeps the list of enemies in play and drives them from spawn to removal. Spawning reads the
 * map's object groups, makes each enemy a child and lists it; rounds, body lookup and aiming then
 * walk that list in order. Landed blows arrive as notifications and are passed to the hero until
 * the boss is beaten. Each frame the dead move from the list to one of three waiting slots, and a
 * slot's enemies leave the scene when its turn comes round again. An empty list is reported once
 * per spawned map.
 */
#include "enemies/EnemyManager.h"

#include <algorithm>

#include "common/Areas.h"
#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "common/TileMapManager.h"
#include "enemies/AdvancedJumpMonster.h"
#include "enemies/ArcherMonster.h"
#include "enemies/FireBoss.h"
#include "enemies/GhostMonster.h"
#include "enemies/IceBoss.h"
#include "enemies/JumpMonster.h"
#include "enemies/NoHandMonster.h"
#include "enemies/PangolinMonster.h"
#include "enemies/TowerBoss.h"
#include "enemies/TownBoss.h"
#include "enemies/XingTianMonster.h"
#include "engine/core/Log.h"
#include "engine/director/NotificationCenter.h"

EnemyManager* EnemyManager::create() { return eng::createAndInit<EnemyManager>(); }
EnemyManager::EnemyManager() = default;
EnemyManager::~EnemyManager() = default;
bool EnemyManager::init() { return Node::init(); }

void EnemyManager::onEnter() {
  Node::onEnter();
  scheduleUpdate();
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::attackHeroSuccess,
                                                  [this](eng::Ref* p) { onAttackHeroSuccessComp(p); });
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::bossDie,
                                                  [this](eng::Ref*) { m_bBossBeaten = true; });
}

void EnemyManager::onExit() {
  unscheduleUpdate();
  // The observers capture the raw this pointer, so they must not outlive the node's time in the
  // scene; onEnter registers them again.
  eng::NotificationCenter::instance().removeAllObservers(this);
  Node::onExit();
}

// ---------------------------------------------------------------- spawning

const std::vector<EnemyManager::MonsterGroup>& EnemyManager::monsterGroups() {
  static const std::vector<MonsterGroup> groups = {
      {"jumpMonster", e_jumpMonster},   {"xingTianMonster", e_xingTianMonster}, {"noHandMonster", e_noHandMonster},
      {"pangolinMonster", e_pangolinMonster}, {"ghostMonster", e_ghostMonster},     {"adJumpMonster", e_adJumpMonster},
      {"archer", e_archer},
  };
  return groups;
}

void EnemyManager::enemyGenerate(const eng::Vec2& heroPos, const std::string& variant) {
  eng::TMXTiledMap* map = TileMapManager::getInstance()->getTiledMap();
  if (eng::TMXObjectGroup* bosses = map ? map->getObjectGroup("boss") : nullptr) {
    for (const eng::Value& v : bosses->getObjects()) {
      const eng::ValueMap& o = v.asValueMap();
      const std::string name = eng::valueAt(o, "name").asString();
      for (const AreaDef& area : allAreas()) {
        // A boss object whose name matches no area spawns nothing.
        if (name != area.bossName) continue;
        const EnemyType type = area.bossKind;
        // The spawn point is the middle of the object's width, at its own y: x 100 with width 40
        // gives 120.
        const eng::Vec2 at(eng::valueAt(o, "x").asFloat() + eng::valueAt(o, "width").asFloat() * 0.5f,
                           eng::valueAt(o, "y").asFloat());
        createEnemy(type, at, 12.0f, heroPos, "");
      }
    }
  }
  // Only the no-hand group receives the caller's variant. The others get an empty one, so each
  // object's own "type" is read, which createEnemy hands on only to the archer.
  for (const MonsterGroup& g : monsterGroups())
    enemyGenerate(g.group, g.type, heroPos, g.type == e_noHandMonster ? variant : "");
  // Both flags are reset once the spawning is done. If nothing was spawned and the list is empty,
  // the next update reports the level as over.
  m_bLevelOverPosted = false;
  m_bBossBeaten = false;
}

void EnemyManager::enemyGenerate(const std::string& group, EnemyType type, const eng::Vec2& heroPos,
                                 const std::string& variant) {
  eng::TMXTiledMap* map = TileMapManager::getInstance()->getTiledMap();
  eng::TMXObjectGroup* objects = map ? map->getObjectGroup(group) : nullptr;
  if (!objects) return;
  for (const eng::Value& v : objects->getObjects()) {
    const eng::ValueMap& o = v.asValueMap();
    const eng::Vec2 at(eng::valueAt(o, "x").asFloat() + eng::valueAt(o, "width").asFloat() * 0.5f,
                       eng::valueAt(o, "y").asFloat());
    createEnemy(type, at, 12.0f, heroPos, variant.empty() ? eng::valueAt(o, "type").asString() : variant);
  }
}

void EnemyManager::createEnemy(EnemyType type, const eng::Vec2& pos, float value, const eng::Vec2& heroPos,
                               const std::string& variant) {
  EnemyBase* enemy = nullptr;
  switch (type) {
    case e_jumpMonster: enemy = JumpMonster::create(pos, value, heroPos); break;
    case e_xingTianMonster: enemy = XingTianMonster::create(pos, value, heroPos); break;
    case e_adJumpMonster: enemy = AdvancedJumpMonster::create(pos, value, heroPos); break;
    case e_noHandMonster: enemy = NoHandMonster::create(pos, value, heroPos, variant); break;
    case e_ghostMonster: enemy = GhostMonster::create(pos, value, heroPos); break;
    case e_archer: enemy = ArcherMonster::create(pos, variant); break;
    case e_pangolinMonster: enemy = PangolinMonster::create(pos, value, heroPos); break;
    case e_townBoss: enemy = TownBoss::create(pos, heroPos); break;
    case e_fireBoss: enemy = FireBoss::create(pos, heroPos); break;
    case e_iceBoss: enemy = IceBoss::create(pos, heroPos); break;
    case e_towerBoss: enemy = TowerBoss::create(pos, heroPos); break;
    default: {
      eng::logWarn("enemy type %d is not one the manager makes: not spawned", int(type));
      break;
    }
  }
  // An unknown type or a failed create ends here, so the list never receives a null and its
  // walkers need no check.
  if (!enemy) return;
  addChild(enemy);
  m_liveEnemies.emplace_back(enemy);
}

// ---------------------------------------------------------------- rounds and blows

void EnemyManager::action() {
  // A copy: an enemy's move may summon another.
  const std::vector<eng::RefPtr<EnemyBase>> round = m_liveEnemies;
  // An enemy summoned during the loop first acts in the next round, and the copied references keep
  // each enemy alive until the loop ends. Without a hero they still act, on the last position they
  // were given.
  for (const auto& e : round) {
    if (m_pHero) e->updateHeroPos(m_pHero->getPosition());
    e->action();
  }
}

void EnemyManager::onAttackHeroSuccessComp(eng::Ref* payload) {
  // A null payload or one of another type gives null here and is ignored.
  auto* m = dynamic_cast<EnemyAttackMessage*>(payload);
  if (!m_pHero || !m) return;
  // The beaten boss's death plays for seconds: what is still in flight then
  // finishes and vanishes without hurting the hero.
  if (m_bBossBeaten) return;
  // When the hero returns false, the blow did not count and the message is told so.
  if (!m_pHero->dealCollisionWithEnemy(m->getATK(), m->getCollisionObjectKind())) m->enemyAttackFail();
}

EnemyBase* EnemyManager::searchCollisionEnemy(eng::PhysicsBody* body) const {
  if (!body) return nullptr;
  for (const auto& e : m_liveEnemies) {
    // Cleared for each enemy, so a match can only belong to the one being asked; the vector keeps
    // its capacity between lookups.
    m_bodies.clear();
    e->collectEnemyPhysicsBodys(m_bodies);
    if (std::find(m_bodies.begin(), m_bodies.end(), body) != m_bodies.end()) return e.get();
  }
  return nullptr;
}

void EnemyManager::getAllEnemyPositions(std::vector<eng::Vec2>& out) const {
  for (const auto& e : m_liveEnemies) {
    if (!e->getAlive()) continue;
    const std::vector<eng::Vec2> points = e->getEnemyPosition();
    out.insert(out.end(), points.begin(), points.end());
  }
}

// ---------------------------------------------------------------- removal

void EnemyManager::removeEnemy(EnemyBase* enemy) {
  auto it = std::find(m_liveEnemies.begin(), m_liveEnemies.end(), enemy);
  if (it == m_liveEnemies.end()) return;
  // Erasing drops the list's reference, so this one holds the enemy through setEnemyInvalid until
  // the slot takes over. An enemy that is no longer listed has returned above, so a second call
  // does nothing.
  eng::RefPtr<EnemyBase> keep = *it;
  m_liveEnemies.erase(it);
  keep->setEnemyInvalid();
  m_pendingRemoval[size_t(m_iRemovalSlot)].push_back(keep);
}

void EnemyManager::searchEnemyToDelete() {
  // The dead are gathered first because removeEnemy erases from m_liveEnemies, which would
  // invalidate the loop's iterators.
  std::vector<eng::RefPtr<EnemyBase>> dead;
  for (const auto& e : m_liveEnemies)
    if (!e->getAlive()) dead.push_back(e);
  for (const auto& e : dead) removeEnemy(e.get());
  if (m_liveEnemies.empty() && !m_bLevelOverPosted) {
    // Set before posting: should an observer spawn the next map during the call, enemyGenerate
    // clears the flag, and setting it afterwards would overwrite that.
    m_bLevelOverPosted = true;
    eng::NotificationCenter::instance().postNotification(GameNotifications::enemyDeadLevelOverComp);
  }
}

void EnemyManager::update(float) {
  searchEnemyToDelete();
  // The dead of this frame went into the slot current until now, and the one after it is emptied.
  // Enemies put in slot 0 see slots 1 and 2 emptied first: slot 1 in this update, slot 2 in the
  // next, slot 0 in the one after, two frames after their death.
  m_iRemovalSlot = (m_iRemovalSlot + 1) % 3;
  std::vector<eng::RefPtr<EnemyBase>> leaving;
  leaving.swap(m_pendingRemoval[size_t(m_iRemovalSlot)]);
  for (const auto& e : leaving) e->removeFromParent();
}

void EnemyManager::levelOver() {
  std::vector<eng::RefPtr<EnemyBase>> all;
  // Swapped out first, so the member list is already empty while the enemies detach. Enemies
  // waiting in the removal slots are left to update.
  all.swap(m_liveEnemies);
  for (const auto& e : all) {
    e->setEnemyInvalid();
    e->removeFromParentAndCleanup(true);
  }
  // Without this the empty list would make the next update post level over.
  m_bLevelOverPosted = true;
  m_bBossBeaten = false;
}

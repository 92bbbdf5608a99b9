/*
 * Builds the payload objects that travel with notifications and turns them into trace text. Each
 * create() allocates an object, fills its fields and autoreleases it, so a receiver that wants to
 * keep a payload has to retain it. The describe() methods share one formatter.
 */
#include "common/GameMessages.h"

#include <cstdio>

namespace {

// Text beyond 127 characters is cut off. The arguments pass through C varargs, so a std::string
// must be handed over as c_str().
std::string formatText(const char* fmt, auto... args) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

}  // namespace

EnemyAttackMessage* EnemyAttackMessage::create(int attack, CollisionObjectKind kind, EnemyAttacker* attacker) {
  auto* m = new EnemyAttackMessage();
  m->m_iATK = attack;
  m->m_eKind = kind;
  m->m_pAttacker = attacker;
  m->autorelease();
  return m;
}

void EnemyAttackMessage::enemyAttackFail() {
  if (m_pAttacker) m_pAttacker->attackFailAction();
}

// Attack 5, kind 2 and a null attacker give "atk 5 kind 2 ranged".
std::string EnemyAttackMessage::describe() const {
  return formatText("atk %d kind %d%s", m_iATK, int(m_eKind), m_pAttacker ? "" : " ranged");
}

GrooveLightMessage* GrooveLightMessage::create(SwordPropertyKind kind) {
  auto* m = new GrooveLightMessage();
  m->m_eLightsKind = kind;
  m->autorelease();
  return m;
}

std::string GrooveLightMessage::describe() const { return formatText("light %d", int(m_eLightsKind)); }

SummonEnemyMessage* SummonEnemyMessage::create(EnemyKind type, const eng::Vec2& spawn,
                                               const eng::Vec2& target) {
  auto* m = new SummonEnemyMessage();
  m->m_eEnemyType = type;
  m->m_spawnPos = spawn;
  m->m_targetPos = target;
  m->autorelease();
  return m;
}

std::string SummonEnemyMessage::describe() const {
  return formatText("type %d at %.0f,%.0f towards %.0f,%.0f", int(m_eEnemyType), double(m_spawnPos.x),
                    double(m_spawnPos.y), double(m_targetPos.x), double(m_targetPos.y));
}

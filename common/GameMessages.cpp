#include "common/GameMessages.h"

#include <cstdio>

// The enemy base arrives with the enemies; until then a failed attack has no
// one to tell. tellAttackFail makes the call as soon as the class offers it.
#if __has_include("enemies/EnemyBase.h")
#include "enemies/EnemyBase.h"
#endif

namespace {

template <class Enemy>
void tellAttackFail(Enemy* attacker) {
  if constexpr (requires { attacker->attackFailAction(); }) {
    if (attacker) attacker->attackFailAction();
  }
}

std::string formatText(const char* fmt, auto... args) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

}  // namespace

EnemyAttackMessage* EnemyAttackMessage::create(int attack, CollisionObjectKind kind, EnemyBase* attacker) {
  auto* m = new EnemyAttackMessage();
  m->m_iATK = attack;
  m->m_eKind = kind;
  m->m_pAttacker = attacker;
  m->autorelease();
  return m;
}

void EnemyAttackMessage::enemyAttackFail() { tellAttackFail(m_pAttacker); }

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

SummonEnemyMessage* SummonEnemyMessage::create(EnemyManager::EnemyType type, const eng::Vec2& spawn,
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

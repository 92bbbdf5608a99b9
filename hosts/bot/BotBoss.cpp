// The bot against a boss made of parts, as its row of BossPlan says: the
// shield kept for a charged blow, the style sent at a part, and the
// advanced light volley's steering.
#include <algorithm>

#include "engine/director/Director.h"
#include "hosts/bot/Bot.h"

namespace velmora {

std::optional<Bot::Plan> Bot::keptShield(const Sight& s) const {
  // A charged blow the plan keeps the shield for: with the last sword-qi
  // cell, or in the last frames before the blow, nothing but the shield
  // (it takes the summoned enemies' shots too).
  if (!s.boss || !s.boss->keepShield || !s.bossCharging || !s.shieldButton || s.enemies.empty() ||
      s.heroHp > s.boss->shieldHealth)
    return std::nullopt;
  if (s.cells > 1 && (m_clockFrom < 0 || framesToEnemyRound() > s.boss->shieldWindow)) return std::nullopt;
  Plan plan;
  plan.target = *nearest(s.enemies, s.launchOrigin);
  plan.sword = e_lightHeavy;
  return plan;
}

void Bot::partStyle(const Sight& s, Plan& plan) const {
  if (!s.boss || s.boss->partStyle != e_lightSwords || !s.volleyButton) return;
  // The volley is aimed at the part itself: the leader passes the ground.
  plan.sword = e_lightSwords;
  plan.volleyReach = s.boss->volleyReach;
  plan.target -= eng::Vec2(0, kAimRise);
}

void Bot::steerVolley(const Sight& s) {
  // The target while it lives (parts move with their animation).
  const eng::Vec2 raised = m_plan.target + eng::Vec2(0, kAimRise);
  if (auto same = nearest(s.enemies, raised); same && same->distance(raised) < kSameTarget)
    m_plan.target = *same - eng::Vec2(0, kAimRise);
  if (!m_volleyFired) {
    // The leader flies on until it is within reach of the target, or has
    // passed its nearest point; the first touch then halts it to fire.
    if (!s.lead) return;
    const float gap = s.lead->distance(m_plan.target);
    const bool passing = m_volleyGap && gap > *m_volleyGap + 1 && gap < 2 * m_plan.volleyReach;
    m_volleyGap = gap;
    if (gap > m_plan.volleyReach && !passing) return;
    say("halt the leader at (%.0f, %.0f), %.0f from its target", s.lead->x, s.lead->y, gap);
    m_volleyFired = true;
  }
  // The finger on the target: the leader fires there, and is thrown there.
  if (!m_holding) {
    press(m_plan.target);
    m_holding = true;
  } else {
    move(m_plan.target);
  }
}

bool Bot::shieldDue(const Sight& s, long within) const {
  return s.boss && s.boss->keepShield && s.bossCharging && s.heroHp <= s.boss->shieldHealth && m_clockFrom >= 0 &&
         framesToEnemyRound() <= within;
}

eng::Vec2 Bot::groundBelow(const eng::Vec2& from) const {
  const float height = eng::Director::instance().getWinSize().height;
  for (float d = 0; d < height; d += BotTerrain::kCell) {
    const eng::Vec2 p(from.x, from.y - d);
    if (p.y <= 0 || m_terrain.blocked(p)) return eng::Vec2(p.x, std::max(0.f, p.y - 2 * BotTerrain::kCell));
  }
  return eng::Vec2(from.x, 0);
}

}  // namespace velmora

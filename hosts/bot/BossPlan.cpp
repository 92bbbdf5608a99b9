#include "hosts/bot/BossPlan.h"

#include <array>

namespace velmora {

namespace {

const BossPlan kDefault = {};

const std::array kPlans = {
    // 伏魔手: its hands stand high at the right edge, where a heavy sword's
    // passes break on the border and the fireball after one or two blows.
    // The volley reaches them over the ground and strikes five times a launch
    // (four swords fired and the leader thrown), one sword-qi cell each;
    // every charged blow is met with the shield.
    BossPlan{.boss = e_fireBoss,
             .partStyle = e_lightSwords,
             .volleyReach = 160,
             .shieldHealth = 200,
             .keepShield = true,
             .shieldWindow = 300},
    // 镇塔明王 and the ice boss: their volleys fly at the hero from above and
    // the side; the swords that turn after them break most of a volley.
    BossPlan{.boss = e_towerBoss, .chasePassedShots = true},
    BossPlan{.boss = e_iceBoss, .chasePassedShots = true},
};

}  // namespace

const BossPlan& bossPlan(EnemyKind boss) {
  for (const BossPlan& p : kPlans)
    if (p.boss == boss) return p;
  return kDefault;
}

}  // namespace velmora

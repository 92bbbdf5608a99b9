#pragma once
// How the bot meets a boss made of parts: one row per boss kind, read by
// the bot's choice of target and style. A boss without a row of its own
// gets the default row (the heavy sword at every part, the shield kept for
// the last two blows, passed projectiles left alone).
#include "common/GameKinds.h"

namespace velmora {

struct BossPlan {
  EnemyKind boss = e_townBoss;
  // The style sent at a part while no blow is to be shielded: the heavy
  // sword (up to five blows a flight), or the advanced light volley (its
  // leader flies through the ground, halts `volleyReach` short of the part
  // and fires its swords there, then is thrown through it).
  SwordsKind partStyle = e_heavy;
  float volleyReach = 0;
  // A charged melee blow is met with the advanced heavy style's shield for
  // a hero with this much health or less (by default two blows of 50 left:
  // while the hero can take a blow, flights, for a hit that breaks a
  // segment interrupts the charge).
  int shieldHealth = 100;
  // Whether the shield is made sure of for such a blow: the last sword-qi
  // cell is kept for it, nothing else is launched in the last
  // `shieldWindow` frames before the blow, and swords still flying shortly
  // before it are sent into the ground (which ends their flight).
  bool keepShield = false;
  long shieldWindow = 0;
  // Whether swords in flight go after a projectile that has passed them on
  // its way to the hero (elsewhere it is left alone: they rarely catch it
  // up, and leave their target for it). Where the hero keeps a shield for
  // the boss's volleys, the swords near him are what breaks them.
  bool chasePassedShots = false;
};

// The row for `boss` (the default row when it has none).
const BossPlan& bossPlan(EnemyKind boss);

}  // namespace velmora

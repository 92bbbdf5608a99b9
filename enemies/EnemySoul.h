#pragma once
// An enemy soul. For now it holds only what a soul does on arrival; the soul
// grows around it.

class EnemySoul {
 public:
  enum SoulType : int {
    e_trailSoul = 0,      // nothing: the flight is only shown
    e_containerSoul = 1,  // flies to the soul container and posts "addEnemySoul"
    e_summonSoul = 2,     // posts "summonCreateEnemy" with the enemy to create there
  };
};

#pragma once
// An enemy's action bar. For now it holds only what the bar can announce for
// the next round (with the animation that shows it); the bar grows around it.

class ActionBar {
 public:
  enum ActionBarType : int {
    e_actionAttack = 0,       // "attackIn": an attack that can be interrupted
    e_actionForceAttack = 1,  // "forceAttackIn": an attack that cannot be interrupted
    e_actionWait = 2,         // "waitIn"
    e_actionDefense = 3,      // "defenseIn"
    e_actionNone = 4,         // "attackOut": no icon, time bar hidden; the value at creation
  };
};

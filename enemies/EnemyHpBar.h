#pragma once
// A health bar. For now it holds only the bar kinds; the bar grows around it.

class EnemyHpBar {
 public:
  enum HPType : int {
    e_heroHp = 0,     // the hero's bar: one segment per 50 points, as laid out
    e_bossHp = 1,     // a boss part's bar: one segment per HpBarGap::s_bossHpGapValueMark, mirrored
    e_monsterHp = 2,  // an ordinary enemy's bar: one segment per 50 points, mirrored
  };
};

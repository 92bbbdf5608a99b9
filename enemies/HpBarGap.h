#pragma once
// One segment of a health bar: a small loading bar holding one segment value
// (50 points, or the current boss's segment value for boss bars).
#include "enemies/EnemyHpBar.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Sprite.h"

namespace eng::ui {
class LoadingBar;
}

class HpBarGap : public eng::Node {
 public:
  // Segment value of the boss being fought; the boss sets it (one per area below).
  static int s_bossHpGapValueMark;
  static constexpr int s_townBossHpGapValue = 800;
  static constexpr int s_fireBossHpGapValue = 650;
  static constexpr int s_iceBossHpGapValue = 550;
  static constexpr int s_towerBossHpGapValue = 650;

  // The second argument is not used.
  static HpBarGap* create(int type, int unused);
  bool init(int type);

  // Takes damage off this segment; returns what is left over for the next one
  // (0 while this one still holds something; all of it when it was empty).
  int subValue(int damage, float delay);
  // The segment image pops: grows, rises and fades after `delay`. The first
  // pop's picture is made with the segment (a segment empties once).
  void playDispearAni(float delay);

  int getRemainValue() const { return m_iRemainValue; }
  eng::ui::LoadingBar* getBar() const { return m_pBar; }

  // Points per segment and the segment image of a bar type.
  static int segmentValue(int type);
  static const char* imageFor(int type);
  // The pop's picture as it is shown: the segment image anchored at its left.
  static eng::Sprite* makePop(int type);

 private:
  using eng::Node::init;
  eng::ui::LoadingBar* m_pBar = nullptr;
  eng::RefPtr<eng::Sprite> m_pPop;  // not yet shown
  int m_iRemainValue = 0;
  int m_eType = EnemyHpBar::e_monsterHp;
};

#pragma once
// A health bar: a row of equal segments (HpBarGap) that empty one after
// another, from the end of the row, as damage arrives. Monster and boss bars
// are mirrored, so they empty from the other side than the hero's.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}
class HpBarGap;

class EnemyHpBar : public eng::Node {
 public:
  enum HPType : int {
    e_heroHp = 0,     // the hero's bar: one segment per 50 points, as laid out
    e_bossHp = 1,     // a boss part's bar: one segment per HpBarGap::s_bossHpGapValueMark, mirrored
    e_monsterHp = 2,  // an ordinary enemy's bar: one segment per 50 points, mirrored
  };

  // `name` is kept for the callers' sake; every caller passes "".
  static EnemyHpBar* create(int maxHP, int type, const std::string& name);
  bool init(int maxHP, int type);

  // Takes `damage` off the last segments; each emptied segment pops 0.05 s after the previous one.
  void subValue(int damage);
  // Width of the row on screen (22 a segment, at most 80).
  int getHpWidth() const { return m_iHpWidth; }
  const std::vector<HpBarGap*>& getSegments() const { return m_vecGaps; }
  eng::Node* getHolder() const { return m_pHolder; }

  static constexpr int kGapPitch = 22;
  static constexpr int kMaxWidth = 80;

 private:
  using eng::Node::init;
  std::vector<HpBarGap*> m_vecGaps;  // children of the holder, in creation order
  int m_iHpWidth = 0;
  eng::Sprite* m_pBottom = nullptr;
  eng::Node* m_pHolder = nullptr;
};

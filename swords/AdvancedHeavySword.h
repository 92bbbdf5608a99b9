#pragma once
// One blade of the advanced heavy sword: it rises out of a platform tile,
// stands still on its top edge and hits whatever stands there. It never
// wears out; the manager takes every blade away 2.4 s after the tap.
#include "engine/core/Math.h"
#include "swords/SwordBase.h"

class AdvancedHeavySword : public SwordBase {
 public:
  static constexpr const char* kAttackAni = "player/Swords/AdvancedHeavy/AdvancedHeavy.csb";
  static constexpr const char* kName = "AdvancedHeavySword";

  // pos: the centre of the tile the blade stands on. `burstParent` receives
  // the enchantment bursts the blade leaves (none are made yet).
  static AdvancedHeavySword* create(const eng::Vec2& pos, SwordPropertyKind propertyKind, eng::Node* burstParent);
  bool init(const eng::Vec2& pos, SwordPropertyKind propertyKind, eng::Node* burstParent);

  // The rising blade: the attack animation at `pos`, scaled.
  void attackAni(const eng::Vec2& pos, float scale);
  // The bodies on the tile's top edge, and the enchantment bursts.
  bool shotSword(eng::Node* burstParent);

  const eng::Vec2& getBasePos() const { return m_basePos; }
  const eng::Size& getSwordSize() const { return m_swordSize; }
  eng::Node* getAttackNode() const { return m_pAttackNode; }
  eng::Timeline* getAttackTimeline() const { return m_pAttackTimeline; }

 private:
  eng::Vec2 m_basePos;
  eng::Size m_swordSize{100, 80};
  float m_fScale = 1.0f;
  eng::Node* m_pAttackNode = nullptr;
  eng::Timeline* m_pAttackTimeline = nullptr;
};

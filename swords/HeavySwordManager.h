#pragma once
// The heavy-sword style: one sword per launch, steered by its tip, piercing
// up to four enemies. Its loss ends the hero's attack.
#include <string>

#include "swords/SubSwordManagerBase.h"
#include "swords/SwordHitEffects.h"

class HeavySwordManager : public SubSwordManagerBase {
 public:
  static HeavySwordManager* create() { return eng::createAndInit<HeavySwordManager>(); }
  bool init() override;

  void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) override;
  bool driveSword(const eng::Vec2& target, const eng::Vec2& offset) override;
  void removeSword(SwordBase* sword) override;
  void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) override;

  // Sound and effects of a hit; reads the life before the hit is taken off.
  void dealNHSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind, const std::string& name);

  static const SwordHitStyle s_hitStyle;
};

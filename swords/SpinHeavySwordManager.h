#pragma once
// The spinning heavy god, the second ultimate style. A great spinning blade
// appears at the tapped point, whirls and follows the finger heavily for 5 s,
// then vanishes; 0.6 s later it is gone and the hero's attack is over. It
// never wears out.
#include <string>

#include "engine/actions/Action.h"
#include "swords/SpinHeavyGod.h"
#include "swords/SubSwordManagerBase.h"
#include "swords/SwordHitEffects.h"

class SpinHeavySwordManager : public SubSwordManagerBase {
 public:
  static constexpr float kLifeTime = 5.0f;     // the tap to "dispose"
  static constexpr float kDisposeTime = 0.6f;  // "dispose" to the end of the attack

  static SpinHeavySwordManager* create() { return eng::createAndInit<SpinHeavySwordManager>(); }
  bool init() override;

  // The blade appears at the tap point, start + vec.
  void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) override;
  void shootSpinSwordGod(const eng::Vec2& pos, SwordPropertyKind propertyKind);
  bool driveSword(const eng::Vec2& target, const eng::Vec2& offset) override;
  void removeSword(SwordBase* sword) override;
  // The effects only: no life is taken.
  void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) override;
  void clearAllSwords() override;
  void dealHSwordSkillCollisionEffect(SwordBase* sword, CollisionObjectKind kind);
  static const SwordHitStyle s_hitStyle;

  SpinHeavyGod* getSpinGod() const { return m_pSpinGod.get(); }

 private:
  eng::RefPtr<SpinHeavyGod> m_pSpinGod;
  eng::RefPtr<eng::Action> m_pLifeAction;
};

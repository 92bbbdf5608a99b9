#pragma once
// The base of the six sword-style managers: the living swords of the style,
// the lookup of a sword by its blade body, life deduction per collision and
// the end of the hero's attack ("heroRoundComp").
#include <set>
#include <string>

#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/scene/Node.h"
#include "swords/SwordBase.h"

class SubSwordManagerBase : public eng::Node {
 public:
  bool init() override;

  virtual void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) = 0;
  // True when the swords took the steering.
  virtual bool driveSword(const eng::Vec2& target, const eng::Vec2& offset) = 0;
  virtual void removeSword(SwordBase* sword) = 0;
  virtual void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) = 0;
  virtual void dealSwordForcePointCollison(eng::PhysicsBody* body, CollisionObjectKind kind) {}
  virtual void clearAllSwords() = 0;
  // The leading sword's tip, or (-1, -1) when there is none.
  virtual eng::Vec2 getCurMajorPosition() const;

  SwordBase* searchCollisionSword(const eng::PhysicsBody* body) const;
  // Takes the collision's cost off the sword's life; at 0 or below the sword dies.
  void swordLifeTimeDeal(SwordBase* sword, CollisionObjectKind kind);
  // Posts "heroRoundComp".
  void swordAllDead();
  // What a collision of that kind costs a sword.
  static int lifeDeduction(CollisionObjectKind kind);

  // Ordered by object address; the set keeps the swords alive.
  struct ByAddress {
    using is_transparent = void;
    bool operator()(const eng::RefPtr<SwordBase>& a, const eng::RefPtr<SwordBase>& b) const { return a.get() < b.get(); }
    bool operator()(const eng::RefPtr<SwordBase>& a, const SwordBase* b) const { return a.get() < b; }
    bool operator()(const SwordBase* a, const eng::RefPtr<SwordBase>& b) const { return a < b.get(); }
  };
  using SwordSet = std::set<eng::RefPtr<SwordBase>, ByAddress>;
  const SwordSet& getSwords() const { return m_swords; }
  SwordBase* getMajorSword() const { return m_pMajorSword.get(); }
  eng::Node* getEffectLayer() const { return m_pEffectLayer; }

 protected:
  SwordSet m_swords;
  eng::RefPtr<SwordBase> m_pMajorSword;
  SoundEvent m_soundEvent{1};
  eng::Node* m_pEffectLayer = nullptr;
};

#pragma once
// The base of the six sword-style managers: the living swords of the style,
// the lookup of a sword by its blade body, life deduction per collision and
// the end of the hero's attack ("heroRoundComp").
#include <string>

#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/core/InsertionSet.h"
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
  // Every sword goes at once (no losses, no "heroRoundComp"); the effects go too.
  virtual void clearAllSwords();
  // The enchantment burst a dying sword leaves behind in the effect layer: a
  // fire cross round its tip, or a row of ice spikes along the ground in the
  // direction it pointed. May run inside a contact callback: it only adds
  // nodes; the bursts make their bodies in a later frame.
  virtual void swordAddProperty(SwordBase* sword);
  // The leading sword's tip, or (-1, -1) when there is none.
  virtual eng::Vec2 getCurMajorPosition() const;

  SwordBase* searchCollisionSword(const eng::PhysicsBody* body) const;
  // Takes the collision's cost off the sword's life; at 0 or below the sword dies.
  void swordLifeTimeDeal(SwordBase* sword, CollisionObjectKind kind);
  // Posts "heroRoundComp".
  void swordAllDead();
  // What a collision of that kind costs a sword.
  static int lifeDeduction(CollisionObjectKind kind);

  // In the order they were launched (the leader's successor, the order of
  // hits and steering are the same on every run of a seed); the set keeps
  // the swords alive.
  using SwordSet = eng::InsertionSet<eng::RefPtr<SwordBase>>;
  const SwordSet& getSwords() const { return m_swords; }
  SwordBase* getMajorSword() const { return m_pMajorSword.get(); }
  eng::Node* getEffectLayer() const { return m_pEffectLayer; }

 protected:
  // A launch's leading sword: enchanted at once, one of the style's swords,
  // pulled along `vec`, with the launch sounds. A sword that could not be
  // made ends the attack at once (false).
  bool launchMajorSword(SwordBase* sword, const eng::Vec2& vec, SwordPropertyKind propertyKind);
  // Takes a lost sword out of the set and leaves its burst; false when it was
  // out already (split, clearing), so that it is not lost twice.
  bool takeOutSword(SwordBase* sword);

  SwordSet m_swords;
  eng::RefPtr<SwordBase> m_pMajorSword;
  SoundEvent m_soundEvent{1};
  SoundEvent m_shootSoundEvent{1};
  eng::Node* m_pEffectLayer = nullptr;
};

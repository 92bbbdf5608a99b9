#pragma once
// The pick-ups: healing grass (BleedingGrass), which heals the hero, and the
// sword rune (SwordFu), which looses sword lights at the enemies. A flying
// sword takes one by touching it; one nobody takes blinks in its last 2.8 s
// and goes when its lifetime is up. Either way its place is free again at
// once and its listener (the sub-manager that made it) is told.
#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/actions/Action.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

// One place where a pick-up may appear: the centre and size of its map object.
struct PropsPosAndSize {
  eng::Vec2 position;
  eng::Size size;
};

// One kind of pick-up.
struct PropsKindDef {
  PropsKind kind = e_bleedingGrass;
  const char* file = "";
  const char* animation = "";  // looping; empty: the whole timeline from frame 0
  int tag = 0;
  int row = 0;
  int takeSound = 0;
  const char* placeType = "";   // "type" of its places in "propsPos"
  const char* timingKey = "";   // the group's timing property
};
const PropsKindDef& propsKindDef(PropsKind kind);
const PropsKindDef (&allPropsKinds())[2];

class PropsBase;
class PropsActionListener {
 public:
  virtual ~PropsActionListener() = default;
  // The pick-up made on place `index` has ended.
  virtual void curPropsDead(PropsBase* props, int index) = 0;
};

class PropsBase : public eng::Node {
 public:
  static constexpr float kBlinkLead = 2.8f;  // it blinks this long before its end
  static constexpr float kLookWidth = 1.3f;  // the look is 1.3 x twice the place wide

  virtual bool init(const eng::Vec2& position, float lifetime);
  // The pick-up was taken. Runs inside a contact callback: it disables its
  // body (deferred by the engine) and starts actions.
  virtual void dealCollisionHappen() = 0;
  virtual bool getAlive() const { return m_bAlive; }
  virtual void setAlive(bool alive) { m_bAlive = alive; }

  void setListener(PropsActionListener* l) { m_pListener = l; }
  void addBlinkAction(float);
  // The end of its life, by time or because it was taken.
  void liftTimeOver(float);
  void curPropsDead();
  // The world position of the look's anchor; (0, 0) without a look.
  eng::Vec2 getPropPosition() const;
  int getIndex() const { return m_iIndex; }
  eng::PhysicsBody* getPhysicsBody() const { return m_pPhysicsBody.get(); }
  eng::Node* getLookNode() const { return m_pLookNode.get(); }
  bool isBlinking() const { return m_pBlinkAction != nullptr; }

 protected:
  // The kind's part of init: look, body, sound.
  bool initKind(const PropsKindDef& def, const eng::Vec2& position, const eng::Size& size, float lifetime, int index);

  PropsActionListener* m_pListener = nullptr;
  eng::RefPtr<eng::Node> m_pLookNode;
  eng::RefPtr<eng::Timeline> m_pLookTimeline;
  eng::RefPtr<eng::PhysicsBody> m_pPhysicsBody;
  int m_iIndex = 0;
  eng::RefPtr<eng::Action> m_pBlinkAction;
  bool m_bAlive = true;
  SoundEvent m_takeSound{1};
};

class BleedingGrass : public PropsBase {
 public:
  static BleedingGrass* create(const eng::Vec2& position, const eng::Size& size, float lifetime, int index);
  using PropsBase::init;
  virtual bool init(const eng::Vec2& position, const eng::Size& size, float lifetime, int index);
  void dealCollisionHappen() override;
};

class SwordFu : public PropsBase {
 public:
  static SwordFu* create(const eng::Vec2& position, const eng::Size& size, float lifetime, int index);
  using PropsBase::init;
  virtual bool init(const eng::Vec2& position, const eng::Size& size, float lifetime, int index);
  void dealCollisionHappen() override;
};

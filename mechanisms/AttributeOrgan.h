#pragma once
// An attribute object: an ice or fire object that bursts when a sword
// strikes it. Ice makes two ice bursts, one running each way along the
// ground; fire makes one fire burst. A fire object reached by a fire burst
// blinks for 0.1 s and then bursts too, so fire objects set each other off
// one after another. It works once; the bursts live under it.
#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/actions/Action.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

class AttributeOrgan : public eng::Node {
 public:
  struct KindDef {
    AttributeOrganKind kind = e_iceAttribute;
    const char* file = "";
    float scale = 1;
    int tag = 0;
  };
  static const KindDef kKinds[2];
  static constexpr float kBlinkTime = 0.1f;
  static constexpr int kBlinks = 4;

  static AttributeOrgan* create(const eng::Vec2& centre, const eng::Size& size, AttributeOrganKind kind);
  bool init(const eng::Vec2& centre, const eng::Size& size, AttributeOrganKind kind);

  // A sword struck `body`: this object, while alive, bursts at once.
  // Runs inside a contact callback: the bursts make their bodies later.
  void dealAttributeOrganCollisionEvent(eng::PhysicsBody* body);
  // A fire burst reached `body`: this object, while alive, blinks and then
  // bursts. Runs inside a contact callback: it only starts an action.
  void dealOrgansInterCollisionEvent(eng::PhysicsBody* body);
  // Bursts: the bursts are made, the object's look goes.
  void organDead();

  AttributeOrganKind getKind() const { return m_eKind; }
  bool getAlive() const { return m_bAlive; }
  bool hasBurst() const { return m_bBurst; }
  eng::PhysicsBody* getPhysicsBody() const { return m_pPhysicsBody.get(); }
  eng::Node* getNode() const { return m_pNode.get(); }

 private:
  eng::RefPtr<eng::Node> m_pNode;
  eng::RefPtr<eng::PhysicsBody> m_pPhysicsBody;
  eng::RefPtr<eng::Timeline> m_pTimeline;
  AttributeOrganKind m_eKind = e_iceAttribute;
  bool m_bAlive = true;
  bool m_bBurst = false;
  eng::RefPtr<eng::Action> m_pBlinkAction;
};

#pragma once
// A falling trap: a heavy body (an icicle, a lava rock, a piece of the
// tower) hanging above the field, and its trigger. A sword on the trigger
// lets the body fall; it hurts every enemy it passes (each once) and ends on
// the first obstacle or boss armour it meets. It works once.
#include <set>
#include <string>

#include "audio/SoundEvent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

class FallingOrgan : public eng::Node {
 public:
  // The look and the sounds of one map "type".
  struct TypeDef {
    const char* type = "";
    const char* bodyFile = "";
    const char* triggerFile = "";
    int triggerSound = 6;
    int impactSound = 90;
  };
  static const TypeDef kTypes[4];
  // The row of `type`, or null: a trap of any other type is not built.
  static const TypeDef* findType(const std::string& type);

  static constexpr int kATK = 1000;
  static constexpr float kFallForce = 100000;

  static FallingOrgan* create(const eng::Vec2& bodyCentre, const eng::Size& bodySize, const std::string& type,
                              const eng::Vec2& triggerCentre, const eng::Size& triggerSize);
  bool init(const eng::Vec2& bodyCentre, const eng::Size& bodySize, const std::string& type,
            const eng::Vec2& triggerCentre, const eng::Size& triggerSize);
  // Chooses files and sounds by type; false for a type that is none of the four.
  bool setDiffType(const std::string& type);

  // A sword touched `body`; only this trap's trigger lets it fall. Runs inside
  // a contact callback: it changes the body's force and filter, and plays
  // animations; it destroys no body.
  void dealKnockEvent(eng::PhysicsBody* body);
  // The falling body met an obstacle or boss armour. Runs inside a contact
  // callback: it disables the body (the engine defers that) and plays "dispose".
  void fallingOrganDead();
  void triggerCallBack();
  void fallCallBack();

  virtual int getATK() const { return m_iATK; }
  virtual void setATK(int atk) { m_iATK = atk; }
  // True the first time `enemyBody` is met by this falling body: each enemy is
  // hurt once however often its body touches again.
  bool firstHitOn(const eng::PhysicsBody* enemyBody);

  bool isFalling() const { return m_bFalling; }
  bool isLanded() const { return m_bLanded; }
  eng::PhysicsBody* getTriggerBody() const { return m_pTriggerBody.get(); }
  eng::PhysicsBody* getFallingBody() const { return m_pFallingBody.get(); }
  eng::Node* getFallingNode() const { return m_pFallingNode.get(); }
  int getTriggerSoundIndex() const { return m_pType ? m_pType->triggerSound : 0; }
  int getImpactSoundIndex() const { return m_pType ? m_pType->impactSound : 0; }

 private:
  const TypeDef* m_pType = nullptr;
  eng::RefPtr<eng::Node> m_pTriggerNode;
  eng::RefPtr<eng::PhysicsBody> m_pTriggerBody;
  eng::RefPtr<eng::Timeline> m_pTriggerTimeline;
  eng::RefPtr<eng::Node> m_pFallingNode;
  eng::RefPtr<eng::PhysicsBody> m_pFallingBody;
  eng::RefPtr<eng::Timeline> m_pFallingTimeline;
  int m_iATK = kATK;
  SoundEvent m_triggerSound{1};
  SoundEvent m_impactSound{1};
  bool m_bFalling = false;
  bool m_bLanded = false;
  std::set<const eng::PhysicsBody*> m_hitBodies;  // compared only, never followed
};

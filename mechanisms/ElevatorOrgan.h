#pragma once
// An elevator: a platform that climbs or descends one step (192 px, in 1 s)
// each time a sword strikes its trigger, between three levels: 2 bottom (its
// map place), 1 middle, 0 top. It goes up to the top, then down to the
// bottom, and so on. Its riders (the hero's position node always, jumping
// monsters that landed on it) run the same move, so they travel with it.
// A strike while it moves is ignored.
#include <string>

#include "audio/SoundEvent.h"
#include "engine/core/InsertionSet.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

class ElevatorOrgan : public eng::Node {
 public:
  static constexpr const char* kTriggerFile = "Enemy/jiguan/Elevator/elevaTrigger.csb";
  static constexpr const char* kPlatformFile = "Enemy/jiguan/Elevator/elevator.csb";
  static constexpr const char* kDefaultAni = "band";
  static constexpr float kStep = 192;
  static constexpr float kMoveTime = 1.0f;

  // One knock: from the state (moving up, level) to the next, with the
  // trigger's frame range and the platform's vertical move.
  struct Step {
    bool movingUp = true;
    int level = 2;
    int firstFrame = 0, lastFrame = 30;
    float dy = kStep;
  };
  static Step nextStep(bool movingUp, int level);

  static ElevatorOrgan* create(const eng::Vec2& platformCentre, const eng::Size& platformSize,
                               const eng::Vec2& triggerCentre, const eng::Size& triggerSize, const std::string& ani);
  bool init(const eng::Vec2& platformCentre, const eng::Size& platformSize, const eng::Vec2& triggerCentre,
            const eng::Size& triggerSize, const std::string& ani);

  // A sword touched `body`; only this elevator's trigger, when ready, moves it.
  // Runs inside a contact callback: it only starts actions.
  void dealKnockEvent(eng::PhysicsBody* body);
  eng::Vec2 getPos() const;
  int getHighLevel() const { return m_iLevel; }
  bool isReady() const { return m_bReady; }
  bool isMovingUp() const { return m_bMovingUp; }
  void addCoordinateOb(eng::Node* node);
  void removeCoordinateOb(eng::Node* node);
  bool hasRider(eng::Node* node) const { return m_riders.count(node) != 0; }

  eng::PhysicsBody* getTriggerBody() const { return m_pTriggerBody.get(); }
  eng::PhysicsBody* getPlatformBody() const { return m_pPlatformBody.get(); }
  eng::Node* getPlatformNode() const { return m_pPlatformNode.get(); }
  eng::Timeline* getTriggerTimeline() const { return m_pTriggerTimeline.get(); }

 private:
  bool m_bMovingUp = true;
  bool m_bReady = true;
  int m_iLevel = 2;
  eng::RefPtr<eng::Node> m_pTriggerNode;
  eng::RefPtr<eng::PhysicsBody> m_pTriggerBody;
  eng::RefPtr<eng::Timeline> m_pTriggerTimeline;
  eng::RefPtr<eng::Node> m_pPlatformNode;
  eng::RefPtr<eng::PhysicsBody> m_pPlatformBody;
  eng::RefPtr<eng::Timeline> m_pPlatformTimeline;
  // Riders are not owned; each takes itself off (removeCoordinateOb) before it goes.
  eng::InsertionSet<eng::Node*> m_riders;
  SoundEvent m_moveSound{1};
};

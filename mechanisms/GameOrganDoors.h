#pragma once
// The two doors of the battlefield.
//
// A stone door (GameOrganCrush) is a wall that only the heavy sword breaks.
// A switch door (GameOrganOpenDoor) is a door with two switches of its own:
// the door opens when both are on at once; a struck switch turns itself off
// again 3 s after its last strike.
//
// Both are built upright (taller than wide) and turned 90 degrees when their
// map object is wider than tall. The picture is scaled to the object; the
// body always covers the object's rectangle (turned with the node, so a
// turned door gets a box of the swapped size).
#include "audio/SoundEvent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

class GameOrganCrush : public eng::Node {
 public:
  static constexpr const char* kFile = "Enemy/jiguan/StoneDoor/StoneDoor.csb";

  static GameOrganCrush* create(const eng::Vec2& centre, const eng::Size& size, bool upright);
  bool init(const eng::Vec2& centre, const eng::Size& size, bool upright);

  eng::PhysicsBody* getGameOrganCrushPhysicsBody() const { return m_pPhysicsBody.get(); }
  // Breaks the door: the passage is free at once, the rubble falls.
  void setGameOrganCrushInvalid();
  // End of "break": the door's picture goes.
  void breakCallBack();
  bool isBroken() const { return m_bBroken; }
  eng::Node* getDoorNode() const { return m_pDoorNode.get(); }
  eng::Timeline* getDoorTimeline() const { return m_pDoorTimeline.get(); }

 private:
  eng::RefPtr<eng::PhysicsBody> m_pPhysicsBody;
  eng::RefPtr<eng::Node> m_pDoorNode;
  eng::RefPtr<eng::Timeline> m_pDoorTimeline;
  SoundEvent m_breakSound{1};
  bool m_bBroken = false;
};

class GameOrganOpenDoor : public eng::Node {
 public:
  static constexpr const char* kSwitchFile = "Enemy/jiguan/SwitchDoor/Switch.csb";
  static constexpr const char* kDoorFile = "Enemy/jiguan/SwitchDoor/Door.csb";
  static constexpr float kSwitchTime = 3.0f;  // a switch stays on this long after its last strike

  static GameOrganOpenDoor* create(const eng::Vec2& switch1Centre, const eng::Size& switch1Size,
                                   const eng::Vec2& doorCentre, const eng::Size& doorSize,
                                   const eng::Vec2& switch2Centre, const eng::Size& switch2Size);
  bool init(const eng::Vec2& switch1Centre, const eng::Size& switch1Size, const eng::Vec2& doorCentre,
            const eng::Size& doorSize, const eng::Vec2& switch2Centre, const eng::Size& switch2Size);

  // A sword touched `body`; only this door's two switches react.
  void dealKnockEvent(eng::PhysicsBody* body);
  void jiguan1TimeOut(float);
  void jiguan2TimeOut(float);
  // Last frame of a switch's "open".
  void jiguanActionCallBack();
  void switch1Stand();
  void switch2Stand();
  void triggerOrganSuccess();
  void breakCallBack();

  bool isSwitch1On() const { return m_bSwitch1On; }
  bool isSwitch2On() const { return m_bSwitch2On; }
  bool isOpened() const { return m_bOpened; }
  eng::PhysicsBody* getSwitch1Body() const { return m_pSwitch1Body.get(); }
  eng::PhysicsBody* getSwitch2Body() const { return m_pSwitch2Body.get(); }
  eng::PhysicsBody* getDoorBody() const { return m_pDoorBody.get(); }
  eng::Node* getDoorNode() const { return m_pDoorNode; }
  eng::Timeline* getSwitch1Timeline() const { return m_pSwitch1Timeline.get(); }
  eng::Timeline* getSwitch2Timeline() const { return m_pSwitch2Timeline.get(); }
  eng::Timeline* getDoorTimeline() const { return m_pDoorTimeline.get(); }

 private:
  void knock(int which);
  void timeOut(int which);

  eng::Node* m_pSwitch1Node = nullptr;
  eng::RefPtr<eng::PhysicsBody> m_pSwitch1Body;
  eng::RefPtr<eng::Timeline> m_pSwitch1Timeline;
  eng::Node* m_pDoorNode = nullptr;
  eng::RefPtr<eng::PhysicsBody> m_pDoorBody;
  eng::RefPtr<eng::Timeline> m_pDoorTimeline;
  eng::Node* m_pSwitch2Node = nullptr;
  eng::RefPtr<eng::PhysicsBody> m_pSwitch2Body;
  eng::RefPtr<eng::Timeline> m_pSwitch2Timeline;
  bool m_bSwitch1On = false;
  bool m_bSwitch2On = false;
  bool m_bOpened = false;
  SoundEvent m_lockSound{1};
  SoundEvent m_openSound{1};
};

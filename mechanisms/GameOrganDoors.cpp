/*
 * Builds and runs the two kinds of door. A stone door goes in one step from standing to broken:
 * its body is disabled at once and its picture is removed when "break" ends. A switch door keeps
 * an on flag and a timer per switch; knock sets them, timeOut clears them, and the end of an
 * "open" animation decides in jiguanActionCallBack whether both are on. If so, triggerOrganSuccess
 * disables the bodies and plays the closing animations. m_bBroken and m_bOpened are final and stop
 * later strikes, timers and callbacks from acting.
 */
#include "mechanisms/GameOrganDoors.h"

#include "mechanisms/OrganParts.h"

#include <algorithm>

#include "common/CollisionMaskManager.h"
#include "common/GameKinds.h"
#include "engine/core/Log.h"
#include "engine/studio/StudioLoader.h"

namespace {

constexpr float kDoorArtWidth = 32, kDoorArtHeight = 128;  // both door pictures, upright
constexpr float kSwitchArt = 32;

// A door picture stands upright; a map object wider than tall lays it down.
// The picture is scaled to the object. Returns the box, in the node's own
// (turned) frame, that covers the object.
eng::Size fitDoor(eng::Node* node, const eng::Size& size, bool upright) {
  // Lengthwise is the side that the picture's 128 px height must cover. A lying 192x64 object
  // gives lengthwise 192 and across 64, so the scale is 2 by 1.5 and the returned box is 64x192,
  // which the 90 degree turn lays over the object.
  const float lengthwise = upright ? size.height : size.width;
  const float across = upright ? size.width : size.height;
  if (!upright) node->setRotation(90);
  node->setScaleX(across / kDoorArtWidth);
  node->setScaleY(lengthwise / kDoorArtHeight);
  return eng::Size(across, lengthwise);
}

using organ::playOnly;
using organ::staticBox;

}  // namespace

// ---------------------------------------------------------------- stone door

GameOrganCrush* GameOrganCrush::create(const eng::Vec2& centre, const eng::Size& size, bool upright) {
  return eng::createAndInit<GameOrganCrush>(centre, size, upright);
}

bool GameOrganCrush::init(const eng::Vec2& centre, const eng::Size& size, bool upright) {
  if (!Node::init()) return false;
  // The negated comparisons turn away zero, negative and NaN sizes before they become a scale.
  if (!(size.width > 0) || !(size.height > 0)) return false;
  m_breakSound.Init(94, false);
  m_pDoorNode = eng::StudioLoader::createNode(kFile);
  m_pDoorTimeline = eng::StudioLoader::createTimeline(kFile);
  m_pDoorNode->setPosition(centre);
  m_pDoorNode->runAction(m_pDoorTimeline.get());
  addChild(m_pDoorNode.get());
  const eng::Size box = fitDoor(m_pDoorNode.get(), size, upright);
  m_pPhysicsBody = staticBox(m_pDoorNode.get(), box, e_crushOrganObject, e_organTriggerMask);
  // The rubble is part of the same picture, so it is hidden here and shown when the door breaks.
  if (eng::Node* rubble = m_pDoorNode->getChildByName("break")) rubble->setVisible(false);
  m_pDoorTimeline->play("stand", true);
  return true;
}

// The flag makes a second call do nothing. The body is disabled before the animation starts, so
// the way is open while "break" still plays.
void GameOrganCrush::setGameOrganCrushInvalid() {
  if (m_bBroken) return;
  m_bBroken = true;
  m_pPhysicsBody->setEnabled(false);
  if (eng::Node* rubble = m_pDoorNode->getChildByName("break")) rubble->setVisible(true);
  playOnly(m_pDoorTimeline.get(), "break", false);
  m_pDoorTimeline->setLastFrameCallFunc([this] { breakCallBack(); });
  m_breakSound.PlayAt(m_pDoorNode->getWorldPosition().x);
  eng::logInfo("stone door at (%.0f, %.0f) broken", m_pDoorNode->getPositionX(), m_pDoorNode->getPositionY());
}

// A call after the picture has left the tree returns early. The door keeps its reference to the
// node, so getDoorNode still gives it.
void GameOrganCrush::breakCallBack() {
  if (!m_pDoorNode || !m_pDoorNode->getParent()) return;
  m_pDoorTimeline->clearLastFrameCallFunc();
  m_pDoorNode->setVisible(false);
  m_pDoorNode->removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- switch door

GameOrganOpenDoor* GameOrganOpenDoor::create(const eng::Vec2& switch1Centre, const eng::Size& switch1Size,
                                             const eng::Vec2& doorCentre, const eng::Size& doorSize,
                                             const eng::Vec2& switch2Centre, const eng::Size& switch2Size) {
  return eng::createAndInit<GameOrganOpenDoor>(switch1Centre, switch1Size, doorCentre, doorSize, switch2Centre,
      switch2Size);
}

bool GameOrganOpenDoor::init(const eng::Vec2& switch1Centre, const eng::Size& switch1Size,
                             const eng::Vec2& doorCentre, const eng::Size& doorSize, const eng::Vec2& switch2Centre,
                             const eng::Size& switch2Size) {
  if (!Node::init()) return false;
  // One bad size among the three rejects the whole door, before any node is made.
  for (const eng::Size& s : {switch1Size, doorSize, switch2Size})
    if (!(s.width > 0) || !(s.height > 0)) return false;
  m_openSound.Init(97, false);
  m_lockSound.Init(98, false);

  // Fills the node, body and timeline members of whichever switch is passed in, through
  // references, so both switches are built alike. The 32 px picture is scaled to the map size: a
  // 64x32 switch gets a scale of 2 by 1.
  auto makeSwitch = [this](const eng::Vec2& centre, const eng::Size& size, eng::Node*& node,
                           eng::RefPtr<eng::PhysicsBody>& body, eng::RefPtr<eng::Timeline>& tl) {
    node = eng::StudioLoader::createNode(kSwitchFile);
    tl = eng::StudioLoader::createTimeline(kSwitchFile);
    node->runAction(tl.get());
    tl->play("stand", true);
    node->setPosition(centre);
    node->setScale(size.width / kSwitchArt, size.height / kSwitchArt);
    addChild(node);
    body = staticBox(node, size, e_openDoorOrganObject, e_organTriggerMask);
  };
  makeSwitch(switch1Centre, switch1Size, m_pSwitch1Node, m_pSwitch1Body, m_pSwitch1Timeline);

  m_pDoorNode = eng::StudioLoader::createNode(kDoorFile);
  m_pDoorTimeline = eng::StudioLoader::createTimeline(kDoorFile);
  m_pDoorNode->runAction(m_pDoorTimeline.get());
  m_pDoorTimeline->play("stand", true);
  m_pDoorNode->setPosition(doorCentre);
  addChild(m_pDoorNode);
  // Only a door wider than tall is laid down; a square one counts as upright.
  const eng::Size box = fitDoor(m_pDoorNode, doorSize, !(doorSize.width > doorSize.height));
  // The closed door stops swords, projectiles and enemies like any wall.
  m_pDoorBody = staticBox(m_pDoorNode, box, e_obstacleObject, e_obstacleMask);

  makeSwitch(switch2Centre, switch2Size, m_pSwitch2Node, m_pSwitch2Body, m_pSwitch2Timeline);
  return true;
}

// Both switches ignore strikes once the door has opened.
void GameOrganOpenDoor::dealKnockEvent(eng::PhysicsBody* body) {
  if (!body || m_bOpened) return;
  if (body == m_pSwitch1Body.get()) knock(1);
  else if (body == m_pSwitch2Body.get()) knock(2);
}

void GameOrganOpenDoor::knock(int which) {
  bool& on = which == 1 ? m_bSwitch1On : m_bSwitch2On;
  eng::Timeline* tl = which == 1 ? m_pSwitch1Timeline.get() : m_pSwitch2Timeline.get();
  const char* key = which == 1 ? "jiguan1TimeOut" : "jiguan2TimeOut";
  // A further strike on a switch that is on only restarts its time.
  unschedule(key);
  // The time runs from the latest strike: strikes at 0 s and 2 s keep the switch on until 5 s.
  scheduleOnce([this, which](float dt) { which == 1 ? jiguan1TimeOut(dt) : jiguan2TimeOut(dt); }, kSwitchTime, key);
  // A switch that is already on keeps its animation and makes no new lock sound; only its timer
  // changed.
  if (on) return;
  on = true;
  playOnly(tl, "open", false);
  // Both switches share this callback, which is not told whose animation ended and works it out
  // from the flags.
  tl->setLastFrameCallFunc([this] { jiguanActionCallBack(); });
  m_lockSound.Play();
}

// The door opens when an "open" animation ends with both switches on, not at the second strike
// itself. With strikes at 0 s on switch 1 and 2 s on switch 2, switch 2's "open" must end before 3
// s, when switch 1 turns off. Otherwise the switch that opened alone goes to its "openStand" loop
// and waits.
void GameOrganOpenDoor::jiguanActionCallBack() {
  if (m_bOpened) return;
  if (!m_bSwitch1On) {
    // Switch 1 is off, so the "open" that ended was switch 2's.
    playOnly(m_pSwitch2Timeline.get(), "openStand", true);
  } else if (m_bSwitch2On) {
    // The timers and callbacks are dropped before the door opens, so no late "close" or "stand"
    // replaces the "disAppear" that follows.
    unschedule("jiguan1TimeOut");
    unschedule("jiguan2TimeOut");
    m_pSwitch1Timeline->clearLastFrameCallFunc();
    m_pSwitch2Timeline->clearLastFrameCallFunc();
    triggerOrganSuccess();
  } else {
    playOnly(m_pSwitch1Timeline.get(), "openStand", true);
  }
}

void GameOrganOpenDoor::jiguan1TimeOut(float) { timeOut(1); }
void GameOrganOpenDoor::jiguan2TimeOut(float) { timeOut(2); }

// Turns the switch off and plays "close", then "stand". The body stays enabled, so the switch can
// be struck again even while it closes.
void GameOrganOpenDoor::timeOut(int which) {
  unschedule(which == 1 ? "jiguan1TimeOut" : "jiguan2TimeOut");
  if (m_bOpened) return;
  (which == 1 ? m_bSwitch1On : m_bSwitch2On) = false;
  eng::Timeline* tl = which == 1 ? m_pSwitch1Timeline.get() : m_pSwitch2Timeline.get();
  playOnly(tl, "close", false);
  tl->setLastFrameCallFunc([this, which] { which == 1 ? switch1Stand() : switch2Stand(); });
}

void GameOrganOpenDoor::switch1Stand() { playOnly(m_pSwitch1Timeline.get(), "stand", true); }
void GameOrganOpenDoor::switch2Stand() { playOnly(m_pSwitch2Timeline.get(), "stand", true); }

// The flag is set first, so anything that calls in from here on finds the door open. Disabling the
// three bodies frees the passage and ends strikes on the switches.
void GameOrganOpenDoor::triggerOrganSuccess() {
  if (m_bOpened) return;
  m_bOpened = true;
  for (eng::PhysicsBody* b : {m_pSwitch1Body.get(), m_pDoorBody.get(), m_pSwitch2Body.get()}) b->setEnabled(false);
  playOnly(m_pSwitch1Timeline.get(), "disAppear", false);
  playOnly(m_pSwitch2Timeline.get(), "disAppear", false);
  playOnly(m_pDoorTimeline.get(), "break", false);
  m_pDoorTimeline->setLastFrameCallFunc([this] { breakCallBack(); });
  m_openSound.PlayAt(m_pDoorNode->getWorldPosition().x);
  eng::logInfo("switch door at (%.0f, %.0f) opens", m_pDoorNode->getPositionX(), m_pDoorNode->getPositionY());
}

// The picture is hidden but stays a child of this node, which keeps the plain pointer m_pDoorNode
// valid for getDoorNode.
void GameOrganOpenDoor::breakCallBack() {
  m_pDoorTimeline->clearLastFrameCallFunc();
  m_pDoorNode->setVisible(false);
}

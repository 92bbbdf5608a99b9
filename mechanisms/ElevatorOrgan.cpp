/*
 * Moves a platform between three heights, one step per accepted strike, and takes its riders
 * along. dealKnockEvent checks the struck body, asks nextStep for the new state, stores it, then
 * starts the trigger's frames and equal moves on the platform and the riders. m_bReady is the
 * gate: it closes at the strike and opens when the moves end, so a second step cannot start from a
 * half-finished one.
 */
#include "mechanisms/ElevatorOrgan.h"

#include "common/GameKinds.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "mechanisms/OrganParts.h"

ASSET_CONTRACT(elevator) {
  c.file(ElevatorOrgan::kTriggerFile);
  c.file(ElevatorOrgan::kPlatformFile).animation(ElevatorOrgan::kDefaultAni);
}

// From the start state (up, level 2), four strikes give level 1, level 0, level 1 and level 2,
// with moves of +192, +192, -192 and -192. They add up to zero, so the platform is back at its map
// place and the fifth strike repeats the first.
ElevatorOrgan::Step ElevatorOrgan::nextStep(bool movingUp, int level) {
  if (movingUp) {
    if (level == 2) return {.movingUp = true, .level = 1, .firstFrame = 0, .lastFrame = 30, .dy = kStep};
    if (level == 1) return {.movingUp = true, .level = 0, .firstFrame = 60, .lastFrame = 90, .dy = kStep};
    return {.movingUp = false, .level = 1, .firstFrame = 120, .lastFrame = 150, .dy = -kStep};
  }
  if (level == 1) return {.movingUp = false, .level = 2, .firstFrame = 180, .lastFrame = 210, .dy = -kStep};
  if (level == 0) return {.movingUp = false, .level = 1, .firstFrame = 120, .lastFrame = 150, .dy = -kStep};
  return {.movingUp = true, .level = 1, .firstFrame = 0, .lastFrame = 30, .dy = kStep};
}

ElevatorOrgan* ElevatorOrgan::create(const eng::Vec2& platformCentre, const eng::Size& platformSize,
                                     const eng::Vec2& triggerCentre, const eng::Size& triggerSize,
                                     const std::string& ani) {
  return eng::createAndInit<ElevatorOrgan>(platformCentre, platformSize, triggerCentre, triggerSize, ani);
}

bool ElevatorOrgan::init(const eng::Vec2& platformCentre, const eng::Size& platformSize,
                         const eng::Vec2& triggerCentre, const eng::Size& triggerSize, const std::string& ani) {
  if (!Node::init()) return false;
  m_moveSound.Init(95, false);

  organ::look(this, kTriggerFile, triggerCentre, m_pTriggerNode, m_pTriggerTimeline);
  m_pTriggerTimeline->gotoFrameAndPause(0);
  // The strike area is larger than the map object: a 32x32 trigger gets a 42x62 box.
  m_pTriggerBody = organ::staticBox(m_pTriggerNode.get(),
                                    eng::Size(triggerSize.width + 10, triggerSize.height + 30),
                                    e_elevatorOrganObject, e_organTriggerMask);

  organ::look(this, kPlatformFile, platformCentre, m_pPlatformNode, m_pPlatformTimeline);
  const std::string animation = ani.empty() ? kDefaultAni : ani;
  if (!m_pPlatformTimeline->isAnimationInfoExists(animation)) {
    eng::logWarn("elevator: the platform has no animation \"%s\"; it plays \"%s\"", animation.c_str(), kDefaultAni);
    m_pPlatformTimeline->play(kDefaultAni, true);
  } else {
    m_pPlatformTimeline->play(animation, true);
  }
  m_pPlatformBody = organ::box(m_pPlatformNode.get(), platformSize, e_obstacleObject, e_elevatorMask, false,
                               organ::kDeadMaterial);
  m_pPlatformBody->setRotationEnable(false);
  return true;
}

void ElevatorOrgan::dealKnockEvent(eng::PhysicsBody* body) {
  if (!body || body != m_pTriggerBody.get() || !m_bReady) return;
  m_bReady = false;
  m_moveSound.PlayAt(m_pTriggerNode->getWorldPosition().x);
  const Step s = nextStep(m_bMovingUp, m_iLevel);
  m_bMovingUp = s.movingUp;
  m_iLevel = s.level;
  m_pTriggerTimeline->clearLastFrameCallFunc();
  m_pTriggerTimeline->gotoFrameAndPlay(s.firstFrame, s.lastFrame, false);

  // Builds a new sequence per call, so the platform and the riders run separate actions with the
  // same time and easing and stay together. The closing callback reopens m_bReady.
  auto move = [dy = s.dy, this] {
    return eng::Sequence::create(eng::EaseSineInOut::create(eng::MoveBy::create(kMoveTime, eng::Vec2(0, dy))),
                                 eng::CallFunc::create([this] { m_bReady = true; }));
  };
  m_pPlatformNode->runAction(move());
  // A rider added after this loop gets no part of the running move; it joins from the next strike
  // on.
  for (eng::Node* rider : m_riders) rider->runAction(move());
  eng::logInfo("elevator: to level %d (%+.0f)", m_iLevel, s.dy);
}

eng::Vec2 ElevatorOrgan::getPos() const { return m_pPlatformNode ? m_pPlatformNode->getPosition() : eng::Vec2(); }

void ElevatorOrgan::addCoordinateOb(eng::Node* node) {
  // A node already in the set is not added twice, so it gets one move per strike.
  if (node && m_riders.insert(node).second) eng::logInfo("elevator: %zu riders", m_riders.size());
}

// Takes the node out of later moves; a move already running on it is not stopped here.
void ElevatorOrgan::removeCoordinateOb(eng::Node* node) { m_riders.erase(node); }

/*
 * Runs a boss part that follows the hero's height, charges and fires a beam. A round either moves
 * the part one height level, starts a delayed charge, or fires when the charge is complete. The
 * shot passes through two timelines: a frame event in the part's attack animation launches the
 * beam picture, and a frame event in the beam's own animation brings in its collision body.
 * Moving, firing and being hurt all end in standActionInCurLevel, which resets the part for the
 * next choice.
 */
#include "enemies/LaserModel.h"

#include <cmath>

#include "common/CollisionMaskManager.h"
#include "common/GameNotifications.h"
#include "common/MainScreenQueries.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

LaserModel* LaserModel::create(eng::Node* modelNode, const eng::Vec2& heroPos, const LaserModelDef& def) {
  return eng::createWith(&LaserModel::initLaserModel, modelNode, heroPos, def);
}

bool LaserModel::initLaserModel(eng::Node* modelNode, const eng::Vec2& heroPos, const LaserModelDef& def) {
  if (!ModelBase::init(modelNode, heroPos, def.timelineFile, def.bodyPath, def.hp)) return false;
  addProgressBar(m_pHurtHolder, 1);
  addActionBar(m_pHurtHolder, 0, 1);
  initLaser(def.laserFile);
  standActionInCurLevel();
  return true;
}

void LaserModel::initLaser(const std::string& laserFile) {
  m_pLaserNode = eng::StudioLoader::createNode(laserFile);
  m_pLaserTimeline = eng::StudioLoader::createTimeline(laserFile);
  // An empty node stands in for a look that fails to load, so the positioning code can use the
  // pointer without a test. Without a timeline launchLayer returns early.
  if (!m_pLaserNode) m_pLaserNode = eng::Node::create();
  if (m_pLaserTimeline) {
    m_pLaserNode->runAction(m_pLaserTimeline.get());
    m_pLaserTimeline->setFrameEventCallFunc([this](const std::string& name) { onLaserFrameEvent(name); });
  }
  m_pLaserBody = eng::PhysicsBody::createBox(eng::Size(kBeamWidth, kBeamHeight), eng::PhysicsMaterial{1.0f, 0.0f, 0.0f});
  m_pLaserBody->setMass(0);
  m_pLaserBody->setGravityEnable(false);
  m_pLaserBody->setRotationEnable(false);
  m_pLaserBody->setTag(e_laserObject);
  CollisionMaskManager::getInstance()->setPhyObjectMask(m_pLaserBody, e_laserMask);
  // The beam's body sits on its own node, apart from the picture, so the picture can appear before
  // the collision does. Both wait at kParkY between shots.
  m_pLaserCollisionNode = eng::Node::create();
  m_pLaserCollisionNode->setPhysicsBody(m_pLaserBody);
  m_pLaserNode->setPosition(0, kParkY);
  m_pLaserCollisionNode->setPosition(0, kParkY);
  if (m_pModelTimeline)
    m_pModelTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });
  addChild(m_pLaserNode, 10);
  addChild(m_pLaserCollisionNode, 10);
}

void LaserModel::setSounds(int charge, int hurt) {
  if (charge > 0) m_chargeSound.Init(charge, true);
  if (hurt > 0) m_hurtSound.Init(hurt, true);
}

void LaserModel::collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const {
  if (m_pPhysicsBody) out.push_back(m_pPhysicsBody);
  if (m_pLaserBody) out.push_back(m_pLaserBody);
}

std::string LaserModel::atLevel(const char* prefix) const {
  static const char* const names[] = {"Low", "Middle", "Top"};
  // Level 1 with the prefix "attack" gives "attackMiddle". The clamp keeps a level outside 0 to 2
  // from reading past the table.
  return std::string(prefix) + names[std::clamp(m_iLevel, 0, 2)];
}

// ---------------------------------------------------------------- the round

void LaserModel::standActionInCurLevel() {
  // A part that already stands keeps its loop running instead of restarting it, and a dead one
  // never gets up again.
  if (m_iState == e_standing || m_iState == e_dead) return;
  stopAllActions();
  // A move, hurt or shot cut short would otherwise leave its end callback behind to fire on the
  // stand loop.
  if (m_pModelTimeline) m_pModelTimeline->clearLastFrameCallFunc();
  setChargeEnable(false);
  setHurtBodyEnable(true);
  setLayerMask(false);
  playLoop(atLevel("stand"));
  m_iState = e_standing;
}

void LaserModel::doAction() {
  if (isFrozen()) {
    // Freezing cancels a charge still in its delay. A completed charge keeps the state e_charged,
    // so the shot comes in the first round after the thaw.
    stopAllActions();
    m_chargeSound.Stop(true);
    return;
  }
  setChargeEnable(false);
  switch (m_iState) {
    case e_charged: attackHero(); break;
    case e_standing:
    case e_moving:
    case e_firing: chooseAction(); break;
    default: break;  // dead, or not yet standing
  }
}

// Elevator levels count from the top down, 0 for top to 2 for low, the reverse of the part's own
// levels. The part moves one level per call: from low with the elevator at 0 it goes to middle
// first and to top in a later round. An empty name means the heights already match, and nextLevel
// then equals level.
std::string LaserModel::findNextHeightLevel(int level, int elevatorLevel, int& nextLevel) {
  nextLevel = level;
  switch (level) {
    case e_low:
      if (elevatorLevel == 2) return "";
      nextLevel = e_middle;
      return "lowToMiddle";
    case e_middle:
      if (elevatorLevel == 1) return "";
      nextLevel = elevatorLevel == 0 ? e_top : e_low;
      return elevatorLevel == 0 ? "middleToTop" : "middleToLow";
    default:
      if (elevatorLevel == 0) return "";
      nextLevel = e_middle;
      return "topToMiddle";
  }
}

void LaserModel::chooseAction() {
  if (!chargesThisRound()) {
    standActionInCurLevel();
    return;
  }
  // Outside a battle the hero is taken to ride at the middle.
  const MainScreenQueries* battle = MainScreenQueries::current();
  const int elevator = battle ? battle->getElevatorLevel() : 1;
  int next = m_iLevel;
  const std::string move = findNextHeightLevel(m_iLevel, elevator, next);
  if (!move.empty()) {
    stopAllActions();
    // The new level is stored before the move has played, so the stand that follows uses the pose
    // of the new height.
    m_iLevel = next;
    logAct("moves to height " + std::to_string(next));
    playOnce(move, [this] { standActionInCurLevel(); });
    m_iState = e_moving;
    return;
  }
  // The mask shows from the start of the delay, while the charge only counts once the delay is
  // over; until then the state is unchanged. Stopping earlier actions first means two delayed
  // charges cannot overlap.
  setLayerMask(true);
  stopAllActions();
  runAction(eng::Sequence::create({eng::DelayTime::create(kChargeDelay), eng::CallFunc::create([this] {
                                     logAct("charged at height " + std::to_string(m_iLevel));
                                     m_chargeSound.Play();
                                     setChargeEnable(true);
                                     m_iState = e_charged;
                                   })}));
}

void LaserModel::attackHero() {
  if (m_iState == e_dead) return;
  setLayerMask(false);
  // Fires once: the end of the shot stands it again.
  m_iState = e_firing;
  playOnce(atLevel("attack"), [this] { standActionInCurLevel(); });
}

void LaserModel::onFrameEvent(const std::string& name) {
  if (name == "attackLow" || name == "attackMiddle" || name == "attackTop") launchLayer();
}

void LaserModel::launchLayer() {
  if (m_iState == e_dead || !m_pHurtHolder || !m_pLaserTimeline) return;
  updateBodies();
  logAct("fires the laser at height " + std::to_string(m_iLevel));
  // Only the picture is placed here, at the part's position and rotation; the collision body stays
  // parked until the beam's own frame event.
  m_pLaserNode->setPosition(m_pHurtHolder->getPosition());
  m_pLaserNode->setRotation(getBodyRotation());
  m_pLaserTimeline->setLastFrameCallFunc([this] { goOutLayer(); });
  m_pLaserTimeline->play("attack", false);
}

void LaserModel::onLaserFrameEvent(const std::string& name) {
  if (name != "attackLaser") return;
  // Copies the picture's placement, so the beam starts to collide at the frame where the animation
  // says so and along the same line.
  m_pLaserCollisionNode->setPosition(m_pLaserNode->getPosition());
  m_pLaserCollisionNode->setRotation(m_pLaserNode->getRotation());
}

void LaserModel::goOutLayer() {
  m_pLaserNode->setPosition(0, kParkY);
  m_pLaserNode->setRotation(0);
  m_pLaserCollisionNode->setPosition(0, kParkY);
  m_pLaserCollisionNode->setRotation(0);
  // Rewinds to the first frame and holds it, so the next shot starts from the beginning.
  if (m_pLaserTimeline) {
    m_pLaserTimeline->clearLastFrameCallFunc();
    m_pLaserTimeline->gotoFrameAndPause(0);
  }
}

void LaserModel::setLayerMask(bool on) {
  if (m_pMaskNode) m_pMaskNode->setVisible(on);
}

// ---------------------------------------------------------------- damage and death

void LaserModel::interrupt() {
  // Also drops a charge that is still waiting for its delay.
  stopAllActions();
  m_chargeSound.Stop(true);
  setChargeEnable(false);
  // The part takes no further hits through this body until standing turns it on again.
  setHurtBodyEnable(false);
  setLayerMask(false);
  playOnce(atLevel("hurt"), [this] { standActionInCurLevel(); });
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionNone);
  // Standing again when the hurt ends.
  m_iState = e_moving;
}

void LaserModel::die() {
  ModelBase::die();
  stopAllActions();
  m_chargeSound.Stop(true);
  setLayerMask(false);
  // The boss bar is told only when this animation has ended, through dieMarkCallBack.
  playOnce(atLevel("die"), [this] { dieMarkCallBack(); });
  m_iState = e_dead;
  if (m_pActionBar) m_pActionBar->setVisible(false);
  clearProverty();
}

void LaserModel::dieMarkCallBack() {
  m_bAlive = false;
  if (m_pModelTimeline) m_pModelTimeline->clearLastFrameCallFunc();
  setChargeEnable(false);
  // These names put the level first, so atLevel cannot build them.
  static const char* const poses[] = {"lowStand", "middleStand", "topStand"};
  playLoop(poses[std::clamp(m_iLevel, 0, 2)]);
  eng::NotificationCenter::instance().postNotification(GameNotifications::bossUpdateHP, nullptr);
}

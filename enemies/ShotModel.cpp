/*
 * Drives a firing boss part as a state machine: each doAction call either starts a charge, turns a
 * finished charge into a volley or leaves the part standing. Within a volley, control passes
 * through timeline callbacks and two named timers: "attack1" ends in attack1CallBack, the timers
 * call shoot and shootStop, and "attack3" ends in stand. m_iState is shared by all these steps,
 * and the late ones check it for e_dead because they may come after the part has died.
 * m_iShotsFired bounds the volley, while m_iBulletIndex picks the bullet a shot leaves from.
 */
#include "enemies/ShotModel.h"

#include <cmath>

#include "enemies/ActionBar.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

ShotModel* ShotModel::create(eng::Node* modelNode, eng::Node* bulletNode, const eng::Vec2& heroPos,
                             const ShotModelDef& def) {
  return eng::createWith(&ShotModel::initShot, modelNode, bulletNode, heroPos, def);
}

bool ShotModel::initShot(eng::Node* modelNode, eng::Node* bulletNode, const eng::Vec2& heroPos,
                         const ShotModelDef& def) {
  if (!ModelBase::init(modelNode, heroPos, def.timelineFile, def.bodyPath, def.hp)) return false;
  addProgressBar(m_pHurtHolder, 1);
  addActionBar(m_pHurtHolder, 0, 1);
  m_pShotNode = m_pModelNode;
  // Walks down one child per name and stops at the last node found, so a broken path still leaves
  // a usable muzzle. With the path "body", "attack" and no "attack" node, shots leave from "body".
  for (const std::string& name : def.shotNodePath) {
    eng::Node* next = m_pShotNode->getChildByName(name);
    if (!next) {
      eng::logWarn("shot part: no node '%s' on the shot path; shots start at '%s'", name.c_str(),
                   m_pShotNode->getName().c_str());
      break;
    }
    m_pShotNode = next;
  }
  m_iSpreadUp = def.spreadUp;
  m_iSpreadDown = def.spreadDown;
  m_iShotsPerVolley = def.shotsPerVolley;
  // A negative count would also give attack1CallBack a negative stop delay: -1 * 0.2 + 0.05 is
  // -0.15 s.
  if (m_iShotsPerVolley < 0) {
    eng::logWarn("shot part: %d shots per volley; none fired", m_iShotsPerVolley);
    m_iShotsPerVolley = 0;
  }
  m_eKind = def.kind;
  // The state is still e_initial here, so stand() does not return early and the "stand" loop
  // really starts.
  stand();
  // Both the node and a timeline file are needed; otherwise m_pBulletNode stays null and every
  // shot leaves from the shot node.
  if (bulletNode && !def.bulletTimelineFile.empty()) {
    m_pBulletNode = bulletNode;
    m_pBulletTimeline = eng::StudioLoader::createTimeline(def.bulletTimelineFile);
    m_pBulletNode->runAction(m_pBulletTimeline.get());
    bulletAppear();
  }
  return true;
}

void ShotModel::setSounds(int charge, int attack, int hurt) {
  if (charge > 0) m_chargeSound.Init(charge, true);
  if (attack > 0) m_attackSound.Init(attack, true);
  if (hurt > 0) m_hurtSound.Init(hurt, true);
}

// ---------------------------------------------------------------- the round

void ShotModel::doAction() {
  // A frozen part keeps its state, so one that was charged still fires in a later round.
  if (isFrozen()) return;
  setChargeEnable(false);
  switch (m_iState) {
    case e_charged: attackHero(); break;
    case e_standing:
    case e_hurt:
    case e_shooting:
    case e_initial: chooseAction(); break;
    default: break;  // dead
  }
}

void ShotModel::chooseAction() {
  if (chargesThisRound()) charge();
  else stand();
}

void ShotModel::charge() {
  if (m_iState == e_dead) return;
  logAct("charges");
  m_chargeSound.Play();
  setChargeEnable(true);
  m_iState = e_charged;
}

void ShotModel::stand() {
  // Returning early when already standing keeps the loop from restarting each round.
  if (m_iState == e_standing || m_iState == e_dead) return;
  // Drops the end callback of a one-shot animation that was cut off, so it cannot fire during the
  // loop.
  if (m_pModelTimeline) m_pModelTimeline->clearLastFrameCallFunc();
  setChargeEnable(false);
  setHurtBodyEnable(true);
  playLoop("stand");
  m_iState = e_standing;
}

void ShotModel::attackHero() {
  if (m_iState == e_dead) return;
  logAct("fires a volley");
  m_attackSound.Play();
  playOnce("attack1", [this] { attack1CallBack(); });
  m_iState = e_shooting;
}

void ShotModel::attack1CallBack() {
  if (m_iState == e_dead) return;
  playLoop("attack2");
  m_iShotsFired = 0;
  schedule([this](float) { shoot(); }, kShotInterval, "shoot");
  // Four shots give 4 * 0.2 + 0.05 = 0.85 s; the extra 0.05 s lets the last tick run before the
  // timer is removed.
  scheduleOnce([this](float) { shootStop(); }, float(m_iShotsPerVolley) * kShotInterval + 0.05f, "shootStop");
}

eng::Node* ShotModel::bulletAt(int index) const {
  if (!m_pBulletNode) return nullptr;
  return m_pBulletNode->getChildByPath("body/bullet" + std::to_string(index));
}

eng::Vec2 ShotModel::nextShotStart() const {
  eng::Node* from = m_pShotNode;
  // Past the last bullet the shots leave from the shot node.
  if (m_pBulletNode && m_iBulletIndex < kBullets)
    if (eng::Node* bullet = bulletAt(m_iBulletIndex)) from = bullet;
  return from ? from->convertToWorldSpace(from->getAnchorPointInPoints()) : eng::Vec2();
}

void ShotModel::shoot() {
  // The count, not the timer, limits the volley: a tick that comes before shootStop does nothing
  // once all shots are out.
  if (m_iState == e_dead || m_iShotsFired >= m_iShotsPerVolley) return;
  // Must be read before the index moves on, or the shot would leave from the following bullet.
  const eng::Vec2 start = nextShotStart();
  if (m_pBulletNode && m_iBulletIndex < kBullets) {
    if (eng::Node* bullet = bulletAt(m_iBulletIndex)) bullet->setVisible(false);
    ++m_iBulletIndex;
  }
  ++m_iShotsFired;
  // Aims 50 units above the stored hero position; the spread is handed on with the shot.
  RangedWeaponsManager::getInstance()->createWeapon(m_iATK, start, eng::Vec2(m_heroPos.x, m_heroPos.y + 50), m_eKind,
                                                    m_iSpreadUp, m_iSpreadDown);
}

void ShotModel::shootStop() {
  unschedule("shoot");
  unschedule("shootStop");
  attackDone();
}

void ShotModel::attackDone() {
  if (m_iState == e_dead) return;
  playOnce("attack3", [this] { stand(); });
  // The bullets return as "attack3" starts, not when it ends.
  if (m_pBulletNode) bulletAppear();
}

void ShotModel::bulletAppear() {
  if (!m_pBulletNode || !m_pBulletTimeline) return;
  m_iBulletIndex = 0;
  if (eng::Node* body = m_pBulletNode->getChildByName("body"))
    for (eng::Node* child : body->getChildren()) child->setVisible(true);
  // The callback removes itself before starting the loop; otherwise each last frame of "stand"
  // would call it again.
  m_pBulletTimeline->setLastFrameCallFunc([this] {
    m_pBulletTimeline->clearLastFrameCallFunc();
    m_pBulletTimeline->play("stand", true);
  });
  m_pBulletTimeline->play("bulletAppear", false);
}

// ---------------------------------------------------------------- damage and death

void ShotModel::interrupt() {
  m_chargeSound.Stop(true);
  m_attackSound.Stop(true);
  setChargeEnable(false);
  // The hurt box stays off until stand() turns it on again at the end of "hurt".
  setHurtBodyEnable(false);
  playOnce("hurt", [this] { stand(); });
  m_iState = e_hurt;
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionNone);
}

void ShotModel::die() {
  // The timers go first so that no shot leaves a dying part; e_dead then makes stand(), charge()
  // and the volley steps return early.
  unschedule("shoot");
  unschedule("shootStop");
  ModelBase::die();
  m_iState = e_dead;
  playDeath();
  m_chargeSound.Stop(true);
  m_attackSound.Stop(true);
}

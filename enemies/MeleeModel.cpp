/*
 * Runs a striking boss part as a state machine that doAction steps once a round: it stands or
 * charges in one round and strikes in the round after a charge. Two timelines play side by side,
 * the part's own (through playOnce and playLoop) and that of an optional attack object, and their
 * last-frame calls carry the action from stage to stage. An interruption therefore has to drop the
 * pending calls, or the strike would still come. The hitting box is a child of this part that
 * copies the attack object's bone every frame and is switched on and off with the charge and the
 * strike.
 */
#include "enemies/MeleeModel.h"

#include <cmath>

#include "common/CollisionMaskManager.h"
#include "common/GameNotifications.h"
#include "enemies/ActionBar.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

namespace {

constexpr float kBoneUnit = 50;

// The rotation of a node on the screen, in degrees clockwise.
float worldRotation(const eng::Node* node) {
  // Maps the node's origin and a point one unit along its x axis to the screen and takes the angle
  // between them, so the turns of its parents count too. atan2 grows counterclockwise and node
  // rotation clockwise, hence the minus: an axis pointing straight down gives -90, returned as 90.
  const eng::Vec2 o = node->convertToWorldSpace(eng::Vec2(0, 0));
  const eng::Vec2 x = node->convertToWorldSpace(eng::Vec2(1, 0));
  return -float(std::atan2(x.y - o.y, x.x - o.x) * 180.0 / M_PI);
}

}  // namespace

MeleeModel* MeleeModel::create(eng::Node* modelNode, eng::Node* attackNode, const eng::Vec2& heroPos,
                               const MeleeModelDef& def) {
  return eng::createWith(&MeleeModel::initMelee, modelNode, attackNode, heroPos, def);
}

bool MeleeModel::initMelee(eng::Node* modelNode, eng::Node* attackNode, const eng::Vec2& heroPos,
                           const MeleeModelDef& def) {
  if (!ModelBase::init(modelNode, heroPos, def.timelineFile, def.bodyPath, def.hp)) return false;
  m_fHeroRaise = def.heroRaise;
  // The base was given the unraised place, so the raise is added once here. updateHeroPos starts
  // from a fresh position each time, so it does not pile up.
  m_heroPos.y += m_fHeroRaise;
  m_bTrackHero = def.trackHero;
  if (attackNode && !def.attackTimelineFile.empty()) initAttackNode(attackNode, def.attackTimelineFile);
  addProgressBar(m_pHurtHolder, 1);
  addActionBar(m_pHurtHolder, 0, 1);
  m_modelHome = m_pModelNode->getPosition();
  // The state is still e_initial, so stand() passes its guard, starts the loop and switches the
  // boxes on.
  stand();
  return true;
}

void MeleeModel::initAttackNode(eng::Node* node, const std::string& timelineFile) {
  m_pAttackTimeline = eng::StudioLoader::createTimeline(timelineFile);
  // Without a timeline the part counts as having no attack object; the other methods test
  // m_pAttackTimeline for that.
  if (!m_pAttackTimeline) return;
  m_pAttackNode = node;
  m_attackHome = node->getPosition();
  m_pAttackNode->runAction(m_pAttackTimeline.get());
  m_pAttackTimeline->play("stand", true);
  m_pAttackBone = node->getChildByPath("body/NormalCollision");
  if (!m_pAttackBone) {
    eng::logWarn("melee part: attack object '%s' has no body/NormalCollision; it cannot strike", node->getName().c_str());
  } else {
    // The box is the bone's scale times 50: scales 2 and 0.5 give 100 x 25. fabs keeps a mirrored
    // bone's size positive, and the floor of 1 keeps a zero scale from giving an empty box.
    const eng::Size size(std::max(1.f, std::fabs(m_pAttackBone->getScaleX()) * kBoneUnit),
                         std::max(1.f, std::fabs(m_pAttackBone->getScaleY()) * kBoneUnit));
    m_pAttackBody = eng::PhysicsBody::createBox(size, eng::PhysicsMaterial{1.0f, 0.0f, 0.0f});
    m_pAttackBody->setMass(0);
    m_pAttackBody->setLinearDamping(0);
    m_pAttackBody->setGravityEnable(false);
    m_pAttackBody->setTag(e_bossNoAttackObject);
    CollisionMaskManager::getInstance()->setPhyObjectMask(m_pAttackBody, e_enemyMask);
    m_pAttackHolder = eng::Node::create();
    m_pAttackHolder->setPhysicsBody(m_pAttackBody);
    addChild(m_pAttackHolder);
    // It hits only from the charge to the end of its strike.
    m_pAttackBody->setEnabled(false);
  }
  // These marks bound the three charge stages; stopAttackNode looks up the interrupted stage in
  // them.
  const int charge1 = m_pAttackTimeline->getAnimationInfo("charge1").startIndex;
  m_chargeFrames = {charge1, m_pAttackTimeline->getAnimationInfo("charge1").endIndex,
                    m_pAttackTimeline->getAnimationInfo("charge2").endIndex,
                    m_pAttackTimeline->getAnimationInfo("charge3").endIndex};
}

void MeleeModel::setSounds(int charge, int chargeFull, int strike, int hurt) {
  if (charge > 0) m_chargeSound.Init(charge, true);
  if (chargeFull > 0) m_chargeFullSound.Init(chargeFull, true);
  if (strike > 0) m_strikeSound.Init(strike, true);
  if (hurt > 0) m_hurtSound.Init(hurt, true);
}

void MeleeModel::onEnter() {
  ModelBase::onEnter();
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::bossMeleeOnShield,
                                                  [this](eng::Ref*) { attackHeroOnShield(); });
}

void MeleeModel::onExit() {
  // The observer's callback holds a bare `this`, so it must not stay registered once the part has
  // left the scene.
  eng::NotificationCenter::instance().removeAllObservers(this);
  ModelBase::onExit();
}

void MeleeModel::update(float dt) {
  ModelBase::update(dt);
  if (!m_pAttackHolder || !m_pAttackBone) return;
  // The bone hangs in the boss's scene, not under this part, so its place goes through world
  // space.
  const eng::Vec2 world = m_pAttackBone->convertToWorldSpace(m_pAttackBone->getAnchorPointInPoints());
  m_pAttackHolder->setPosition(convertToNodeSpace(world));
  m_pAttackHolder->setRotation(worldRotation(m_pAttackBone));
}

void MeleeModel::updateHeroPos(const eng::Vec2& pos) { m_heroPos = eng::Vec2(pos.x, pos.y + m_fHeroRaise); }

void MeleeModel::collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const {
  // Only the hurt box and the hitting box are handed over, not the NormalCollision boxes of the
  // body path.
  if (m_pPhysicsBody) out.push_back(m_pPhysicsBody);
  if (m_pAttackBody) out.push_back(m_pAttackBody);
}

// ---------------------------------------------------------------- the round

void MeleeModel::doAction() {
  // A frozen part skips the round but keeps its state, so a charge already begun can still strike
  // in a later one.
  if (isFrozen()) return;
  setChargeEnable(false);
  switch (m_iState) {
    case e_charging: chargeAniToAttack(); break;
    case e_standing:
    case e_striking:
    case e_initial: chooseAction(); break;
    default: break;  // hurt or dead
  }
}

void MeleeModel::chooseAction() {
  if (chargesThisRound()) charge();
  else stand();
}

void MeleeModel::stand() {
  // A part already standing does not restart its loop, and a late call cannot revive a dead one.
  if (m_iState == e_standing || m_iState == e_dead) return;
  if (m_pModelTimeline) m_pModelTimeline->clearLastFrameCallFunc();
  setChargeEnable(false);
  playLoop("stand");
  m_iState = e_standing;
  setHurtBodyEnable(true);
  // An attack object still before the end of "attack" is sent home now. From that frame on it is
  // left alone, so an "attackOnShield" placed later on the timeline can play out.
  if (m_pAttackTimeline &&
      m_pAttackTimeline->getCurrentFrame() < m_pAttackTimeline->getAnimationInfo("attack").endIndex)
    attackNodeStand();
}

void MeleeModel::charge() {
  if (m_iState == e_dead) return;
  logAct("charges");
  setChargeEnable(true);
  m_chargeSound.Play();
  playOnce("charge1", [this] {
    if (m_iState != e_dead) playLoop("charge2");
  });
  if (m_pAttackTimeline) {
    // An interrupted charge leaves the object's leaves faded out or still fading; this stops the
    // fade and makes them opaque again.
    setCascadeOpacityEnabledForNode(m_pAttackNode, 0, false);
    m_pAttackTimeline->setLastFrameCallFunc([this] { attackNodeChargeFull(); });
    m_pAttackTimeline->play("charge", false);
    if (m_pAttackBody) m_pAttackBody->setEnabled(true);
  }
  m_iState = e_charging;
}

void MeleeModel::attackNodeChargeFull() {
  m_chargeFullSound.Play();
  // Cleared before the loop starts, so the end of "chargeFull" does not lead back here.
  m_pAttackTimeline->clearLastFrameCallFunc();
  m_pAttackTimeline->play("chargeFull", true);
}

void MeleeModel::chargeAniToAttack() {
  // Without an attack object there is nothing to finish: the strike comes now.
  if (!m_pAttackTimeline) {
    attackHero();
    return;
  }
  const int end = m_pAttackTimeline->getAnimationInfo("chargeFull").endIndex;
  // Goes on from the frame the charge has reached, capped so that the start never lies past the
  // end. The state stays e_charging meanwhile, so a hit can still interrupt and cancel the strike.
  const int from = std::min(m_pAttackTimeline->getCurrentFrame(), end);
  m_pAttackTimeline->setLastFrameCallFunc([this] {
    m_pAttackTimeline->clearLastFrameCallFunc();
    attackHero();
  });
  m_pAttackTimeline->gotoFrameAndPlay(from, end, false);
}

void MeleeModel::attackHero() {
  if (m_iState == e_dead) return;
  logAct("strikes");
  m_strikeSound.Play();
  playOnce("attack", [this] { stand(); });
  if (m_pAttackTimeline) {
    // The hero's place is taken once, as the strike starts; the object does not follow him
    // afterwards.
    if (m_bTrackHero && m_pAttackNode->getParent())
      m_pAttackNode->setPosition(m_pAttackNode->getParent()->convertToNodeSpace(m_heroPos));
    if (m_pAttackBody) m_pAttackBody->setEnabled(true);
    m_pAttackTimeline->setLastFrameCallFunc([this] { attackNodeStand(); });
    m_pAttackTimeline->play("attack", false);
  }
  m_iState = e_striking;
}

void MeleeModel::attackNodeStand() {
  if (!m_pAttackTimeline) return;
  m_pAttackTimeline->clearLastFrameCallFunc();
  m_pAttackTimeline->play("stand", true);
  // Back where it waits, harmless: a box left lying on the hero's place
  // would strike him at the next charge.
  m_pAttackNode->setPosition(m_attackHome);
  if (m_pAttackBody) m_pAttackBody->setEnabled(false);
}

void MeleeModel::attackHeroOnShield() {
  if (!m_pAttackTimeline || m_iState == e_dead) return;
  // Replaces whichever last-frame call was pending, so the object ends by going home.
  m_pAttackTimeline->setLastFrameCallFunc([this] { attackNodeStand(); });
  m_pAttackTimeline->play("attackOnShield", false);
  // One blow per strike.
  if (m_pAttackBody) m_pAttackBody->setEnabled(false);
}

// ---------------------------------------------------------------- damage and death

void MeleeModel::interrupt() {
  m_chargeSound.Stop(true);
  m_chargeFullSound.Stop(true);
  m_strikeSound.Stop(true);
  setChargeEnable(false);
  setHurtBodyEnable(false);
  playOnce("hurt", [this] { stand(); });
  m_iState = e_hurt;
  // Must follow setChargeEnable(false), which sets the bar to e_actionWait.
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionNone);
  stopAttackNode();
}

void MeleeModel::stopAttackNode() {
  if (!m_pAttackTimeline) return;
  const int frame = m_pAttackTimeline->getCurrentFrame();
  // The object plays on to the end of the stage it is in while it fades. With marks 0, 20, 40, 60,
  // frame 25 stops at 40; a frame inside no stage runs to the end of "chargeFull".
  int end = m_pAttackTimeline->getAnimationInfo("chargeFull").endIndex;
  for (size_t k = 0; k + 1 < m_chargeFrames.size(); ++k)
    if (m_chargeFrames[k] < frame && frame < m_chargeFrames[k + 1]) end = m_chargeFrames[k + 1];
  // Drops the call that would have led to the next stage or to the strike.
  m_pAttackTimeline->clearLastFrameCallFunc();
  m_pAttackTimeline->gotoFrameAndPlay(std::min(frame, end), end, false);
  if (m_pAttackBody) m_pAttackBody->setEnabled(false);
  setCascadeOpacityEnabledForNode(m_pAttackNode, kAttackFadeSeconds, true);
}

void MeleeModel::die() {
  ModelBase::die();
  m_iState = e_dead;
  playDeath();
  if (m_pAttackTimeline) {
    m_pAttackTimeline->clearLastFrameCallFunc();
    m_pAttackTimeline->play("stand", false);
  }
  // The base switches off only the body path's boxes, so the hitting box is done here.
  if (m_pAttackBody) m_pAttackBody->setEnabled(false);
  m_chargeSound.Stop(true);
  m_chargeFullSound.Stop(true);
  m_strikeSound.Stop(true);
}

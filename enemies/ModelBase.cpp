/*
 * Gives a boss part its common machinery: it animates a node that belongs to the boss's scene and
 * keeps physics boxes, bars and effects as its own children, moved each frame to match that node's
 * bones. Weapon hits go from dealCollisionWithWeapon to hurt or die, and a hit that crosses a
 * health segment during a charge calls the subclass's interrupt. Death takes two steps: die()
 * shuts the part down at once, playDeath() runs the animation, and only its last frame clears
 * m_bAlive and tells the boss. The model timeline has one last-frame call, so each playOnce or
 * playLoop replaces what the previous one left pending.
 */
#include "enemies/ModelBase.h"

#include <cmath>

#include "common/CollisionMaskManager.h"
#include "common/GameNotifications.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/HpBarGap.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

// Lists what the charge file has to contain. The paths and the animation name are the ones init
// uses, so they change together.
ASSET_CONTRACT(bossParts) {
  c.file(ModelBase::kChargeFile)
      .node("body/Particle_1", eng::NodeKind::PARTICLE)
      .node("body/Particle_2", eng::NodeKind::PARTICLE)
      .animation("action");
}

namespace {

constexpr float kBoneUnit = 50;        // a bone of scale 1 is a 50 x 50 box
constexpr float kBarHeight = 65;       // the bars above the hurt box
constexpr float kPropertyDrop = 30;    // the fire and ice effects below it
// Used when the segment mark is zero or negative, which would otherwise break the division in
// isBoundaryHurt.
constexpr int kFallbackSegment = HpBarGap::s_townBossHpGapValue;

// Every node below `node` without children.
template <class F>
void forEachLeaf(eng::Node* node, F&& f) {
  // The starting node itself is never passed to f, so a node without children is left untouched.
  if (!node) return;
  for (eng::Node* child : node->getChildren()) {
    if (child->getChildrenCount() > 0) forEachLeaf(child, f);
    else f(child);
  }
}

}  // namespace

bool ModelBase::init(eng::Node* modelNode, const eng::Vec2& heroPos, const std::string& timelineFile,
                     const std::vector<std::string>& bodyPath, int hp) {
  if (!modelNode) {
    eng::logError("boss part: no model node; part not made");
    return false;
  }
  // The node is not added as a child; it stays where the boss has it, and only the timeline is run
  // on it.
  m_pModelNode = modelNode;
  m_pModelTimeline = eng::StudioLoader::createTimeline(timelineFile);
  if (!m_pModelTimeline) return false;
  m_pModelNode->runAction(m_pModelTimeline.get());
  // No look of its own for the appear effect: the boss shows it.
  if (!EnemyBase::init(eng::Size(0, 0), heroPos, 0, nullptr, false, false)) return false;
  m_pLookNode = modelNode;
  m_pCurTimeline = m_pModelTimeline;
  initBody(bodyPath);
  m_bodySize = eng::Size(0, 0);
  m_iMaxHP = m_iHP = hp;
  m_iResistance = 0;
  m_bAlive = true;

  m_pChargeNode = eng::StudioLoader::createNode(kChargeFile);
  m_pChargeTimeline = eng::StudioLoader::createTimeline(kChargeFile);
  m_pChargeNode->runAction(m_pChargeTimeline.get());
  m_pChargeTimeline->play("action", true);
  for (const char* path : {"body/Particle_1", "body/Particle_2"})
    if (auto* p = dynamic_cast<eng::ParticleSystem*>(m_pChargeNode->getChildByPath(path))) {
      p->setRotateWithSystem(true);
      m_vecChargeParticles.push_back(p);
    }
  addChild(m_pChargeNode, 100);
  m_pChargeNode->setVisible(false);
  // The action bar is not needed yet: setChargeEnable skips it while it is null.
  setChargeEnable(false);

  searchHightImageAdd(m_pModelNode);
  hideHightImage();
  m_pPropertyHolder = eng::Node::create();
  addChild(m_pPropertyHolder, 99);
  m_bDropSouls = false;
  // Puts the boxes on their bones now, without waiting for the first update.
  updateBodies();
  return true;
}

void ModelBase::initBody(const std::vector<std::string>& bodyPath) {
  eng::Node* node = m_pModelNode;
  for (const std::string& name : bodyPath) {
    eng::Node* next = node->getChildByName(name);
    if (!next) {
      eng::logWarn("boss part: no node '%s' on the body path; path stops there", name.c_str());
      // Nodes found before the gap keep their boxes. The model node itself gets none, so an empty
      // path leaves the part without a hurt box.
      break;
    }
    node = next;
    createModelBodyinfo(node);
  }
  if (!m_pHurtHolder) eng::logWarn("boss part: no HurtCollision bone on its body path; it cannot be hurt");
}

void ModelBase::createModelBodyinfo(eng::Node* node) {
  ModelBodyinfo info;
  info.node = node;
  // Only the first matching child counts, so a node carries at most one box.
  for (eng::Node* child : node->getChildren())
    if (child->getName() == "NormalCollision" || child->getName() == "HurtCollision") {
      info.bone = child;
      break;
    }
  if (info.bone) {
    info.hurt = info.bone->getName() == "HurtCollision";
    eng::Node* parent = m_pModelNode->getParent();
    const float sx = parent ? std::fabs(parent->getScaleX()) : 1.f;
    const float sy = parent ? std::fabs(parent->getScaleY()) : 1.f;
    // The boxes hang under this part and do not inherit the scale of the model node's parent, so
    // it is multiplied in: a bone scale of 1.6 under a parent scaled 0.5 gives 1.6 * 50 * 0.5 =
    // 40.
    const eng::Size size(std::max(1.f, std::fabs(info.bone->getScaleX()) * kBoneUnit * sx),
                         std::max(1.f, std::fabs(info.bone->getScaleY()) * kBoneUnit * sy));
    auto* body = eng::PhysicsBody::createBox(size, eng::PhysicsMaterial{1.0f, 0.0f, 0.0f});
    body->setMass(0);
    body->setLinearDamping(0);
    body->setDynamic(false);
    body->setGravityEnable(false);
    body->setTag(info.hurt ? e_bossObject : e_bossNoAttackObject);
    info.holder = eng::Node::create();
    info.holder->setPhysicsBody(body);
    addChild(info.holder);
    CollisionMaskManager::getInstance()->setPhyObjectMask(body, info.hurt ? e_enemyMask : e_bossNoAttackMask);
    info.body = body;
    if (info.hurt) {
      // With several hurt bones on the path, the last one found carries the bars and effects.
      m_pHurtHolder = info.holder;
      m_pHurtBone = info.bone;
      m_pPhysicsBody = body;
    }
  }
  // A node without a bone is stored too, because updateBodies needs its rotation for the boxes
  // further down the path.
  m_vecBodyInfos.push_back(info);
}

// ---------------------------------------------------------------- every frame

void ModelBase::onEnter() {
  EnemyBase::onEnter();
  // Needed for update(), which keeps the boxes on their bones.
  scheduleUpdate();
}

void ModelBase::onExit() {
  unscheduleUpdate();
  EnemyBase::onExit();
}

void ModelBase::update(float) { updateBodies(); }

void ModelBase::updateBodies() {
  float angle = 0;
  for (ModelBodyinfo& info : m_vecBodyInfos) {
    // Studio rotations stay rigid: no shear.
    info.node->setRotationSkewY(info.node->getRotationSkewX());
    // The path runs from parent to child, so the sum is the turn a box inherits: nodes at 10 and
    // 20 degrees with a bone at 5 give 35. The list must keep that order.
    angle += info.node->getRotationSkewX();
    if (!info.holder) continue;
    const eng::Vec2 world = info.bone->convertToWorldSpace(info.bone->getAnchorPointInPoints());
    info.holder->setPosition(convertToNodeSpace(world));
    info.bone->setRotationSkewY(info.bone->getRotationSkewX());
    info.holder->setRotation(angle + info.bone->getRotationSkewX());
    if (info.hurt) {
      m_fBodyRotation = info.holder->getRotation();
      // The charge effect and the property holder follow the hurt box in position only, so they
      // stay upright when it turns.
      if (m_pChargeNode) m_pChargeNode->setPosition(info.holder->getPosition());
      if (m_pPropertyHolder) m_pPropertyHolder->setPosition(info.holder->getPosition() - eng::Vec2(0, kPropertyDrop));
    }
  }
}

// ---------------------------------------------------------------- overrides of the enemy

std::vector<eng::Vec2> ModelBase::getEnemyPosition() const {
  if (!m_pHurtHolder) return {};
  // init sets the body size to zero, and with that the result is the centre of the hurt box.
  return {m_pHurtHolder->getPosition() + eng::Vec2(0, m_bodySize.height * 0.5f)};
}

void ModelBase::dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody*) {
  if (!isAlive()) return;
  addSwordProvertyAni(kind, m_pPropertyHolder);
}

void ModelBase::addProgressBar(eng::Node* node, int) {
  // The kind passed in is ignored: a part gets the boss bar.
  EnemyBase::addProgressBar(node, EnemyHpBar::e_bossHp);
  if (m_pHpBar) m_pHpBar->setPosition(0, kBarHeight);
}

void ModelBase::pauseCurrentAction() {
  if (m_pModelTimeline) m_pModelTimeline->pause();
}

void ModelBase::resumeCurrentAction() {
  if (m_pModelTimeline) m_pModelTimeline->resume();
}

void ModelBase::playOnce(const std::string& animation, std::function<void()> then) {
  if (!m_pModelTimeline) return;
  // Set before play, replacing any earlier call. The call stays set when the animation ends, until
  // playLoop or the next playOnce replaces it.
  m_pModelTimeline->setLastFrameCallFunc(std::move(then));
  m_pModelTimeline->play(animation, false);
}

void ModelBase::playLoop(const std::string& animation) {
  if (!m_pModelTimeline) return;
  m_pModelTimeline->clearLastFrameCallFunc();
  m_pModelTimeline->play(animation, true);
}

// ---------------------------------------------------------------- hits

void ModelBase::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor, CollisionObjectKind) {
  if (attack <= 0 || !isAlive()) return;
  // Untouchable until its "hurt" has ended.
  if (!m_bHurtBodyEnabled) return;
  const int damage = damageOf(attack, factor);
  // Health drops first, since both the choice below and hurt() read the new value.
  subHP(damage);
  if (m_iHP > 0) hurt(damage);
  else die();
}

void ModelBase::hurt(int damage) {
  // Adding the damage back gives the health before the hit. A hit inside one segment passes
  // without sound or interruption.
  if (!isBoundaryHurt(m_iHP + damage, m_iHP)) return;
  m_hurtSound.Play();
  if (!isCharge()) return;
  logAct("interrupted");
  interrupt();
}

void ModelBase::logAct(const std::string& what) const {
  eng::logInfo("boss part %s: %s", m_pModelNode ? m_pModelNode->getName().c_str() : "?", what.c_str());
}

// ---------------------------------------------------------------- charge, bodies, fades

bool ModelBase::nextDoCharge() {
  if (!isAlive()) return false;
  // Kept until the next chargesThisRound, which uses it up.
  m_bChargeNext = true;
  return true;
}

void ModelBase::stopAction() {
  // The model timeline runs as an action on this node, so the animation stops as well.
  if (m_pModelNode) m_pModelNode->stopAllActions();
}

void ModelBase::setChargeEnable(bool on) {
  for (eng::ParticleSystem* p : m_vecChargeParticles) {
    // resetSystem starts the emission afresh; stopSystem only ends it, and hiding the node below
    // removes what is still flying.
    if (on) p->resetSystem();
    else p->stopSystem();
  }
  if (m_pActionBar) m_pActionBar->setAction(on ? ActionBar::e_actionAttack : ActionBar::e_actionWait);
  if (m_pChargeNode) m_pChargeNode->setVisible(on);
}

void ModelBase::setHurtBodyEnable(bool on) {
  m_bHurtBodyEnabled = on;
  // Covers all boxes of the body path, not just the hurt one. The leaves at half opacity show that
  // the part cannot be hit.
  for (const ModelBodyinfo& info : m_vecBodyInfos)
    if (info.body) info.body->setEnabled(on);
  setCascadeOpacityDirectForNode(m_pModelNode, on ? 255.f : 128.f);
}

bool ModelBase::isBoundaryHurt(int before, int after) const {
  int s = HpBarGap::s_bossHpGapValueMark;
  if (s <= 0) s = kFallbackSegment;
  const int n = m_iMaxHP / s;
  for (int k = 1; k <= n; ++k) {
    // Boundaries lie at whole segments below the maximum: with 100 health and segments of 30 they
    // are 70, 40 and 10. A hit from 75 to 70 crosses one, while the next from 70 to 65 does not,
    // so each boundary counts once on the way down. A segment longer than the maximum gives none.
    const int b = m_iMaxHP - k * s;
    if (after <= b && b < before) return true;
  }
  return false;
}

void ModelBase::setCascadeOpacityEnabledForNode(eng::Node* node, float seconds, bool fadeOut) {
  forEachLeaf(node, [&](eng::Node* leaf) {
    if (fadeOut) {
      leaf->runAction(eng::FadeOut::create(std::max(0.f, seconds)));
    } else {
      // Stops a running FadeOut first, or it would go on lowering the opacity set here.
      leaf->stopAllActions();
      leaf->setOpacity(255);
    }
  });
}

void ModelBase::setCascadeOpacityDirectForNode(eng::Node* node, float opacity) {
  // A NaN or infinite value counts as opaque, and the clamp keeps the rounded result within a
  // uint8_t.
  const float v = std::isfinite(opacity) ? std::clamp(opacity, 0.f, 255.f) : 255.f;
  forEachLeaf(node, [&](eng::Node* leaf) { leaf->setOpacity(uint8_t(std::lround(v))); });
}

void ModelBase::addDiePlist(eng::ParticleSystem* particle, float r, float g, float b) {
  if (!particle) return;
  m_vecDieParticles.push_back(particle);
  // Only red, green and blue are replaced; the start alpha stays as loaded.
  eng::Color4F c = particle->getStartColor();
  c.r = r;
  c.g = g;
  c.b = b;
  particle->setStartColor(c);
  particle->setPositionType(eng::ParticleSystem::PositionType::FREE);
  particle->setStartAlphaGradient(true);
  particle->stopSystem();
  particle->setVisible(false);
}

void ModelBase::setDiePlistEnable(bool on) {
  for (eng::ParticleSystem* p : m_vecDieParticles) {
    if (on) {
      p->setVisible(true);
      p->resetSystem();
    } else {
      // The system stays visible, so particles already out can finish their lives.
      p->stopSystem();
    }
  }
}

// ---------------------------------------------------------------- death

void ModelBase::die() {
  logAct("dies");
  // m_bAlive stays true until the death animation has ended; this flag marks the time between.
  m_bDying = true;
  setChargeEnable(false);
  if (m_pHpBar) m_pHpBar->setVisible(false);
  // A pending call, such as a return to standing, would otherwise cut into the death.
  if (m_pModelTimeline) m_pModelTimeline->clearLastFrameCallFunc();
  for (const ModelBodyinfo& info : m_vecBodyInfos)
    if (info.body) info.body->setEnabled(false);
}

void ModelBase::playDeath() {
  if (m_pActionBar) m_pActionBar->setVisible(false);
  if (m_pModelTimeline) {
    // Frame events go too, so nothing the animations trigger can start an attack from a dying
    // part.
    m_pModelTimeline->clearFrameEventCallFunc();
    m_pModelTimeline->clearLastFrameCallFunc();
  }
  clearProverty();
  playOnce("die", [this] { dieMarkCallBack(); });
}

void ModelBase::dieMarkCallBack() {
  // Cleared before the notification, so whoever handles it already finds the part dead. playLoop
  // also drops the call that led here, so it is not repeated.
  m_bAlive = false;
  playLoop("dieStand");
  eng::NotificationCenter::instance().postNotification(GameNotifications::bossUpdateHP, nullptr);
}

bool ModelBase::chargesThisRound(bool mayChoose) {
  // A charge ordered by nextDoCharge comes first, even when mayChoose is false, and is used up
  // here.
  if (m_bChargeNext) {
    m_bChargeNext = false;
    return true;
  }
  if (!mayChoose) return false;
  // Scales a 31-bit draw to 0 up to just under 2 and floors it, an even choice between 0 and 1:
  // 2^30 gives exactly 1 and charges, 2^30 - 1 falls to 0 and does not.
  return int(std::floor(double(eng::Random::randInt()) * std::ldexp(1.0, -31) * 2)) != 0;
}

/*
 * Holds what enemies share: the body, bars, damage, fire and ice, hit flash, death cleanup and
 * animation control. A subclass with a single look calls loadLook, then init, then sets its HP and
 * adds the bars, since later steps use what earlier ones made. Hits are handled in
 * dealCollisionWithWeapon, which can use damageOf and subHP. Fire and ice come back through the
 * same method by way of their effects' frame events, while two queues record the running effects
 * until provertyCallBack or curEnemyDead drops them.
 */
#include "enemies/EnemyBase.h"

#include "engine/core/Log.h"

#include <cmath>

#include "app/GlobalOperationsManager.h"
#include "common/Areas.h"
#include "common/CollisionMaskManager.h"
#include "common/EffectsManager.h"
#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/EnemySoul.h"
#include "engine/actions/Actions.h"
#include "engine/director/NotificationCenter.h"
#include "engine/graphics/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(enemyBase) {
  c.file("Effects/BurnProperty/BurnProperty.csb").animation("appear").event("burn", "appear");
  c.file("Effects/FrezzeProperty/FrezzeProperty.csb")
      .animation("appear")
      .event("frezzeBegan", "appear")
      .event("frezzEnd", "appear");
  c.file("CustomResource/Enemy/shadow.png");
}

namespace {

constexpr const char* kBurnFile = "Effects/BurnProperty/BurnProperty.csb";
constexpr const char* kFreezeFile = "Effects/FrezzeProperty/FrezzeProperty.csb";

// Two container souls fly from `at`; they live in the screen-coordinate node.
void freeSouls(const eng::Vec2& at) {
  eng::Node* screen = GlobalOperationsManager::getInstance()->getScreenCoordinateNode();
  if (!screen) return;
  for (int i = 0; i < 2; ++i)
    if (EnemySoul* soul = EnemySoul::create(at)) screen->addChild(soul, 200);
}

}  // namespace

// Rounds to the nearest whole number, halves away from zero: 15 * 1.5 = 22.5 gives 23.
int EnemyBase::damageOf(int attack, float factor) { return int(std::lround(double(attack) * double(factor))); }

bool EnemyBase::init(const eng::Size& bodySize, const eng::Vec2& heroPos, float, eng::Node* bodyNode,
                     bool withBody, bool) {
  if (!Node::init()) return false;
  // Without a body m_bodySize is not set here and the look is not searched for highlight images,
  // so such an enemy gets no hit flash from this call.
  if (withBody && bodyNode) {
    auto* body = eng::PhysicsBody::createBox(bodySize, eng::PhysicsMaterial{1.0f, 0.0f, 1.0f});
    body->setMass(0);
    body->setLinearDamping(0);
    body->setAngularDamping(0);
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    body->setTag(e_enemyObject);
    // Lifts the box by half its height so that its lower edge lies at the node's position: a
    // height of 64 gives an offset of 32.
    body->setPositionOffset(eng::Vec2(0, bodySize.height * 0.5f));
    bodyNode->setPhysicsBody(body);
    CollisionMaskManager::getInstance()->setPhyObjectMask(body, e_enemyMask);
    m_pPhysicsBody = body;
    m_bodySize = bodySize;
    // The look has to be loaded by now; the images found are hidden straight away and shown again
    // by subHP.
    if (m_pLookNode) searchHightImageAdd(m_pLookNode);
    hideHightImage();
  }
  m_heroPos = heroPos;
  m_pBodyNode = bodyNode;
  if (m_pLookNode)
    EffectsManager::getInstance()->creatEffectsAction(e_enemyAppear, m_pLookNode->getPosition(), 0, 1.0f, "");
  return true;
}

std::vector<eng::Vec2> EnemyBase::getEnemyPosition() const {
  if (!m_pLookNode) return {};
  const eng::Vec2 p = m_pLookNode->getPosition();
  // Aims at mid-height, since the look's position is at the lower edge of the body.
  return {eng::Vec2(p.x, p.y + m_bodySize.height * 0.5f)};
}

// getEnemyPhysicsBodys gathers its result through this virtual method, so overriding this one is
// enough to change both.
void EnemyBase::collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const {
  if (m_pPhysicsBody) out.push_back(m_pPhysicsBody);
}

std::vector<eng::PhysicsBody*> EnemyBase::getEnemyPhysicsBodys() const {
  std::vector<eng::PhysicsBody*> bodies;
  collectEnemyPhysicsBodys(bodies);
  return bodies;
}

void EnemyBase::dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody*) {
  addSwordProvertyAni(kind, m_pLookNode);
}

// ---------------------------------------------------------------- bars and shadow

void EnemyBase::addProgressBar(eng::Node* node, int hpType) {
  if (!node) return;
  // The bar takes m_iMaxHP as it is now, so the maximum must be set before this call.
  m_pHpBar = EnemyHpBar::create(m_iMaxHP, hpType, "");
  auto* holder = eng::Node::create();
  holder->addChild(m_pHpBar);
  // The height is divided by the node's scale because the position is in the node's own units: 64
  // at scale 0.7 gives about 91.4, plus 50.
  m_pHpBar->setPosition(0, m_bodySize.height / node->getScaleY() + 50);
  // Cancels the node's scale so the bar keeps its own size. The axes are handled apart because a
  // wide screen changes the X scale alone.
  m_pHpBar->setScale(1 / node->getScaleX(), 1 / node->getScaleY());
  node->addChild(holder, 100);
}

void EnemyBase::addActionBar(eng::Node* node, float yOffset, int hpType) {
  // The HP bar must come first, as it supplies the width and the position.
  if (!node || !m_pHpBar) return;
  m_pActionBar = ActionBar::create(m_pHpBar->getHpWidth(), hpType);
  auto* holder = eng::Node::create();
  holder->addChild(m_pActionBar);
  m_pActionBar->setPosition(m_pHpBar->getPosition() + eng::Vec2(0, yOffset - 5));
  m_pActionBar->setScale(1 / node->getScaleX());
  node->addChild(holder, 101);
}

void EnemyBase::initShadow(eng::Node* node, float widthScale, const eng::Vec2& offset) {
  if (!m_pLookNode || !node) return;
  m_pShadow = eng::Sprite::create("CustomResource/Enemy/shadow.png");
  m_pShadow->setPosition(offset);
  m_pShadow->setScale(m_pShadow->getScaleX() * widthScale, m_pShadow->getScaleY() * 0.7f);
  node->addChild(m_pShadow);
}

void EnemyBase::setShadowVisible(bool visible) {
  if (m_pShadow) m_pShadow->setVisible(visible);
}

// ---------------------------------------------------------------- rounds, blows, damage

void EnemyBase::action() {
  // A frozen enemy loses its round: doAction is skipped, not postponed.
  if (isFrozen()) return;
  doAction();
}

void EnemyBase::attackHeroSucceed(int attack, CollisionObjectKind kind) {
  eng::NotificationCenter::instance().postNotification(GameNotifications::attackHeroSuccess,
                                                       EnemyAttackMessage::create(attack, kind, this));
}

void EnemyBase::subHP(int damage) {
  // HP may drop below zero here. Starting the death is left to the caller, which checks m_iHP
  // afterwards.
  m_iHP -= damage;
  if (m_pHpBar) m_pHpBar->subValue(damage);
  showHightImage();
}

void EnemyBase::pauseCurrentAction() {
  if (m_pCurTimeline) m_pCurTimeline->pause();
}

void EnemyBase::resumeCurrentAction() {
  if (m_pCurTimeline) m_pCurTimeline->resume();
}

void EnemyBase::curEnemyDead() {
  m_bAlive = false;
  if (m_pLookNode)
    EffectsManager::getInstance()->creatEffectsAction(e_enemyDie, m_pLookNode->getPosition(), 0, 1.0f, "");
  // Stops what runs on the enemy node itself. Actions on the look node, such as the timeline or a
  // ride, are not touched by this.
  stopAllActions();
  unscheduleAllCallbacks();
  if (areaDef(GlobalOperationsManager::getInstance()->getLevelKind()).soulContainer && m_bDropSouls && m_pBodyNode)
    freeSouls(m_pBodyNode->getPosition());
  // The delayed provertyCallBack runs on the look and may still come, but it then finds an empty
  // queue and returns.
  clearProverty();
}

// ---------------------------------------------------------------- fire and ice

void EnemyBase::addSwordProvertyAni(SwordPropertyKind kind, eng::Node* node) {
  if (!node) return;
  const char* file = nullptr;
  int sound = 0;
  std::deque<ProvertyInfo>* queue = nullptr;
  if (kind == e_fireProperty) {
    file = kBurnFile;
    sound = 48;
    queue = &m_burnQueue;
  } else if (kind == e_iceProperty) {
    file = kFreezeFile;
    sound = 99;
    queue = &m_freezeQueue;
    // Done before the queue check below, so a second ice hit also pauses the timeline and plays
    // its sound although no new effect is made.
    pauseCurrentAction();
    m_freezeSound.Init(100, true);
    m_freezeSound.PlayAt(getWorldPosition().x);
  } else {
    return;
  }
  // An effect of the same kind still playing is neither renewed nor stacked.
  if (!queue->empty()) return;

  m_propertySound.Init(sound, true);
  eng::Node* effect = eng::StudioLoader::createNode(file);
  eng::Timeline* timeline = eng::StudioLoader::createTimeline(file);
  effect->runAction(timeline);
  timeline->play("appear", false);
  timeline->setFrameEventCallFunc([this](const std::string& name) { provertyAniFrameEvent(name); });

  auto* holder = eng::Node::create();
  holder->addChild(effect);
  node->addChild(holder, 101);
  effect->setPosition(0, getName() == "ghost" ? 25.f : 10.f);
  // Undoes the node's scale, so the effect has the same size on large and small enemies.
  effect->setScale(1 / node->getScaleX(), 1 / node->getScaleY());

  m_iPropertyFlags |= int(kind);
  // A filled queue blocks another effect of this kind until provertyCallBack or clearProverty
  // empties it.
  queue->push_back({holder, timeline});
  eng::logInfo("%s: %s", getName().empty() ? "enemy" : getName().c_str(), kind == e_fireProperty ? "burns" : "freezes");

  const eng::AnimationInfo appear = timeline->getAnimationInfo("appear");
  // Frames become seconds at 60 a second, plus a margin that puts the removal after the last
  // frame: 120 frames give 2.05 s.
  const float seconds = float(appear.endIndex - appear.startIndex) / 60.f + 0.05f;
  node->runAction(eng::Sequence::create(
      {eng::DelayTime::create(seconds), eng::CallFunc::create([this, kind] { provertyCallBack(kind); })}));
}

void EnemyBase::provertyAniFrameEvent(const std::string& eventName) {
  if (eventName == "burn") {
    // Goes through the virtual method, so the subclass's own rules apply to burning too: a monster
    // that ignores swords in its shell ignores this as well.
    dealCollisionWithWeapon(15, m_pPhysicsBody, 1.0f, e_objSword);
  } else if (eventName == "frezzeBegan") {
    dealCollisionWithWeapon(50, m_pPhysicsBody, 1.0f, e_objSword);
  } else if (eventName == "frezzEnd") {
    // The flag is cleared before the damage, so the hit is handled as one on a thawed enemy and
    // may play its hurt animation.
    m_iPropertyFlags &= ~kFrozen;
    dealCollisionWithWeapon(50, m_pPhysicsBody, 1.0f, e_objSword);
    // The ice breaking, even when a fire effect came after it and took the sound over.
    if (m_propertySound.GetIndex() != 99) m_propertySound.Init(99, true);
    m_propertySound.PlayAt(getWorldPosition().x);
  }
}

namespace {
void dropFront(std::deque<ProvertyInfo>& queue) {
  ProvertyInfo front = queue.front();
  // The entry leaves the queue before its node is removed, so nothing that follows can meet it
  // there again.
  queue.pop_front();
  if (front.timeline) {
    // The callback captures the enemy, so it is cut before the effect goes, in case the timeline
    // outlives its entry.
    front.timeline->clearFrameEventCallFunc();
    front.timeline->clearLastFrameCallFunc();
  }
  if (front.holder) front.holder->removeFromParent();
}
}  // namespace

void EnemyBase::provertyCallBack(SwordPropertyKind kind) {
  std::deque<ProvertyInfo>* queue =
      kind == e_fireProperty ? &m_burnQueue : kind == e_iceProperty ? &m_freezeQueue : nullptr;
  // Empty when the enemy died before the delay ran out.
  if (!queue || queue->empty()) return;
  dropFront(*queue);
  if (!queue->empty()) return;
  m_iPropertyFlags &= ~int(kind);
  // The timeline was paused when the ice struck, and this is where it goes on once the ice effect
  // is gone.
  if (kind == e_iceProperty) resumeCurrentAction();
}

void EnemyBase::clearProverty() {
  while (!m_burnQueue.empty()) dropFront(m_burnQueue);
  while (!m_freezeQueue.empty()) dropFront(m_freezeQueue);
}

// ---------------------------------------------------------------- hit flash

void EnemyBase::searchHightImageAdd(eng::Node* node) {
  if (!node) return;
  for (eng::Node* child : node->getChildren()) {
    // Descends into nodes with children and tests names on leaves alone, so a group named
    // "highLight" is not added itself.
    if (child->getChildrenCount() > 0) searchHightImageAdd(child);
    else if (child->getName().find("highLight") != std::string::npos) addHightImage(child);
  }
}

void EnemyBase::addHightImage(eng::Node* node) {
  // Made with the first image, so a null holder means there is nothing to flash. Its own node
  // keeps the timer apart from the enemy's other actions.
  if (!m_pHighLightHolder) {
    m_pHighLightHolder = eng::Node::create();
    addChild(m_pHighLightHolder);
  }
  m_vecHighLightImages.push_back(node);
}

void EnemyBase::showHightImage() {
  if (!m_pHighLightHolder) return;
  for (eng::Node* n : m_vecHighLightImages) n->setVisible(true);
  // Ends a timer still running from the last hit, so the shared action can be started again and
  // the flash lasts its full 0.01 s from this hit.
  m_pHighLightHolder->stopAllActions();
  // One timer per enemy, run again on every hit: a hit allocates nothing.
  if (!m_highLightTimer)
    m_highLightTimer = eng::Sequence::create(
        {eng::DelayTime::create(0.01f), eng::CallFunc::create([this] { hideHightImage(); })});
  m_pHighLightHolder->runAction(m_highLightTimer.get());
}

void EnemyBase::hideHightImage() {
  for (eng::Node* n : m_vecHighLightImages) n->setVisible(false);
}

void EnemyBase::hideDeadLook() {
  if (m_pLookNode) m_pLookNode->setVisible(false);
  // The body is switched off, not removed, so m_pPhysicsBody stays set for code that still asks
  // for it.
  if (m_pPhysicsBody) m_pPhysicsBody->setEnabled(false);
  if (m_pCurTimeline) {
    // Without this, a callback waiting for the last frame could put a dead enemy back into a
    // living state.
    m_pCurTimeline->clearFrameEventCallFunc();
    m_pCurTimeline->clearLastFrameCallFunc();
  }
}

void EnemyBase::stopWalking(int moveTag) {
  if (m_pLookNode) m_pLookNode->stopActionByTag(moveTag);
  unscheduleUpdate();
}

void EnemyBase::setEnemyInvalid() {
  if (m_pPhysicsBody) m_pPhysicsBody->setEnabled(false);
  stopAllActions();
  // The timeline and any ride run as actions on the look, so stopping the enemy node's actions
  // alone would leave them going.
  if (m_pLookNode) m_pLookNode->stopAllActions();
  if (m_pCurTimeline) {
    m_pCurTimeline->pause();
    m_pCurTimeline->clearFrameEventCallFunc();
    m_pCurTimeline->clearLastFrameCallFunc();
  }
  unscheduleAllCallbacks();
}

bool EnemyBase::loadLook(const char* file, float scale, const eng::Vec2& pos) {
  m_pLookNode = eng::StudioLoader::createNode(file);
  m_pCurTimeline = eng::StudioLoader::createTimeline(file);
  // On failure the look is not yet a child and m_bAlive has not been set, so the caller has to
  // give up on the enemy.
  if (!m_pLookNode || !m_pCurTimeline) return false;
  playLoop("stand");
  m_pLookNode->setScale(scale);
  // On this screen ratio the X scale alone is multiplied, so from here X and Y scales can differ.
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pLookNode->setScaleX(m_pLookNode->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  addChild(m_pLookNode);
  m_pLookNode->runAction(m_pCurTimeline.get());
  m_pLookNode->setPosition(pos);
  m_bAlive = true;
  return true;
}

void EnemyBase::playLoop(const std::string& animation) {
  if (!m_pCurTimeline) return;
  // A callback left over from playOnce would otherwise fire at the end of the loop.
  m_pCurTimeline->clearLastFrameCallFunc();
  m_pCurTimeline->play(animation, true);
}

void EnemyBase::playOnce(const std::string& animation, std::function<void()> then) {
  if (!m_pCurTimeline) return;
  // Replaces a callback still waiting, so an interrupted animation's follow-up does not run:
  // "hurt" played over "stand" ends in the new `then`. An empty `then` leaves the last frame
  // without a follow-up.
  m_pCurTimeline->setLastFrameCallFunc(std::move(then));
  m_pCurTimeline->play(animation, false);
}

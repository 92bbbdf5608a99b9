/*
 * Runs timed pickups that pop up, blink near the end of their life and shrink away. Both kinds
 * share initKind, which reads their differences from a table row. Being taken and running out of
 * time both lead to liftTimeOver, which the alive flag limits to one pass: it disables the body,
 * tells the listener, then shrinks and removes the prop.
 */
#include "mechanisms/PropsBase.h"

#include "app/GlobalOperationsManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "mechanisms/OrganParts.h"

namespace {

const PropsKindDef kKinds[2] = {
    {.kind = e_bleedingGrass, .file = "player/Prop/Restore/Restore.csb", .animation = "stand",
     .tag = e_bleedingGrassObject, .row = e_bleedingGrassMask, .takeSound = 107, .placeType = "recover",
     .timingKey = "RecoverTime"},
    {.kind = e_swordFu, .file = "player/Prop/SwordsRune/SwordsRune.csb", .animation = "",
     .tag = e_swordFuObject, .row = e_swordFuMask, .takeSound = 96, .placeType = "swords",
     .timingKey = "SwordsTime"},
};

}  // namespace

ASSET_CONTRACT(props) {
  c.file(kKinds[0].file).animation(kKinds[0].animation);
  c.file(kKinds[1].file);
}

// Row order matters: e_swordFu is row 1, and any other value falls back to row 0, so the index
// stays in range.
const PropsKindDef& propsKindDef(PropsKind kind) { return kKinds[kind == e_swordFu ? 1 : 0]; }
const PropsKindDef (&allPropsKinds())[2] { return kKinds; }

bool PropsBase::init(const eng::Vec2& position, float lifetime) {
  if (!Node::init()) return false;
  scheduleOnce([this](float dt) { liftTimeOver(dt); }, lifetime, "liftTimeOver");
  // A prop that lives no longer than kBlinkLead gets no blink, as the delay would be zero or less.
  if (lifetime - kBlinkLead > 0) scheduleOnce([this](float dt) { addBlinkAction(dt); }, lifetime - kBlinkLead, "blink");
  setPosition(position);
  runAction(eng::Sequence::create(eng::ScaleTo::create(0.3f, 1.6f), eng::ScaleTo::create(0.3f, 1.0f)));
  return true;
}

bool PropsBase::initKind(const PropsKindDef& def, const eng::Vec2& position, const eng::Size& size, float lifetime,
                         int index) {
  // Written as a negated test so that NaN is refused along with zero and negative sizes, before
  // any timer is set.
  if (!(size.width > 0) || !(size.height > 0)) return false;
  if (!PropsBase::init(position, lifetime)) return false;
  organ::look(this, def.file, eng::Vec2(), m_pLookNode, m_pLookTimeline);
  if (*def.animation) m_pLookTimeline->play(def.animation, true);
  else m_pLookTimeline->gotoFrameAndPlay(0, true);
  const float lookWidth = m_pLookNode->getBoundingBox().size.width;
  // `size` holds half extents, hence the doubling. A width of 20 with a look 80 wide gives 40 / 80
  // = 0.5, times kLookWidth. An empty bounding box is left unscaled to avoid dividing by zero.
  if (lookWidth > 0) m_pLookNode->setScale(2 * size.width / lookWidth * kLookWidth);
  // Has to follow setScale, which would overwrite the corrected x scale.
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pLookNode->setScaleX(m_pLookNode->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  m_pPhysicsBody = organ::staticBox(m_pLookNode.get(), eng::Size(2 * size.width, 2 * size.height), def.tag, def.row);
  m_iIndex = index;
  m_takeSound.Init(def.takeSound, false);
  return true;
}

void PropsBase::addBlinkAction(float) {
  unschedule("blink");
  if (!m_pLookNode) return;
  // Kept in a member so that liftTimeOver can stop this action alone.
  m_pBlinkAction = eng::Blink::create(5.0f, 20);
  m_pLookNode->runAction(m_pBlinkAction.get());
}

void PropsBase::liftTimeOver(float) {
  unschedule("blink");
  unschedule("liftTimeOver");
  // The second of two endings, such as a timeout after a pickup, stops here, so the listener hears
  // of the prop once.
  if (!m_bAlive) return;
  if (m_pLookNode) {
    if (m_pBlinkAction) m_pLookNode->stopAction(m_pBlinkAction.get());
    // A blink stopped halfway may leave the look hidden, and the shrinking would not be seen.
    m_pLookNode->setVisible(true);
  }
  m_pBlinkAction = nullptr;
  if (m_pPhysicsBody) m_pPhysicsBody->setEnabled(false);
  m_bAlive = false;
  if (m_pLookTimeline) m_pLookTimeline->pause();
  // Holds the prop through the rest of this call, even if the listener lets go of it in
  // curPropsDead.
  eng::RefPtr<PropsBase> keep(this);
  curPropsDead();
  // Ends a pop-up that is still scaling, which would fight the shrink. It must come before
  // runAction, or it would stop the shrink too.
  stopAllActions();
  runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 0.01f), eng::CallFunc::create([this] {
    if (m_pLookNode) m_pLookNode->setVisible(false);
    removeFromParentAndCleanup(true);
  })));
}

void PropsBase::curPropsDead() {
  if (m_pListener) m_pListener->curPropsDead(this, m_iIndex);
}

// World position of the look's anchor point, or (0, 0) without a look; the pickup sounds use its
// x.
eng::Vec2 PropsBase::getPropPosition() const {
  return m_pLookNode ? m_pLookNode->convertToWorldSpace(m_pLookNode->getAnchorPointInPoints()) : eng::Vec2();
}

BleedingGrass* BleedingGrass::create(const eng::Vec2& position, const eng::Size& size, float lifetime, int index) {
  return eng::createAndInit<BleedingGrass>(position, size, lifetime, index);
}

bool BleedingGrass::init(const eng::Vec2& position, const eng::Size& size, float lifetime, int index) {
  return initKind(propsKindDef(e_bleedingGrass), position, size, lifetime, index);
}

void BleedingGrass::dealCollisionHappen() {
  eng::logInfo("healing grass taken at (%.0f, %.0f)", getPositionX(), getPositionY());
  m_takeSound.PlayAt(getPropPosition().x);
  liftTimeOver(0);
}

SwordFu* SwordFu::create(const eng::Vec2& position, const eng::Size& size, float lifetime, int index) {
  return eng::createAndInit<SwordFu>(position, size, lifetime, index);
}

bool SwordFu::init(const eng::Vec2& position, const eng::Size& size, float lifetime, int index) {
  return initKind(propsKindDef(e_swordFu), position, size, lifetime, index);
}

void SwordFu::dealCollisionHappen() {
  eng::logInfo("sword rune taken at (%.0f, %.0f)", getPositionX(), getPositionY());
  m_takeSound.PlayAt(getPropPosition().x);
  // The argument is an unused time step; calling this directly ends the prop at once and cancels
  // both timers.
  liftTimeOver(0);
}

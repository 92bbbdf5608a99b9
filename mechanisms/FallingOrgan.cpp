/*
 * Runs a one-shot trap with two parts, a trigger and a hanging body. init picks the table row,
 * then builds both parts with the body weightless and touching nothing. dealKnockEvent releases
 * the body, firstHitOn filters the enemies it meets on the way, and fallingOrganDead ends the
 * fall. m_bFalling and m_bLanded go from false to true once and are not reset, which makes each
 * stage happen a single time.
 */
#include "mechanisms/FallingOrgan.h"

#include "common/CollisionMaskManager.h"
#include "common/GameKinds.h"
#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "mechanisms/OrganParts.h"

const FallingOrgan::TypeDef FallingOrgan::kTypes[4] = {
    {.type = "", .bodyFile = "Enemy/jiguan/IceFall/fallIceBody.csb",
     .triggerFile = "Enemy/jiguan/IceFall/fallIceTrigger.csb", .triggerSound = 6, .impactSound = 90},
    {.type = "fire", .bodyFile = "Enemy/jiguan/FireFall/fallFireBody.csb",
     .triggerFile = "Enemy/jiguan/FireFall/fallFireTrigger.csb", .triggerSound = 6, .impactSound = 91},
    {.type = "ice", .bodyFile = "Enemy/jiguan/fallIceBody.csb", .triggerFile = "Enemy/jiguan/fallIceTrigger.csb",
     .triggerSound = 6, .impactSound = 90},
    {.type = "tower", .bodyFile = "Enemy/jiguan/TowerFall/fallTowerBody.csb",
     .triggerFile = "Enemy/jiguan/TowerFall/fallTowerTrigger.csb", .triggerSound = 93, .impactSound = 92},
};

// Both files of a row need the same two animations: "stand" loops while the trap waits, and
// "dispose" plays when that part is used up.
ASSET_CONTRACT(falling_traps) {
  for (const FallingOrgan::TypeDef& t : FallingOrgan::kTypes) {
    c.file(t.bodyFile).animation("stand").animation("dispose");
    c.file(t.triggerFile).animation("stand").animation("dispose");
  }
}

// The match is exact, including case. The result points into the static table, so it can be kept
// for the life of the trap.
const FallingOrgan::TypeDef* FallingOrgan::findType(const std::string& type) {
  for (const TypeDef& t : kTypes)
    if (type == t.type) return &t;
  return nullptr;
}

FallingOrgan* FallingOrgan::create(const eng::Vec2& bodyCentre, const eng::Size& bodySize, const std::string& type,
                                   const eng::Vec2& triggerCentre, const eng::Size& triggerSize) {
  return eng::createAndInit<FallingOrgan>(bodyCentre, bodySize, type, triggerCentre, triggerSize);
}

// Must succeed before the looks are built, because init reads the file names through m_pType. The
// trigger sound is set up a second time only for a row whose number differs from 6, which is the
// "tower" row with 93.
bool FallingOrgan::setDiffType(const std::string& type) {
  m_triggerSound.Init(6, false);
  m_pType = findType(type);
  if (!m_pType) return false;
  if (m_pType->triggerSound != 6) m_triggerSound.Init(m_pType->triggerSound, false);
  m_impactSound.Init(m_pType->impactSound, false);
  return true;
}

bool FallingOrgan::init(const eng::Vec2& bodyCentre, const eng::Size& bodySize, const std::string& type,
                        const eng::Vec2& triggerCentre, const eng::Size& triggerSize) {
  if (!Node::init()) return false;
  if (!setDiffType(type)) {
    eng::logWarn("map group \"fallOrgan\": type \"%s\" is none of \"\", \"fire\", \"ice\", \"tower\"; no trap",
                 type.c_str());
    return false;
  }
  // The body box below is 4 narrower than the map object, so a width of 4 or less would leave no
  // box. Written as a negated comparison, the test also turns away NaN.
  if (!(bodySize.width > 4) || !(bodySize.height > 0)) return false;

  organ::look(this, m_pType->triggerFile, triggerCentre, m_pTriggerNode, m_pTriggerTimeline);
  m_pTriggerTimeline->play("stand", true);
  m_pTriggerBody = organ::staticBox(m_pTriggerNode.get(), triggerSize, e_fallingTriggerObject, e_organTriggerMask);

  organ::look(this, m_pType->bodyFile, bodyCentre, m_pFallingNode, m_pFallingTimeline);
  m_pFallingTimeline->play("stand", true);
  // The hanging body starts with the no-interaction mask; the real mask is set at the strike. A 32
  // wide object gets a 28 wide box.
  m_pFallingBody = organ::box(m_pFallingNode.get(), eng::Size(bodySize.width - 4, bodySize.height),
                              e_fallingOrganObject, e_noInteractionMask, true, organ::kDeadMaterial);
  // Without gravity the body hangs in place until dealKnockEvent pushes it.
  m_pFallingBody->setGravityEnable(false);
  m_pFallingBody->setRotationEnable(false);
  return true;
}

void FallingOrgan::dealKnockEvent(eng::PhysicsBody* body) {
  if (!body || body != m_pTriggerBody.get() || m_bFalling) return;
  m_bFalling = true;
  m_triggerSound.PlayAt(m_pTriggerNode->getWorldPosition().x);
  organ::playOnly(m_pTriggerTimeline.get(), "dispose", false);
  m_pTriggerTimeline->setLastFrameCallFunc([this] { triggerCallBack(); });
  m_pTriggerBody->setEnabled(false);
  // Gravity stays off, so this downward force is what sets the body moving.
  m_pFallingBody->applyForce(eng::Vec2(0, -kFallForce));
  CollisionMaskManager::getInstance()->setPhyObjectMask(m_pFallingBody.get(), e_fallingOrganMask);
  eng::logInfo("falling trap \"%s\" at (%.0f, %.0f) falls", m_pType->type, m_pFallingNode->getPositionX(),
               m_pFallingNode->getPositionY());
}

// Runs at the last frame of the trigger's "dispose". m_pTriggerNode still holds a reference after
// the node leaves the tree.
void FallingOrgan::triggerCallBack() {
  m_pTriggerTimeline->clearLastFrameCallFunc();
  if (m_pTriggerNode->getParent()) m_pTriggerNode->removeFromParentAndCleanup(true);
}

// The order of the tests matters: an enemy is recorded only while the body is falling. The first
// touch of an enemy gives true, a second touch of the same one gives false.
bool FallingOrgan::firstHitOn(const eng::PhysicsBody* enemyBody) {
  return m_bFalling && !m_bLanded && m_hitBodies.insert(enemyBody).second;
}

// Touching two obstacles can report two landings; the flag lets the first one through, so the
// sound and "dispose" start once.
void FallingOrgan::fallingOrganDead() {
  if (m_bLanded) return;
  m_bLanded = true;
  m_impactSound.PlayAt(m_pFallingNode->getWorldPosition().x);
  m_pFallingBody->setEnabled(false);
  organ::playOnly(m_pFallingTimeline.get(), "dispose", false);
  m_pFallingTimeline->setLastFrameCallFunc([this] { fallCallBack(); });
  eng::logInfo("falling trap \"%s\" landed at (%.0f, %.0f)", m_pType->type, m_pFallingNode->getPositionX(),
               m_pFallingNode->getPositionY());
}

void FallingOrgan::fallCallBack() {
  m_pFallingTimeline->clearLastFrameCallFunc();
  m_pFallingNode->setVisible(false);
  if (m_pFallingNode->getParent()) m_pFallingNode->removeFromParentAndCleanup(true);
}

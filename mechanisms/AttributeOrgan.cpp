/*
 * Builds an ice or fire object with a trigger body and lets it burst once. A contact event bursts
 * it either at once or after a blink, and both ways end in organDead, which switches off the body,
 * adds the burst effects and removes the picture. m_bAlive stops a second trigger and m_bBurst a
 * second burst.
 */
#include "mechanisms/AttributeOrgan.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/studio/AssetContract.h"
#include "mechanisms/OrganParts.h"
#include "mechanisms/PropertyBoom.h"

// Ice has to stay first and fire second, because init picks the row by that order.
const AttributeOrgan::KindDef AttributeOrgan::kKinds[2] = {
    {.kind = e_iceAttribute, .file = "Enemy/jiguan/Attributes/iceAttribute.csb", .scale = 0.9f,
     .tag = e_iceAttributeOrganObject},
    {.kind = e_fireAttribute, .file = "Enemy/jiguan/Attributes/fireAttribute.csb", .scale = 0.8f,
     .tag = e_fireAttributeOrganObject},
};

ASSET_CONTRACT(attribute_organs) {
  for (const AttributeOrgan::KindDef& k : AttributeOrgan::kKinds) c.file(k.file).animation("stand");
}

AttributeOrgan* AttributeOrgan::create(const eng::Vec2& centre, const eng::Size& size, AttributeOrganKind kind) {
  return eng::createAndInit<AttributeOrgan>(centre, size, kind);
}

bool AttributeOrgan::init(const eng::Vec2& centre, const eng::Size& size, AttributeOrganKind kind) {
  if (!Node::init()) return false;
  if (kind != e_iceAttribute && kind != e_fireAttribute) return false;
  const KindDef& def = kKinds[kind == e_fireAttribute ? 1 : 0];
  m_eKind = kind;
  organ::look(this, def.file, centre, m_pNode, m_pTimeline);
  m_pTimeline->play("stand", true);
  m_pNode->setScale(def.scale);
  m_pPhysicsBody = organ::staticBox(m_pNode.get(), size, def.tag, e_organTriggerMask);
  return true;
}

void AttributeOrgan::dealAttributeOrganCollisionEvent(eng::PhysicsBody* body) {
  if (!body || body != m_pPhysicsBody.get() || !m_bAlive) return;
  if (m_pBlinkAction && m_pNode) m_pNode->stopAction(m_pBlinkAction.get());
  organDead();
}

void AttributeOrgan::dealOrgansInterCollisionEvent(eng::PhysicsBody* body) {
  if (!body || body != m_pPhysicsBody.get() || !m_bAlive || !m_pNode) return;
  // Cleared before the blink starts, so further contacts during it neither restart it nor burst
  // the object early.
  m_bAlive = false;
  m_pNode->stopAllActions();
  m_pBlinkAction = eng::Sequence::create(eng::Blink::create(kBlinkTime, kBlinks),
                                         eng::CallFunc::create([this] { organDead(); }));
  m_pNode->runAction(m_pBlinkAction.get());
}

void AttributeOrgan::organDead() {
  if (m_bBurst || !m_pNode) return;
  m_bAlive = false;
  m_bBurst = true;
  m_pPhysicsBody->setEnabled(false);
  // Read now, because the node is gone by the end of this method. The effects are added to this
  // object, not to m_pNode, so they outlast the picture.
  const eng::Vec2 p = m_pNode->getPosition();
  if (m_eKind == e_iceAttribute) {
    addChild(PropertyBoomIce::create(p, true, 1));
    addChild(PropertyBoomIce::create(p, false, 0));
  } else {
    addChild(PropertyBoomFire::create(p, eng::Vec2(0, 50)));
  }
  eng::logInfo("%s object at (%.0f, %.0f) bursts", m_eKind == e_iceAttribute ? "ice" : "fire", p.x, p.y);
  // Holds the node until this method returns, after both its parent and m_pNode have let go; the
  // call may come from an action running on that very node.
  eng::RefPtr<eng::Node> keep(m_pNode);
  m_pNode->removeFromParentAndCleanup(true);
  m_pNode = nullptr;
}

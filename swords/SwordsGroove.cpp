/*
 * Shows the stored lights as small swords on a six-slot wheel. Notifications arrive while the
 * wheel is on the scene: an added light fills the next slot counted from the front, a removed one
 * fades the front sword and turns the wheel a step. The front slot is not stored but worked out
 * from the wheel timeline's current frame, so playing a move is what changes it. Each slot's sword
 * runs its own chain of appear, stand and dispose, linked by last-frame callbacks.
 */
#include "swords/SwordsGroove.h"

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "engine/core/StringObject.h"
#include "engine/director/NotificationCenter.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"

namespace {

// These names are prefixes of the animation names, so they must match the strings that appear()
// puts in m_kindName.
const char* const kKindNames[] = {"Normal", "Fire", "Ice"};

// "move6To1", then "move1To2" ... "move5To6", in timeline order.
std::string moveName(int from) { return "move" + std::to_string(from) + "To" + std::to_string(from % 6 + 1); }

}  // namespace

ASSET_CONTRACT(sword_groove) {
  auto& wheel = c.file(SwordsGroove::kFile);
  // The last step wraps: moveName(6) is "move6To1", since 6 % 6 + 1 is 1.
  for (int i = 1; i <= SwordsGroove::s_iTotalGrooves; ++i) {
    wheel.node("body/groove" + std::to_string(i));
    wheel.animation(moveName(i));
  }
  auto& sword = c.file(SwordKindNode::kFile).node("plist/Particle_1", eng::NodeKind::PARTICLE).node("Bone_1");
  for (const char* k : kKindNames)
    sword.animation(std::string(k) + "Appear").animation(std::string(k) + "Stand").animation(std::string(k) + "Dispose");
}

// ---------------------------------------------------------------- one slot

bool SwordKindNode::init() {
  if (!Node::init()) return false;
  m_pSwordNode = eng::StudioLoader::createNode(kFile);
  m_pSwordTimeline = eng::StudioLoader::createTimeline(kFile);
  m_pSwordNode->runAction(m_pSwordTimeline.get());
  m_pParticle = dynamic_cast<eng::ParticleSystem*>(m_pSwordNode->getChildByPath("plist/Particle_1"));
  addChild(m_pSwordNode.get());
  return true;
}

void SwordKindNode::appear(SwordPropertyKind kind) {
  eng::Color4F colour(0.8f, 1.0f, 1.0f, 0);
  // Any kind other than fire or ice keeps this name and the pale colour.
  m_kindName = "Normal";
  if (kind == e_fireProperty) {
    m_kindName = "Fire";
    colour = eng::Color4F(1.0f, 0.5f, 0.2f, 0);
  } else if (kind == e_iceProperty) {
    m_kindName = "Ice";
    colour = eng::Color4F(0.1f, 0.5f, 1.0f, 0);
  }
  // The slot may be lit again while its old sword is still fading. Clearing the flag lets the new
  // sword be disposed later, and the callback set below takes the place of the one that would hide
  // the node.
  m_bDisposing = false;
  setVisible(true);
  if (m_pParticle) {
    m_pParticle->setStartColor(colour);
    m_pParticle->resetSystem();
  }
  m_pSwordTimeline->play(m_kindName + "Appear", false);
  m_pSwordTimeline->setLastFrameCallFunc([this] { stand(); });
}

void SwordKindNode::stand() {
  // Stand loops, so the callback must go or it could fire again at the end of a round.
  m_pSwordTimeline->clearLastFrameCallFunc();
  m_pSwordTimeline->play(m_kindName + "Stand", true);
}

void SwordKindNode::dispose() {
  // A second call during the fade would start the animation over.
  if (m_bDisposing) return;
  m_bDisposing = true;
  if (m_pParticle) m_pParticle->stopSystem();
  m_pSwordTimeline->play(m_kindName + "Dispose", false);
  m_pSwordTimeline->setLastFrameCallFunc([this] { removeToGroove(); });
}

void SwordKindNode::removeToGroove() {
  // clearAllGrooves() also calls this directly, in the middle of any animation; a callback left
  // behind could still start stand() on a hidden sword.
  m_pSwordTimeline->clearLastFrameCallFunc();
  setVisible(false);
  m_bDisposing = false;
}

void SwordKindNode::setTopDraw(bool top) {
  // The order is given to the bone's direct children and the particles, not to the slot node
  // itself.
  const float z = top ? 100 : 0;
  if (eng::Node* bone = m_pSwordNode->getChildByName("Bone_1"))
    for (eng::Node* child : bone->getChildren()) child->setGlobalZOrder(z);
  if (m_pParticle) m_pParticle->setGlobalZOrder(z);
}

// ---------------------------------------------------------------- the wheel

bool SwordsGroove::init() {
  if (!Node::init()) return false;
  m_pGrooveNode = eng::StudioLoader::createNode(kFile);
  m_pGrooveTimeline = eng::StudioLoader::createTimeline(kFile);
  m_pGrooveNode->runAction(m_pGrooveTimeline.get());
  for (int i = 1; i <= s_iTotalGrooves; ++i) {
    SwordKindNode* n = SwordKindNode::create();
    n->setScale(0.6f, 0.7f);
    if (eng::Node* slot = m_pGrooveNode->getChildByPath("body/groove" + std::to_string(i))) slot->addChild(n);
    else m_pGrooveNode->addChild(n);  // a wheel without its slot still counts the light
    // Plain pointers: the parent node keeps each sword alive. Slot n sits at index n - 1.
    m_kindNodes.push_back(n);
  }
  // Seven bounds for six moves: the start of move6To1, then the end of each move in timeline
  // order. Entry k therefore ends the move that brings slot k to the front.
  m_moveFrames.push_back(m_pGrooveTimeline->getAnimationInfo(moveName(6)).startIndex);
  for (int from : {6, 1, 2, 3, 4, 5}) m_moveFrames.push_back(m_pGrooveTimeline->getAnimationInfo(moveName(from)).endIndex);
  addChild(m_pGrooveNode.get(), 1);
  clearAllGrooves();
  // Played last, so that the empty wheel comes to rest with slot 1 at the front.
  m_pGrooveTimeline->play(moveName(6), false);
  return true;
}

void SwordsGroove::onEnter() {
  Node::onEnter();
  auto& nc = eng::NotificationCenter::instance();
  nc.addObserver(this, GameNotifications::addLight, [this](eng::Ref* p) { onAddLight(p); });
  nc.addObserver(this, GameNotifications::removeLight, [this](eng::Ref* p) { onRemoveLight(p); });
  nc.addObserver(this, GameNotifications::clearLight, [this](eng::Ref* p) { onClearLights(p); });
  nc.addObserver(this, GameNotifications::closeAdd, [this](eng::Ref* p) { closeAddLight(p); });
}

void SwordsGroove::onExit() {
  // The observers capture this, so they must be gone once the node leaves the scene; onEnter()
  // adds them again.
  eng::NotificationCenter::instance().removeAllObservers(this);
  Node::onExit();
}

int SwordsGroove::getGrooveFrontIndex() const {
  const int f = m_pGrooveTimeline->getCurrentFrame();
  // The lower bound is excluded, the upper included. If the bounds began 0, 10, 20, frame 10 would
  // give slot 1, frame 11 slot 2, and frame 0 none.
  for (int k = 1; k < int(m_moveFrames.size()); ++k)
    if (m_moveFrames[k - 1] < f && f <= m_moveFrames[k]) return k;
  return -1;
}

void SwordsGroove::addLightToGroove(SwordPropertyKind kind) {
  ++m_iLightCount;
  const int front = getGrooveFrontIndex();
  // Lights fill the slots onward from the front: with slot 5 in front, the third light gets 5 + 3
  // - 1 = 7, which wraps to slot 1.
  int slot = front + m_iLightCount - 1;
  if (slot > s_iTotalGrooves) slot -= s_iTotalGrooves;
  if (slot < 1 || slot > s_iTotalGrooves) return;
  SwordKindNode* n = m_kindNodes[slot - 1];
  n->appear(kind);
  n->setTopDraw(slot == front);
}

void SwordsGroove::removeLightToGroove() {
  // With no light left the wheel must not turn.
  if (m_iLightCount == 0) return;
  --m_iLightCount;
  const int front = getGrooveFrontIndex();
  if (front < 0) return;
  // Comes before grooveMove(), because playing the next move changes which slot counts as the
  // front.
  m_kindNodes[front - 1]->dispose();
  grooveMove();
}

void SwordsGroove::grooveMove() {
  const int front = getGrooveFrontIndex();
  if (front < 0) return;
  m_pGrooveTimeline->play(moveName(front), false);
  // The index is that of the next slot: front 1 gives index 1, slot 2, and front 6 gives index 0,
  // slot 1. The old front keeps its draw order until addLightToGroove() lights it again.
  m_kindNodes[front % s_iTotalGrooves]->setTopDraw(true);
}

void SwordsGroove::clearAllGrooves() {
  m_iLightCount = 0;
  for (SwordKindNode* n : m_kindNodes) n->removeToGroove();
}

void SwordsGroove::onAddLight(eng::Ref* payload) {
  if (m_bCloseAdd) return;
  auto* message = dynamic_cast<GrooveLightMessage*>(payload);
  // A payload of another type, or none, counts as a plain light.
  addLightToGroove(message ? message->getLightsKind() : e_normalProperty);
}

void SwordsGroove::onRemoveLight(eng::Ref*) { removeLightToGroove(); }

void SwordsGroove::onClearLights(eng::Ref*) { clearAllGrooves(); }

void SwordsGroove::closeAddLight(eng::Ref* payload) {
  auto* text = dynamic_cast<eng::StringObject*>(payload);
  // Any other text, or no text at all, opens the wheel again; the lights cleared at closing do not
  // come back.
  if (text && text->getString() == "true") {
    m_bCloseAdd = true;
    clearAllGrooves();
  } else {
    m_bCloseAdd = false;
  }
}

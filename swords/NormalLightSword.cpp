/*
 * Builds a light sword on the bodies that SwordBase makes and keeps a ribbon trailing from its
 * grip. init() takes the picture, lets SwordBase make the bodies, and calls makeTail() last
 * because the ribbon is placed from the picture and the tip. Each update() runs the steering and
 * then moves the ribbon. playDivideAni() shows the flash once and hands back to stand(), which
 * hides it again.
 */
#include "swords/NormalLightSword.h"

#include "engine/graphics/MotionStreak.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/SwordConfig.h"
#include "swords/SwordPictures.h"

NormalLightSword* NormalLightSword::create(const eng::Vec2& pos, int driveDelay, float rotation, float discRadius) {
  return eng::createAndInit<NormalLightSword>(pos, driveDelay, rotation, discRadius);
}

// A kept body is renewed without a check of its size, so this size has to stay equal to the one
// init() passes.
void NormalLightSword::makeKitParts(SwordPictures::Kit& kit) {
  SwordBase::makeKitParts(kit, {config_normalSwords_width, config_normalSwords_height}, true);
}

bool NormalLightSword::init(const eng::Vec2& pos, int driveDelay, float rotation, float discRadius) {
  // SwordBase::init() fails when m_pSprite is null, so the picture has to be taken before it.
  takePicture(kPicture);
  m_pSprite->setScale(0.42f);
  m_pSprite->runAction(m_pTimeline);
  m_pTimeline->play("stand", true);
  if (eng::Node* flash = m_pSprite->getChildByPath("body/divideAni")) flash->setVisible(false);

  if (!SwordBase::init({.pos = pos,
                        .size = {config_normalSwords_width, config_normalSwords_height},
                        .angularDamping = config_normalSwords_angularDamping,
                        .maxSpeed = config_normalSwords_maxSpeed,
                        .mass = config_normalSwords_mass,
                        .rotation = rotation,
                        .discRadius = discRadius}))
    return false;
  setInteractionBitmask(e_lightSwordMask, e_swordRearMask, e_noInteractionMask);
  // The delay counts only when steering starts: with 3, the force lands on the fourth update after
  // the first drive(). While drive() then comes every frame, each force lands on the next update.
  m_iDriveDelay = driveDelay;
  m_iATK = 50;
  m_iCost = 50;
  m_iLifeTime = 1;
  // The hit rings out after the sword is gone.
  m_soundEvent.Init(9, false);
  makeTail(0.3f);
  return true;
}

void NormalLightSword::makeTail(float fadeTime) {
  m_pTail = SwordPictures::takeTail(fadeTime, 2, kTailStroke, kTailColor, kTailTexture);
  m_pTail->setBlendFunc(eng::BlendFunc::ADDITIVE);
  // With width 80, rotation 0 and the grip at x = 0, the centre is at 20 and the tip at 40, so 2 *
  // 20 - 40 gives 0, the grip.
  m_pTail->setPosition(2 * getSpritePosition() - convertToNodeSpace(getPosition()));
  addChild(m_pTail);
}

// May run inside a contact callback or a frame event: giving the tail back only removes it.
NormalLightSword::~NormalLightSword() {
  if (m_pTail && m_pTail->getParent() == this) SwordPictures::giveTail(m_pTail);
}

void NormalLightSword::drive(const eng::Vec2& vec, float) { SwordBase::drive(vec, 10); }

void NormalLightSword::setSwordPropertyKind(SwordPropertyKind kind, float delay) {
  SwordBase::setSwordPropertyKind(kind, delay);
  // The tail changes colour at once, even when a delay of 0.1 s or more holds back the kind
  // itself.
  if (kind == e_fireProperty) setTailColor(eng::Color3B(255, 0, 0));
  else if (kind == e_iceProperty) setTailColor(eng::Color3B(65, 105, 225));
}

void NormalLightSword::playDivideAni() {
  if (!m_pTimeline) return;
  m_pTimeline->clearLastFrameCallFunc();
  if (eng::Node* flash = m_pSprite->getChildByPath("body/divideAni")) flash->setVisible(true);
  m_pTimeline->play("divideAni", false);
  m_pTimeline->setLastFrameCallFunc([this] { stand(); });
}

void NormalLightSword::stand() {
  if (!m_pTimeline) return;
  // "stand" loops, so a callback left over from "divideAni" could fire again at its last frame.
  m_pTimeline->clearLastFrameCallFunc();
  if (eng::Node* flash = m_pSprite->getChildByPath("body/divideAni")) flash->setVisible(false);
  m_pTimeline->play("stand", true);
}

void NormalLightSword::setTailStroke(float width) {
  if (m_pTail) m_pTail->setStroke(width);
}

void NormalLightSword::setTailColor(const eng::Color3B& color) {
  if (m_pTail) m_pTail->setColor(color);
}

// The new tail starts with kTailStroke and kTailColor, so another width or colour has to be set
// after this call.
void NormalLightSword::setDivideTail(bool divided) {
  SwordPictures::giveTail(m_pTail);
  m_pTail = nullptr;
  makeTail(divided ? 0.3f : 0.5f);
}

void NormalLightSword::update(float dt) {
  SwordBase::update(dt);
  // The grip: twice the blade centre minus the tip, in this node's space.
  if (m_pTail) m_pTail->setPosition(2 * getSpritePosition() - convertToNodeSpace(getPosition()));
}

/*
 * Builds the single heavy blade on top of SwordBase and adds its own body values, life, cracked
 * look and coloured tail. init borrows a picture and a tail from shared stores, update keeps the
 * tail in place after each steering step, and the destructor hands the tail back.
 */
#include "swords/HeavySword.h"

#include "engine/graphics/MotionStreak.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/SwordConfig.h"

NormalHeavySword* NormalHeavySword::create(const eng::Vec2& pos, float rotation) {
  return eng::createAndInit<NormalHeavySword>(pos, rotation);
}

bool NormalHeavySword::init(const eng::Vec2& pos, float rotation) {
  // Has to come first: the next lines already use the sprite and the timeline.
  takePicture(kPicture);
  m_pSprite->setScale(0.8f);
  m_pSprite->runAction(m_pTimeline);
  m_pTimeline->play("stand", true);

  if (!SwordBase::init({.pos = pos,
                        .size = {config_heavySwords_width, config_heavySwords_height},
                        .angularDamping = config_heavySwords_angularDamping,
                        .maxSpeed = config_heavySwords_maxSpeed,
                        .mass = config_heavySwords_mass,
                        .rotation = rotation}))
    return false;
  setInteractionBitmask(e_swordMask, e_swordRearMask, e_noInteractionMask);
  m_iATK = 200;
  m_iCost = 100;
  m_iLifeTime = s_iTotalLiftTime;
  // The hit rings out after the sword is gone.
  m_soundEvent.Init(6, false);
  setName(kName);

  m_pTail = SwordPictures::takeTail(0.4f, 2, kTailStroke, kTailColor, kTailTexture);
  m_pTail->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
  // Mirrors the converted grip point across the sprite position: a sprite at (100, 50) and a point
  // at (60, 50) give (140, 50). update repeats this each frame.
  m_pTail->setPosition(2 * getSpritePosition() - convertToNodeSpace(getPosition()));
  addChild(m_pTail);
  return true;
}

// May run inside a contact callback or a frame event: giving the tail back only removes it.
NormalHeavySword::~NormalHeavySword() {
  // A tail that is no longer this sword's child is not handed back.
  if (m_pTail && m_pTail->getParent() == this) SwordPictures::giveTail(m_pTail);
}

void NormalHeavySword::drive(const eng::Vec2& vec, float) { SwordBase::drive(vec, 100); }

void NormalHeavySword::setLifeTime(int life) {
  SwordBase::setLifeTime(life);
  // The test is for exactly 1, not for low values: a wall hit that takes 80 from 5 jumps to -75
  // and skips the cracked picture.
  if (life == 1 && m_pTimeline) m_pTimeline->play("standBreak", true);
}

void NormalHeavySword::setSwordPropertyKind(SwordPropertyKind kind, float delay) {
  SwordBase::setSwordPropertyKind(kind, delay);
  if (!m_pTail) return;
  // The tail changes at once, since delay goes only to the base. Other kinds leave the present
  // colour alone, even one set by an earlier enchantment.
  if (kind == e_fireProperty) m_pTail->setColor(eng::Color3B(255, 0, 0));
  else if (kind == e_iceProperty) m_pTail->setColor(eng::Color3B(65, 105, 225));
}

void NormalHeavySword::update(float dt) {
  SwordBase::update(dt);
  if (m_pTail) m_pTail->setPosition(2 * getSpritePosition() - convertToNodeSpace(getPosition()));
}

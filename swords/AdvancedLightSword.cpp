#include "swords/AdvancedLightSword.h"

#include "engine/graphics/MotionStreak.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/SwordConfig.h"

AdvancedLightSword* AdvancedLightSword::create(const eng::Vec2& pos, float rotation, bool isLeader) {
  return eng::createAndInit<AdvancedLightSword>(pos, rotation, isLeader);
}

bool AdvancedLightSword::init(const eng::Vec2& pos, float rotation, bool isLeader) {
  takePicture(kPicture);
  m_pSprite->setScale(0.5f);
  m_pSprite->runAction(m_pTimeline);
  m_pTimeline->play("stand", true);
  // A kept picture shows these again when it goes back to the pool.
  auto hide = [this](const char* path) {
    if (eng::Node* n = m_pSprite->getChildByPath(path); n && n->isVisible()) {
      n->setVisible(false);
      m_kit.hidden.push_back(n);
    }
  };
  if (isLeader) {
    hide("body/shotSword");
  } else {
    hide("body/lightSword");
    hide("body/shotAni");
  }

  if (!SwordBase::init({.pos = pos,
                        .size = {config_normalSwords_width, config_normalSwords_height},
                        .angularDamping = config_lightSwords_angularDamping,
                        .maxSpeed = config_lightSwords_maxSpeed,
                        .mass = config_normalSwords_mass,
                        .rotation = rotation}))
    return false;
  m_fSpeedLimit = config_lightSwords_maxSpeed;
  setInteractionBitmask(e_swordMask, e_swordRearMask, e_noInteractionMask);
  m_iATK = 75;
  m_iCost = 50;
  m_iLifeTime = 1;
  // The hit rings out after the sword is gone.
  m_soundEvent.Init(9, false);
  setName(kName);

  m_pTail = SwordPictures::takeTail(0.2f, 2, kTailStroke, kTailColor, kTailTexture);
  m_pTail->setBlendFunc(eng::BlendFunc::ADDITIVE);
  m_pTail->setPosition(2 * getSpritePosition() - convertToNodeSpace(getPosition()));
  addChild(m_pTail);
  return true;
}

// May run inside a contact callback or a frame event: giving the tail back only removes it.
AdvancedLightSword::~AdvancedLightSword() {
  if (m_pTail && m_pTail->getParent() == this) SwordPictures::giveTail(m_pTail);
}

void AdvancedLightSword::drive(const eng::Vec2& vec, float) { SwordBase::drive(vec, 10); }

void AdvancedLightSword::setSwordPropertyKind(SwordPropertyKind kind, float delay) {
  SwordBase::setSwordPropertyKind(kind, delay);
  if (!m_pTail) return;
  if (kind == e_fireProperty) m_pTail->setColor(eng::Color3B(255, 0, 0));
  else if (kind == e_iceProperty) m_pTail->setColor(eng::Color3B(65, 105, 225));
}

void AdvancedLightSword::setSwordSpeedLimit(float limit) {
  m_fSpeedLimit = limit;
  if (m_pSwordBody) m_pSwordBody->setVelocityLimit(limit);
  // The tip pulls the blade: an uncapped tip would drag it past the limit.
  if (m_pForcePointBody) m_pForcePointBody->setVelocityLimit(limit);
}

void AdvancedLightSword::stopCurSword(bool drift) {
  if (!m_pForcePointBody || !m_pSwordBody) return;
  eng::Vec2 v;
  if (drift) {
    v = m_pForcePointBody->getVelocity();
    const float len = v.length();
    v = v * (50 / (len > 0 ? len : 1));  // at rest it stays at rest
  }
  m_iDriveCountdown = -1;  // a pending steering force is dropped too
  for (eng::PhysicsBody* b : {m_pForcePointBody, m_pSwordBody, m_pRearBody}) {
    if (!b) continue;
    b->resetForces();
    b->setVelocity(v);
    b->setGravityEnable(false);
  }
}

void AdvancedLightSword::playShotAni() {
  if (m_pTimeline) m_pTimeline->play("shot", false);
}

void AdvancedLightSword::update(float dt) {
  SwordBase::update(dt);
  if (m_pTail) m_pTail->setPosition(2 * getSpritePosition() - convertToNodeSpace(getPosition()));
}

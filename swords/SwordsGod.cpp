/*
 * Flies one large sword as two separate bodies: a small circle that carries the motion at a fixed
 * speed, and a blade box that update() sets on the flight point together with the picture.
 * rebound() restores the speed after a bounce. The sword's end hangs on a single scheduler key,
 * set by changeThroughWallsMask() or throughWallStart() and acted on by throughWallEnd(). The
 * picture is borrowed from the SwordPictures pool and handed back by the destructor.
 */
#include "swords/SwordsGod.h"

#include <cmath>

#include "common/CollisionMaskManager.h"
#include "engine/actions/Action.h"
#include "engine/graphics/Sprite.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/StudioLoader.h"
#include "swords/SwordParticles.h"

SwordsGod* SwordsGod::create(const eng::Vec2& pos, const eng::Vec2& direction, int reboundCount) {
  return eng::createAndInit<SwordsGod>(pos, direction, reboundCount);
}

bool SwordsGod::init(const eng::Vec2& pos, const eng::Vec2& direction, int reboundCount) {
  if (!Node::init()) return false;
  m_iReboundCount = reboundCount;
  // Set before initPoint(), which scales the launch direction by it. The masks further down wait
  // until both init calls have made the bodies.
  m_iSpeed = kSpeed;
  initPoint(pos, direction);
  initSprite(pos, direction, 0.5f);
  m_iATK = 10;
  m_iCost = 50;
  m_iLifeTime = 2;
  setInteractionBitmask(e_godSwordMask, e_unchangedMask, e_godSwordPointMask);
  setName(kName);
  m_soundEvent.Init(9, false);
  return true;
}

// May run inside a contact callback or a frame event: giving the picture back only removes it.
SwordsGod::~SwordsGod() {
  // Asks the kit rather than m_pGodNode, which setSwordInvild() has already nulled on a sword that
  // ended normally.
  if (m_godKit.picture && m_godKit.picture->getParent() == this) SwordPictures::give(kPicture, m_godKit, nullptr);
}

void SwordsGod::initPoint(const eng::Vec2& pos, const eng::Vec2& direction) {
  m_pForcePointBody = eng::PhysicsBody::createCircle(1, eng::PhysicsMaterial(0.1f, 1, 0));
  m_pForcePointBody->setTag(e_swordForcePoint);
  m_pForcePointBody->setGravityEnable(false);
  m_pForcePointBody->setLinearDamping(0);
  const float len = direction.length();
  // Any length of direction gives the same speed: (3, 4) has length 5, so it is multiplied by 300
  // and becomes (900, 1200). A zero direction flies to the right instead of dividing by zero.
  m_pForcePointBody->setVelocity(len > 0 ? direction * (m_iSpeed / len) : eng::Vec2(float(m_iSpeed), 0));
  m_pForcePointNode = eng::Node::create();
  m_pForcePointNode->setPosition(pos);
  m_pForcePointNode->setPhysicsBody(m_pForcePointBody);
  addChild(m_pForcePointNode);
}

void SwordsGod::initSprite(const eng::Vec2& pos, const eng::Vec2& direction, float scale) {
  m_godKit = SwordPictures::take(kPicture);
  m_pGodNode = m_godKit.picture.get();
  m_pGodNode->setScale(scale);
  m_pGodNode->setPosition(pos);
  m_pGodNode->setVisible(true);
  addChild(m_pGodNode, 100);
  m_pGodParticle = dynamic_cast<eng::ParticleSystem*>(m_pGodNode->getChildByPath("body/Particle_1"));
  setGlowTrailParticle(m_pGodParticle, true);
  setGlowTrailParticle(dynamic_cast<eng::ParticleSystem*>(m_pGodNode->getChildByPath("body/Particle_5")), false);
  m_pGodSword = m_pGodNode->getChildByPath("body/sword");

  // The box shrinks with the picture: at the scale 0.5 that init() passes it is 68 by 11.5.
  m_pSwordBody = eng::PhysicsBody::createBox(eng::Size(136 * scale, 23 * scale));
  m_pSwordBody->setTag(e_swordObject);
  m_pSwordBody->setGravityEnable(false);
  m_pSprite = eng::Sprite::create();
  m_pSprite->setPhysicsBody(m_pSwordBody);
  m_pSprite->setPosition(pos);
  addChild(m_pSprite);
  setSpriteRotation(direction);
}

void SwordsGod::setSpriteRotation(const eng::Vec2& direction) {
  // Rotation runs clockwise, hence the minus: a flight straight up, (0, 1), gives -90 degrees. The
  // picture's root is not turned, only its sword and first particle system.
  const float degrees = std::atan2(-direction.y, direction.x) * 57.29577951f;
  if (m_pSprite) m_pSprite->setRotation(degrees);
  if (m_pGodParticle) m_pGodParticle->setRotation(degrees);
  if (m_pGodSword) m_pGodSword->setRotation(degrees);
}

int SwordsGod::rebound() {
  if (!m_pForcePointBody) return --m_iReboundCount;
  eng::Vec2 v = m_pForcePointBody->getVelocity();
  // A stopped body has no direction to scale, so it gets a nearly level one to the right; the next
  // line brings it to m_iSpeed.
  if (v.length() == 0) v = eng::Vec2(1500, 50);
  v = v * (m_iSpeed / v.length());
  m_pForcePointBody->setVelocity(v);
  setSpriteRotation(v);
  return --m_iReboundCount;
}

void SwordsGod::changeThroughWallsMask() {
  if (!m_pSwordBody || !m_pForcePointBody) return;
  setInteractionBitmask(e_godSwordThroughWallsMask, e_unchangedMask, e_godSwordThroughWallsPointMask);
  scheduleOnce([this](float dt) { throughWallEnd(dt); }, kPassThroughTime, kThroughWallKey);
}

void SwordsGod::throughWallStart() {
  if (m_bThroughWall) return;
  m_bThroughWall = true;
  // Drops the longer wait that changeThroughWallsMask() may have left under this key, so the
  // shorter one decides the end.
  unschedule(kThroughWallKey);
  scheduleOnce([this](float dt) { throughWallEnd(dt); }, kGhostTime, kThroughWallKey);
}

void SwordsGod::throughWallEnd(float) {
  unschedule(kThroughWallKey);
  // Also set when the long wait ran out by itself, so that a later throughWallStart() does
  // nothing.
  m_bThroughWall = true;
  setSwordInvild();
}

void SwordsGod::setSwordInvild() {
  if (m_pGodNode) m_pGodNode->setVisible(false);
  // The kit still holds the hidden picture for the destructor; nulling these makes later update()
  // and setSpriteRotation() calls skip it.
  m_pGodNode = nullptr;
  m_pGodParticle = nullptr;
  m_pGodSword = nullptr;
  unscheduleUpdate();
  SwordBase::setSwordInvild();
}

void SwordsGod::update(float) {
  if (!m_pForcePointBody) return;
  // The sprite and the picture are children of this node, so the point is converted into its space
  // first.
  const eng::Vec2 tip = convertToNodeSpace(getPosition());
  if (m_pSprite) m_pSprite->setPosition(tip);
  if (m_pGodNode) m_pGodNode->setPosition(tip);
  setSpriteRotation(m_pForcePointBody->getVelocity());
}

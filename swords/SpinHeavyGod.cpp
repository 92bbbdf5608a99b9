/*
 * Runs a blade that has only a picture at first and gets its physics later. init() skips
 * SwordBase::init() and starts "appear"; the last frame of that animation calls appearCallBack(),
 * which makes a heavy tip body and a light blade body and joins them. Whether m_pForcePointBody
 * exists decides where getPosition() looks and whether update() steers. disAppear() only plays the
 * ending, and the owner has to disable and remove the sword afterwards.
 */
#include "swords/SpinHeavyGod.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/SwordConfig.h"
#include "swords/SwordParticles.h"

SpinHeavyGod* SpinHeavyGod::create(const eng::Vec2& pos) { return eng::createAndInit<SpinHeavyGod>(pos); }

bool SpinHeavyGod::init(const eng::Vec2& pos) {
  if (!Node::init()) return false;
  initSpriteImage(unshakenPoint(pos));
  m_iATK = 20;
  m_iCost = 50;
  m_iLifeTime = 2;
  // SwordBase::showPropertyPlist() compares this name and shows no enchantment glow for it, so it
  // has to be set before setSwordPropertyKind() is called.
  setName(kName);
  m_soundEvent.Init(6, false);
  return true;
}

void SpinHeavyGod::initSpriteImage(const eng::Vec2& pos) {
  m_pSprite = eng::StudioLoader::createNode(kPicture);
  m_pTimeline = eng::StudioLoader::createTimeline(kPicture);
  m_pSprite->runAction(m_pTimeline);
  // The blade's box is later multiplied by this scale, so changing it changes the reach of the
  // hits as well as the look.
  m_pSprite->setScale(1.2f);
  m_pSprite->setPosition(pos);
  addChild(m_pSprite, 10);
  m_pLightPlist = eng::StudioLoader::createNode(kLight);
  m_pLightPlist->setPosition(pos);
  addChild(m_pLightPlist, 11);
  m_pLightParticle = dynamic_cast<eng::ParticleSystem*>(m_pLightPlist->getChildByPath("light/Particle_3"));
  setGlowTrailParticle(m_pLightParticle, true);
  if (m_pLightParticle) m_pLightParticle->stopSystem();
  // A picture without "appear" whirls at once.
  if (!m_pTimeline->isAnimationInfoExists("appear")) {
    appearCallBack();
    return;
  }
  m_pTimeline->setLastFrameCallFunc([this] { appearCallBack(); });
  m_pTimeline->play("appear", false);
}

// A timeline's last-frame callback: makes bodies and a joint, destroys nothing.
void SpinHeavyGod::appearCallBack() {
  if (m_pTimeline) m_pTimeline->clearLastFrameCallFunc();
  // A sword that was disabled while still appearing must not get live bodies now.
  if (!m_bAlive) return;
  if (m_pLightParticle) m_pLightParticle->resetSystem();
  if (m_pTimeline) m_pTimeline->play("stand", true);
  initSpriteBodyAndSpin(m_pSprite->getPosition());
}

void SpinHeavyGod::initPoint(const eng::Vec2& pos) {
  m_pForcePointBody = eng::PhysicsBody::createCircle(20, eng::PhysicsMaterial(0.1f, 0, 0));
  // The tip outweighs the blade 1000 to 1, so the pull on the tip decides where the pair goes.
  m_pForcePointBody->setMass(1000);
  m_pForcePointBody->setGravityEnable(false);
  m_pForcePointBody->setAngularVelocityLimit(kSpin);
  m_pForcePointBody->setVelocityLimit(config_godHeavy_maxSpeed);
  m_pForcePointBody->setAngularDamping(0);
  m_pForcePointNode = eng::Node::create();
  m_pForcePointNode->setPosition(pos);
  m_pForcePointNode->setPhysicsBody(m_pForcePointBody);
  addChild(m_pForcePointNode);
}

void SpinHeavyGod::initSpriteBodyAndSpin(const eng::Vec2& pos) {
  // The blade body also marks the work as done: a second call makes no second pair of bodies.
  if (!m_pSprite || m_pSwordBody) return;
  initPoint(pos);
  // The box is the size node "collision" (50 x its scale) times the picture's scale.
  eng::Size box(50, 50);
  if (eng::Node* c = m_pSprite->getChildByName("collision")) box = eng::Size(c->getScaleX() * 50, c->getScaleY() * 50);
  else eng::logWarn("%s: no size node \"collision\"; the blade is 50 x 50", kPicture);
  // A "collision" node scaled 3 by 2 gives 150 x 100, and the picture's scale of 1.2 makes that
  // 180 x 120.
  box = eng::Size(box.width * m_pSprite->getScaleX(), box.height * m_pSprite->getScaleY());
  m_pSwordBody = eng::PhysicsBody::createBox(box);
  m_pSwordBody->setMass(1);
  m_pSwordBody->setGravityEnable(false);
  m_pSwordBody->setTag(e_swordObject);
  m_pSprite->setPhysicsBody(m_pSwordBody);
  // Bodies that are still null are skipped without a word, so both have to exist by now.
  setInteractionBitmask(e_godSwordMask, e_unchangedMask, e_godSwordPointMask);
  eng::Scene* scene = getScene();
  if (auto* world = scene ? dynamic_cast<eng::PhysicsWorld*>(scene->getExtension()) : nullptr)
    world->addJoint(eng::PhysicsJointFixed::construct(m_pSwordBody, m_pForcePointBody, m_pForcePointNode->getWorldPosition()));
  m_pSwordBody->setAngularVelocity(kSpin);
}

void SpinHeavyGod::disAppear() {
  if (m_pLightParticle) m_pLightParticle->stopSystem();
  if (m_pTimeline) {
    // If "appear" is still running, its callback must not fire at the end of "dispose" and make
    // bodies for a vanishing blade.
    m_pTimeline->clearLastFrameCallFunc();
    m_pTimeline->play("dispose", false);
  }
}

void SpinHeavyGod::drive(const eng::Vec2& vec, float) { SwordBase::drive(vec, config_godHeavy_driveForce); }

// The result is a reference to a member that the next call overwrites, so copy it to keep an older
// place.
const eng::Vec2& SpinHeavyGod::getPosition() const {
  if (m_pForcePointBody || !m_pSprite) return SwordBase::getPosition();
  m_picturePosition = m_pSprite->getPosition();
  return m_picturePosition;
}

void SpinHeavyGod::update(float dt) {
  // Until the tip exists, drive() only stores its force, each call replacing the last; the newest
  // one is applied once the bodies are there.
  if (m_pForcePointBody) SwordBase::update(dt);
  // The light is a sibling of the picture, not its child, so it follows the place without taking
  // on the spin.
  if (m_pLightPlist && m_pSprite) m_pLightPlist->setPosition(m_pSprite->getPosition());
}

#include "swords/SwordBase.h"

#include <cmath>

#include "app/GlobalOperationsManager.h"
#include "common/CollisionMaskManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/SwordPictures.h"

namespace {

// A kept body started again (a new id and first settings, at the moment a new
// body would have been made, so that ids come in the same order), else a new
// box of `size`.
eng::PhysicsBody* renewedOrBox(eng::RefPtr<eng::PhysicsBody>& kept, const eng::Size& size) {
  if (kept && kept->renew()) return kept.get();
  kept = eng::PhysicsBody::createBox(size, eng::PhysicsMaterial(0.1f, 0.5f, 0.5f));
  return kept.get();
}

// A kept node (a plain node with nothing but a place, a turn and a body; its
// body turned it), turned back as a new one is, else a new one.
eng::Node* keptOrNew(eng::RefPtr<eng::Node>& kept) {
  if (!kept) kept = eng::Node::create();
  kept->setRotation(0);
  kept->setPosition(0, 0);
  return kept.get();
}

eng::PhysicsBody* makeBladeBox(eng::RefPtr<eng::PhysicsBody>& kept, const eng::Size& size, float angularDamping,
                               float maxSpeed, float mass) {
  eng::PhysicsBody* body = renewedOrBox(kept, size);
  body->setAngularDamping(angularDamping);
  body->setTag(e_swordObject);
  body->setVelocityLimit(maxSpeed);
  body->addMass(mass);
  body->setGravityEnable(false);
  return body;
}

// The kit's weld if it joins these two bodies and can weld again, else a new one.
eng::PhysicsJointFixed* weld(eng::RefPtr<eng::PhysicsJointFixed>& kept, eng::PhysicsBody* a, eng::PhysicsBody* b,
                             const eng::Vec2& anchor) {
  if (kept && kept->getBodyA() == a && kept->getBodyB() == b && kept->reweld(anchor)) return kept.get();
  kept = eng::PhysicsJointFixed::construct(a, b, anchor);
  return kept.get();
}

}  // namespace

// May run inside a contact callback or a frame event (the last reference to
// a removed sword going): giving the kit back only detaches nodes.
SwordBase::~SwordBase() {
  m_soundEvent.UnInit();
  if (m_pictureFile && m_pSprite && m_pSprite->getParent() == this)
    SwordPictures::give(m_pictureFile, m_kit, m_pPropertyPlist);
}

void SwordBase::makeKitParts(SwordPictures::Kit& kit, const eng::Size& size, bool hasRearBody) {
  const eng::Size half(size.width * 0.5f, size.height);
  eng::PhysicsBody* blade = renewedOrBox(kit.blade, half);
  eng::PhysicsBody* tip = renewedOrBox(kit.tip, eng::Size(1, 1));
  keptOrNew(kit.tipNode);
  weld(kit.tipWeld, blade, tip, eng::Vec2());
  if (!hasRearBody) return;
  eng::PhysicsBody* rear = renewedOrBox(kit.rear, half);
  keptOrNew(kit.rearNode);
  weld(kit.rearWeld, blade, rear, eng::Vec2());
}

void SwordBase::takePicture(const char* file) {
  m_pictureFile = file;
  m_kit = SwordPictures::take(file);
  m_pSprite = m_kit.picture.get();
  m_pTimeline = m_kit.timeline.get();
}

// During a shake the aim point is in the shaken battlefield's space: take it
// to world space and put the battlefield back at rest for this frame.
eng::Vec2 SwordBase::unshakenPoint(const eng::Vec2& pos) {
  GlobalOperationsManager* g = GlobalOperationsManager::getInstance();
  if (!g->getIsScreenShaking()) return pos;
  eng::Vec2 out = pos;
  if (eng::Node* screen = g->getScreenCoordinateNode()) {
    out = screen->convertToWorldSpace(pos);
    screen->setPosition(0, 0);
  }
  g->setIsMove(false);
  return out;
}

bool SwordBase::init(const SwordBodyDef& def) {
  if (!Node::init() || !m_pSprite) return false;
  reserveChildren(4);  // the picture, the tip, the rear and a tail
  const eng::Vec2& pos = def.pos;
  const float rotation = def.rotation;

  const eng::Vec2 grip = unshakenPoint(pos);

  const float w = def.size.width, h = def.size.height;
  m_fLength = w;
  const float rad = -rotation * 0.017453292f;
  const eng::Vec2 d(std::cos(rad), std::sin(rad));

  m_pSwordBody = makeBladeBox(m_kit.blade, eng::Size(w * 0.5f, h), def.angularDamping, def.maxSpeed, def.mass);
  m_pSprite->setPhysicsBody(m_pSwordBody);
  m_pSprite->setPosition(grip + d * (w * 0.25f));
  m_pSprite->setRotation(rotation);
  m_pSprite->setOpacity(0);
  m_pSprite->runAction(eng::FadeIn::create(0.2f));
  addChild(m_pSprite, 10);

  // The tip carries no gravity either: a flying sword goes where it is pulled.
  // It is capped like the blade: the pull acts on the tip, and an uncapped tip
  // would drag the welded blade past its limit.
  m_pForcePointBody = renewedOrBox(m_kit.tip, eng::Size(1, 1));
  m_pForcePointBody->setGravityEnable(false);
  m_pForcePointBody->setVelocityLimit(def.maxSpeed);
  m_pForcePointNode = keptOrNew(m_kit.tipNode);
  m_pForcePointNode->setPosition(grip + d * (w * 0.5f));
  m_pForcePointNode->setPhysicsBody(m_pForcePointBody);
  addChild(m_pForcePointNode);

  if (def.hasRearBody) {
    m_pRearBody = makeBladeBox(m_kit.rear, eng::Size(w * 0.5f, h), def.angularDamping, def.maxSpeed, def.mass);
    m_pRearNode = keptOrNew(m_kit.rearNode);
    m_pRearNode->setRotation(rotation);
    m_pRearNode->setPosition(grip - d * (w * 0.25f));
    m_pRearNode->setPhysicsBody(m_pRearBody);
    addChild(m_pRearNode);
  }

  m_discVec = eng::Vec2(def.discRadius, 0);
  m_fDiscStep = 0.03f + eng::Random::rand01() * 0.02f;
  if (eng::Random::rand01() < 0.5f) m_fDiscStep = -m_fDiscStep;
  return true;
}

void SwordBase::onEnter() {
  Node::onEnter();
  weldBodies();
  scheduleUpdate();
}

void SwordBase::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// The joints wait in the world until both bodies are simulated.
void SwordBase::weldBodies() {
  if (m_bWelded || !weldsOnEnter() || !m_pSwordBody || !m_pForcePointBody || !m_pForcePointNode) return;
  eng::Scene* scene = getScene();
  auto* world = scene ? dynamic_cast<eng::PhysicsWorld*>(scene->getExtension()) : nullptr;
  if (!world) return;
  m_bWelded = true;
  world->addJoint(weld(m_kit.tipWeld, m_pSwordBody, m_pForcePointBody, m_pForcePointNode->getWorldPosition()));
  if (m_pRearBody) {
    const eng::Vec2 grip = (m_pSprite->getWorldPosition() + m_pRearNode->getWorldPosition()) * 0.5f;
    world->addJoint(weld(m_kit.rearWeld, m_pSwordBody, m_pRearBody, grip));
  }
}

void SwordBase::setInteractionBitmask(int blade, int rear, int point) {
  CollisionMaskManager* masks = CollisionMaskManager::getInstance();
  const std::pair<eng::PhysicsBody*, int> rows[] = {{m_pSwordBody, blade}, {m_pRearBody, rear}, {m_pForcePointBody, point}};
  for (const auto& [body, row] : rows)
    if (body && row != e_unchangedMask) masks->setPhyObjectMask(body, row);
}

// ---------------------------------------------------------------- steering

eng::Vec2 SwordBase::getDiscDriveVec(const eng::Vec2& vec, float force) {
  m_discVec = m_discVec.rotated(m_fDiscStep);
  const float len = vec.length();
  // A target exactly on the tip has no direction to weave about.
  if (len == 0) return vec * force;
  const eng::Vec2 n(-vec.y / len, vec.x / len);
  const float e = n.dot(m_discVec);
  return (vec + n * e) * force;
}

void SwordBase::drive(const eng::Vec2& vec, float force) {
  if (m_bForceApplied) m_iDriveCountdown = 0;
  else if (m_iDriveCountdown < 0) m_iDriveCountdown = m_iDriveDelay;
  m_driveForce = getDiscDriveVec(vec, force + 10);
}

void SwordBase::update(float) {
  if (m_iDriveCountdown >= 0) {
    const int was = m_iDriveCountdown--;
    if (was == 0) {
      if (m_pForcePointBody) {
        m_pForcePointBody->resetForces();
        m_pForcePointBody->applyForce(m_driveForce);
      }
      m_bForceApplied = true;
      return;
    }
  }
  m_bForceApplied = false;
}

void SwordBase::setForceAndVec(const eng::Vec2& force, const eng::Vec2& velocity) {
  if (m_pSwordBody) m_pSwordBody->setVelocity(velocity);
  if (m_pForcePointBody) {
    m_pForcePointBody->resetForces();
    m_pForcePointBody->applyForce(force);
  }
  m_iDriveCountdown = -1;
}

// ---------------------------------------------------------------- queries

eng::Vec2 SwordBase::getVelocity() const { return m_pForcePointBody ? m_pForcePointBody->getVelocity() : eng::Vec2(); }

const eng::Vec2& SwordBase::getPosition() const {
  if (!m_pForcePointBody) return Node::getPosition();
  m_tipPosition = m_pForcePointBody->getPosition();
  return m_tipPosition;
}

float SwordBase::getScale() const { return m_pSprite ? m_pSprite->getScale() : 0.f; }

eng::Vec2 SwordBase::getSpritePosition() const { return m_pSprite ? m_pSprite->getPosition() : eng::Vec2(); }

float SwordBase::getSpriteRotation() const { return m_pSprite ? m_pSprite->getRotation() : 0.f; }

void SwordBase::setSpriteRotation(float degrees) {
  if (m_pSprite) m_pSprite->setRotation(degrees);
}

void SwordBase::turnSword(float degrees) {
  if (!m_pSprite) return;
  m_pSprite->setRotation(degrees);
  const float rad = -degrees * 0.017453292f;
  const eng::Vec2 d(std::cos(rad), std::sin(rad));
  const eng::Vec2 centre = m_pSprite->getPosition();
  if (m_pForcePointNode) m_pForcePointNode->setPosition(centre + d * (m_fLength * 0.25f));
  if (m_pRearNode) {
    m_pRearNode->setRotation(degrees);
    m_pRearNode->setPosition(centre - d * (m_fLength * 0.5f));
  }
}

bool SwordBase::getDirectionAngleX() const {
  if (!m_pSprite) return false;
  return m_pSprite->getWorldPosition().x > getPosition().x;
}

// ---------------------------------------------------------------- life and enchantment

void SwordBase::setSwordInvild() {
  m_bAlive = false;
  if (m_pSwordBody) m_pSwordBody->setEnabled(false);
  if (m_pForcePointBody) m_pForcePointBody->setEnabled(false);
  if (m_pSprite) m_pSprite->setVisible(false);
  runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::RemoveSelf::create(true)));
}

void SwordBase::setSwordPropertyKind(SwordPropertyKind kind, float delay) {
  if (delay < 0.1f) {
    m_swordPropertyKind = kind;
  } else {
    runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                    eng::CallFunc::create([this, kind] { m_swordPropertyKind = kind; })));
  }
  showPropertyPlist(kind);
}

// The effect file is chosen when the node is first made; a later
// enchantment shows that same node again.
void SwordBase::showPropertyPlist(SwordPropertyKind kind) {
  const std::string& name = getName();
  if (name == "AdvancedHeavySword" || name == "god1" || name == "god2" ||
      (kind != e_fireProperty && kind != e_iceProperty)) {
    if (m_pPropertyPlist) m_pPropertyPlist->setVisible(false);
    return;
  }
  if (!m_pPropertyPlist && m_pSprite) {
    const char* file = kind == e_iceProperty ? kIcePlist : kFirePlist;
    m_pPropertyPlist = eng::StudioLoader::createNode(file);
    m_pPropertyPlist->setPosition(name == "AdvancedLightSword" ? eng::Vec2(-30, 0) : eng::Vec2());
    m_pPropertyPlist->setScale(name == "NormalHeavySword" ? 1.1f : 1.0f);
    if (auto* plist = dynamic_cast<eng::ParticleSystem*>(m_pPropertyPlist->getChildByPath("PlistRoot/plist"))) {
      plist->setPositionType(eng::ParticleSystem::PositionType::FREE);
      eng::Color4F end = plist->getEndColor();
      end.a = 0;
      plist->setEndColor(end);
    }
    eng::Node* holder = m_pSprite->getChildByName("body");
    if (!holder) {
      eng::logWarn("%s: the sword picture has no node \"body\"; the enchantment glows on the picture itself",
                      file);
      holder = m_pSprite;
    }
    holder->addChild(m_pPropertyPlist);
  }
  if (m_pPropertyPlist) m_pPropertyPlist->setVisible(true);
}

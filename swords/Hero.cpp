/*
 * Builds the hero's picture, bodies, shield, bars and blood frame, then runs them through
 * animations whose last-frame callbacks carry the next step. The picture node has to exist before
 * the arrow, bars and groove, which hang on it. A blow enters through dealCollisionWithEnemy,
 * which either lets the open shield take it or lowers the life; a fatal one leads through the
 * death animation to a posted notification. Life, the shield flag and the stance are the shared
 * state, and once the life is gone the stance changes and recover are refused.
 */
#include "swords/Hero.h"

#include "app/GlobalOperationsManager.h"
#include "common/CollisionMaskManager.h"
#include "common/EffectsManager.h"
#include "common/GameNotifications.h"
#include "common/ScreenShake.h"
#include "enemies/EnemyHpBar.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/graphics/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/LoadingBar.h"
#include "swords/SwordsGroove.h"


// The code below finds these nodes and animations by string, so a name changed here or there has
// to change in both places.
ASSET_CONTRACT(hero) {
  c.file("player/hero/hero.csb")
      .node("body/recover/Particle_2", eng::NodeKind::PARTICLE)
      .node("body/hand11/hand12/hand13/plist")
      .animation("stand")
      .animation("shoot")
      .animation("middleStand")
      .animation("driveMiddleToTop")
      .animation("topStand")
      .animation("driveLowToMiddle")
      .animation("driveTopToMiddle")
      .animation("driveMiddleToLow")
      .animation("lowStand")
      .animation("middleBack")
      .animation("topBack")
      .animation("lowBack")
      .animation("die");
  c.file("Effects/HeroProtect/HeroProtect.csb").animation("start").animation("loop").animation("end").animation(
      "break");
  c.file("Effects/HeroProtect/HeroProtectHit.csb").animation("hide").animation("hit1");
  c.file("player/BloodFrame/BloodFrame.csb").animation("hitHurt").animation("dangerHit").animation("dangerStand");
  c.file("player/help/HeroSwordsArrow.csb").node("arrowBody/helpArrow_46").animation("appear");
  c.file("CustomResource/hero/swords/actionBar.png");
}

namespace {
constexpr const char* kHeroFile = "player/hero/hero.csb";
constexpr const char* kShieldFile = "Effects/HeroProtect/HeroProtect.csb";
constexpr const char* kShieldHitFile = "Effects/HeroProtect/HeroProtectHit.csb";
constexpr const char* kBloodFile = "player/BloodFrame/BloodFrame.csb";
constexpr const char* kArrowFile = "player/help/HeroSwordsArrow.csb";
constexpr float kPictureScale = 0.65f;
}  // namespace

Hero* Hero::create(const eng::Vec2& pos) { return eng::createAndInit<Hero>(pos); }

bool Hero::init(const eng::Vec2& pos) {
  if (!Node::init()) return false;
  m_pHeroNode = eng::StudioLoader::createNode(kHeroFile);
  m_pHeroNode->setScale(kPictureScale);
  // Only the width is corrected for this screen ratio, so the two scales can differ from here on;
  // addProgressBar reads them separately for that reason.
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pHeroNode->setScaleX(m_pHeroNode->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  m_pHeroBody = eng::PhysicsBody::createBox(m_bodySize, eng::PhysicsMaterial{2.5f, 0.0f, 1.0f});
  m_pHeroTimeline = eng::StudioLoader::createTimeline(kHeroFile);

  initShield();
  initSwordsHelpArrow();
  initHurtScene();

  CollisionMaskManager::getInstance()->setPhyObjectMask(m_pHeroBody, e_heroMask);
  m_pHeroBody->setTag(e_heroObject);
  // The picture's origin lies at the feet: raising the 90-high box by 45 makes it stand on that
  // point instead of being centred on it.
  m_pHeroBody->setPositionOffset(eng::Vec2(0, m_bodySize.height / 2));
  m_pHeroNode->setPhysicsBody(m_pHeroBody);
  m_pHeroNode->setPosition(pos);
  m_pHeroNode->runAction(m_pHeroTimeline.get());
  m_pHeroTimeline->play("stand", true);
  m_pHeroBody->setAngularDamping(0);
  m_pHeroBody->setRotationEnable(false);
  // A body that is not dynamic is not pushed by forces or contacts, so the hero changes place only
  // when code moves his picture.
  m_pHeroBody->setDynamic(false);
  addChild(m_pHeroNode, 1);

  // The health bar comes first because the shield's time bar takes its place and width from it.
  addProgressBar();
  initShieldTimeProgressBar();
  initControlPlist();
  addSwordsGroove();

  m_pRecoverParticle = dynamic_cast<eng::ParticleSystem*>(m_pHeroNode->getChildByPath("body/recover/Particle_2"));
  // Held still until recover restarts it with resetSystem.
  if (m_pRecoverParticle) m_pRecoverParticle->stopSystem();
  auto* shadow = eng::Sprite::create("CustomResource/Enemy/shadow.png");
  shadow->setPosition(-8, -10);
  m_pHeroNode->addChild(shadow);

  m_hitSound.Init(15, true);
  m_hurtVoice.Init(52, true);
  m_dieVoice.Init(53, true);
  m_shieldHitSound.Init(54, true);
  m_shieldBreakSound.Init(22, true);
  return true;
}

void Hero::addSwordsGroove() {
  m_pSwordsGroove = SwordsGroove::create();
  if (!m_pSwordsGroove) return;
  m_pSwordsGroove->setScale(1.2f);
  if (GlobalOperationsManager::s_is21SceneRatio) m_pSwordsGroove->setPositionX(m_pSwordsGroove->getPositionX() + 10);
  m_pHeroNode->addChild(m_pSwordsGroove, 2);
}

// The holder is a child of the hero node, not of the picture, so the shield escapes the picture's
// scale but does not follow its moves; shieldOpen and update put it in place.
void Hero::initShield() {
  m_pShieldHolder = eng::Node::create();
  addChild(m_pShieldHolder, 110);

  m_pShieldHit = eng::StudioLoader::createNode(kShieldHitFile);
  m_pShieldHitTimeline = eng::StudioLoader::createTimeline(kShieldHitFile);
  m_pShieldHit->setPosition(-7, 0);
  m_pShieldHolder->addChild(m_pShieldHit, 120);
  m_pShieldHit->runAction(m_pShieldHitTimeline.get());
  m_pShieldHitTimeline->play("hide", false);

  m_pShield = eng::StudioLoader::createNode(kShieldFile);
  m_pShieldTimeline = eng::StudioLoader::createTimeline(kShieldFile);
  m_pShield->setPosition(-7, 0);
  m_pShieldHolder->addChild(m_pShield, 110);
  m_pShield->runAction(m_pShieldTimeline.get());

  m_pShieldBody = eng::PhysicsBody::createCircle(55);
  CollisionMaskManager::getInstance()->setPhyObjectMask(m_pShieldBody, e_heroShieldMask);
  m_pShieldBody->setTag(e_heroShieldObject);
  m_pShieldBody->setGravityEnable(false);
  m_pShield->setPhysicsBody(m_pShieldBody);
  // Starts out shut by the same path that ends a shield. It touches the timeline, the picture and
  // the body, so it has to stay after all three are made.
  shieldEndCallBack();
}

void Hero::initSwordsHelpArrow() {
  if (m_pHelpArrow) return;
  m_pHelpArrow = eng::StudioLoader::createNode(kArrowFile);
  m_pHelpArrowTimeline = eng::StudioLoader::createTimeline(kArrowFile);
  m_pHeroNode->addChild(m_pHelpArrow);
  if (eng::Node* arrow = m_pHelpArrow->getChildByPath("arrowBody/helpArrow_46")) arrow->setGlobalZOrder(100);
  m_pHelpArrow->runAction(m_pHelpArrowTimeline.get());
  m_pHelpArrow->setVisible(false);
}

void Hero::initHurtScene() {
  m_pHurtScene = eng::StudioLoader::createNode(kBloodFile);
  m_pHurtSceneTimeline = eng::StudioLoader::createTimeline(kBloodFile);
  m_pHurtScene->runAction(m_pHurtSceneTimeline.get());
  const eng::Size win = eng::Director::instance().getWinSize();
  m_pHurtScene->setPosition(win.width / 2, win.height / 2);
  addChild(m_pHurtScene, 10);
  m_pHurtScene->setVisible(false);
}

// The bar hangs on the scaled picture, so its place and scale are divided by that scale to come
// out at normal size. recover calls this again to get a full bar.
void Hero::addProgressBar() {
  m_pHpBarHolder = eng::Node::create();
  m_pHpBar = EnemyHpBar::create(kMaxHP, EnemyHpBar::e_heroHp, "");
  const float sx = m_pHeroNode->getScaleX(), sy = m_pHeroNode->getScaleY();
  // With a scale of 0.65 this gives 90 / 0.65 + 30, about 168 in the picture's units, which is
  // 109.5 above the feet once scaled.
  m_pHpBar->setPosition(0, m_bodySize.height / sy + 30);
  m_pHpBar->setScale(1 / sx, 1 / sy);
  m_pHpBarHolder->addChild(m_pHpBar);
  m_pHeroNode->addChild(m_pHpBarHolder, 100);
}

void Hero::initShieldTimeProgressBar() {
  if (!m_pHpBar) return;
  m_pShieldTimeBar = eng::ui::LoadingBar::create("CustomResource/hero/swords/actionBar.png", 100);
  m_pShieldTimeBar->setDirection(eng::ui::LoadingBar::Direction::LEFT);
  m_pShieldTimeBar->setPosition(m_pHpBar->getPosition() - eng::Vec2(0, 7));
  m_pShieldTimeBar->setScaleX(float(m_pHpBar->getHpWidth() / 2) / m_pHeroNode->getScaleX() - 1);
  m_pShieldTimeBar->setColor(eng::Color3B(255, 188, 73));
  m_pShieldTimeBar->setScaleY(1.5f);
  m_pHpBarHolder->addChild(m_pShieldTimeBar, 101);
  m_pShieldTimeBar->setVisible(false);
}

void Hero::initControlPlist() {
  // The node may be absent, so its users test the pointer before they show or hide it.
  m_pControlPlist = m_pHeroNode->getChildByPath("body/hand11/hand12/hand13/plist");
  if (m_pControlPlist) m_pControlPlist->setVisible(false);
}

// ---------------------------------------------------------------- place

const eng::Vec2& Hero::getPosition() const { return m_pHeroNode ? m_pHeroNode->getPosition() : position_; }

void Hero::setHeroPos(const eng::Vec2& pos) {
  if (m_pHeroNode) m_pHeroNode->setPosition(pos);
}

// The middle of the body, used for the shield and the melee effect: a hero at (100, 200) gives
// (100, 245).
eng::Vec2 Hero::shieldPlace() const { return m_pHeroNode->getPosition() + eng::Vec2(0, m_bodySize.height / 2); }

void Hero::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void Hero::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// Keeps the open shield on the hero and drains its time bar: after 1.75 s of 3.5 s it stands at
// 50. The bar only shows the time; the timer set in shieldOpen does the closing.
void Hero::update(float dt) {
  if (!m_bShieldOpen) return;
  m_pShieldHolder->setPosition(shieldPlace());
  m_fShieldTime += dt;
  // Past the full time the percentage would turn negative. That can happen because the shield
  // still counts as open while its end animation plays.
  if (m_fShieldTime <= kShieldSeconds) m_pShieldTimeBar->setPercent(100 - m_fShieldTime / kShieldSeconds * 100);
}

// ---------------------------------------------------------------- blows

void Hero::subHP(int amount) {
  // Invincibility stops the loss of points only; the sounds, shake and blood frame belong to the
  // caller and still play. The life may fall below zero, which is why isDie tests for zero or
  // less.
  if (m_bInvincible) return;
  m_iHeroHP -= amount;
  if (m_pHpBar) m_pHpBar->subValue(amount);
}

// A laser breaks an open shield and goes on to hurt the hero with the same blow. Any other kind is
// stopped by the shield and costs no life, though a boss's blow is also announced to listeners.
bool Hero::dealCollisionWithEnemy(int power, CollisionObjectKind kind) {
  if (kind == e_objLaser) {
    if (m_bShieldOpen) shieldBreak();
  } else if (m_bShieldOpen) {
    if (kind == e_objBoss) eng::NotificationCenter::instance().postNotification(GameNotifications::bossMeleeOnShield);
    dealShieldCollisionEvent();
    return false;
  }
  // A dead hero takes no more blows, so the death animation and its voice are not started twice.
  if (isDie()) return false;

  m_hurtVoice.PlayAt(getWorldPosition().x);
  m_hitSound.PlayAt(getWorldPosition().x);
  subHP(power);
  // A projectile gets no melee effect on the hero.
  if (kind != e_objRangedWeapon)
    EffectsManager::getInstance()->creatEffectsAction(e_hitHeroMelee, shieldPlace(), 0, 1.3f, "");
  GlobalOperationsManager::getInstance()->screenShakeCreat(5, 5, 0.1f);
  // Tested after the loss: blows of 60 from full life leave 140, 80 and 20, and only the third
  // brings up the danger frame.
  playHurtScene(m_iHeroHP <= 50);
  // True only for the blow that kills, since the earlier test let only a living hero through. The
  // death is announced when the animation ends, not here.
  if (isDie()) {
    m_pHeroTimeline->setLastFrameCallFunc([this] { heroDead(); });
    m_pHeroTimeline->play("die", false);
    m_dieVoice.PlayAt(getWorldPosition().x);
  }
  return true;
}

void Hero::dealShieldCollisionEvent() {
  if (!m_bShieldOpen) return;
  // Hits that land during the 0.1 s shake add neither a second shake nor another sound. The flag
  // is cleared by the last step of the sequence.
  if (!m_bShieldShaking) {
    m_pShield->runAction(eng::Sequence::create(
        {ScreenShake::create(0.1f, 2), eng::CallFunc::create([this] { m_bShieldShaking = false; })}));
    m_pShieldHit->runAction(ScreenShake::create(0.1f, 2));
    m_bShieldShaking = true;
    m_shieldHitSound.PlayAt(getWorldPosition().x);
  }
  // Outside the guard, so the hit animation starts again for each blow, even during a shake.
  m_pShieldHitTimeline->play("hit1", false);
}

// Runs at the last frame of the death animation. Pending timers of this node, the shield's closing
// among them, are dropped before listeners hear of the death.
void Hero::heroDead() {
  m_pHeroTimeline->clearLastFrameCallFunc();
  disAppearHelpArrow();
  stopAllActions();
  unscheduleAllCallbacks();
  eng::NotificationCenter::instance().postNotification(GameNotifications::heroDeadComp);
}

// ---------------------------------------------------------------- shield

void Hero::shieldOpen() {
  // Opening again while open starts the full time over: without this, the old timer would cut the
  // new shield short. Reopened after 2 s, it closes 5.5 s after the first opening.
  unschedule("shieldClosed");
  m_pShield->setVisible(true);
  m_pShieldHolder->setPosition(shieldPlace());
  // The opening animation plays once and hands over to the loop; the callback removes itself so
  // that it serves a single pass.
  m_pShieldTimeline->setLastFrameCallFunc([this] {
    m_pShieldTimeline->clearLastFrameCallFunc();
    m_pShieldTimeline->play("loop", true);
  });
  m_pShieldTimeline->play("start", false);
  m_pShieldBody->setEnabled(true);
  m_bShieldOpen = true;
  scheduleOnce([this](float dt) { shieldClosed(dt); }, kShieldSeconds, "shieldClosed");
  eng::logInfo("hero: the shield opens for %.1f s", double(kShieldSeconds));
  m_fShieldTime = 0;
  if (m_pShieldTimeBar) {
    m_pShieldTimeBar->setPercent(100);
    m_pShieldTimeBar->setVisible(true);
  }
}

// Closes gently: the flag and the body stay on until the end animation is over, so blows are still
// stopped meanwhile. levelOver comes here too, even when no shield is open.
void Hero::shieldClosed(float) {
  unschedule("shieldClosed");
  m_pShieldTimeline->setLastFrameCallFunc([this] { shieldEndCallBack(); });
  m_pShieldTimeline->play("end", false);
  if (m_pShieldTimeBar) m_pShieldTimeBar->setVisible(false);
}

// Unlike shieldClosed, this drops the flag and the body at once, and only the picture lingers for
// the break animation. The timer goes as well, or it would later play the closing animation for a
// shield already broken.
void Hero::shieldBreak() {
  unschedule("shieldClosed");
  m_bShieldOpen = false;
  m_pShieldBody->setEnabled(false);
  m_shieldBreakSound.PlayAt(getWorldPosition().x);
  m_pShieldTimeline->setLastFrameCallFunc([this] { shieldEndCallBack(); });
  m_pShieldTimeline->play("break", false);
  if (m_pShieldTimeBar) m_pShieldTimeBar->setVisible(false);
}

// The common end of closing, breaking and first set-up; it leaves the shield hidden, without a
// body and not counted as open.
void Hero::shieldEndCallBack() {
  m_pShieldTimeline->clearLastFrameCallFunc();
  m_pShield->setVisible(false);
  m_bShieldOpen = false;
  m_pShieldBody->setEnabled(false);
}

// ---------------------------------------------------------------- stances

void Hero::playThen(const std::string& once, const std::string& loop) {
  // The loop's name is captured by value, because the callback runs long after the caller's string
  // may be gone.
  m_pHeroTimeline->setLastFrameCallFunc([this, loop] {
    m_pHeroTimeline->clearLastFrameCallFunc();
    m_pHeroTimeline->play(loop, true);
  });
  m_pHeroTimeline->play(once, false);
}

// Each attack starts from the middle stance, whatever the stance was before.
void Hero::attackStart() {
  if (isDie()) return;
  m_iHeroState = e_middle;
  playThen("shoot", "middleStand");
  if (m_pControlPlist) m_pControlPlist->setVisible(true);
  disAppearHelpArrow();
}

// Moves one step up, from low to middle or from middle to high. The stance changes at once, not
// when the animation ends, so a second call during the movement already counts from the new one.
// At the top, or while merely standing, nothing happens.
void Hero::driveActionUp() {
  if (isDie()) return;
  if (m_iHeroState == e_middle) {
    m_iHeroState = e_high;
    playThen("driveMiddleToTop", "topStand");
  } else if (m_iHeroState == e_low) {
    m_iHeroState = e_middle;
    playThen("driveLowToMiddle", "middleStand");
  }
}

// The mirror of driveActionUp: high to middle, middle to low, and nothing from low or standing.
void Hero::driveActionDown() {
  if (isDie()) return;
  if (m_iHeroState == e_high) {
    m_iHeroState = e_middle;
    playThen("driveTopToMiddle", "middleStand");
  } else if (m_iHeroState == e_middle) {
    m_iHeroState = e_low;
    playThen("driveMiddleToLow", "lowStand");
  }
}

// Picks the return animation that fits the arm's height. A hero who is merely standing has none
// and goes straight to stand.
void Hero::takeBack() {
  if (isDie()) return;
  const char* back = m_iHeroState == e_middle ? "middleBack"
                     : m_iHeroState == e_high ? "topBack"
                     : m_iHeroState == e_low  ? "lowBack"
                                              : nullptr;
  if (!back) {
    stand();
    return;
  }
  // The stance stays as it was until this callback, so a second takeBack during the return plays
  // the same animation again.
  m_pHeroTimeline->setLastFrameCallFunc([this] { stand(); });
  m_pHeroTimeline->play(back, false);
  if (m_pControlPlist) m_pControlPlist->setVisible(false);
}

void Hero::stand() {
  if (m_pHpBarHolder) m_pHpBarHolder->setVisible(true);
  // Never over the death animation: its end posts "heroDeadComp".
  if (isDie()) return;
  m_pHeroTimeline->clearLastFrameCallFunc();
  const eng::AnimationInfo range = m_pHeroTimeline->getAnimationInfo("stand");
  const int frame = m_pHeroTimeline->getCurrentFrame();
  // A stand loop already under way is left alone so that it does not jump. If the range were 0 to
  // 60, frame 30 would play on, while frames 0 and 60 would start the loop afresh.
  if (!(frame > range.startIndex && frame < range.endIndex)) m_pHeroTimeline->play("stand", true);
  m_iHeroState = e_standing;
  if (m_pControlPlist) m_pControlPlist->setVisible(false);
}

// ---------------------------------------------------------------- healing

void Hero::recover() {
  // Heals a living hero to full by replacing the bars instead of refilling them; the dead are not
  // revived here.
  if (isDie()) return;
  if (m_pHpBarHolder) m_pHpBarHolder->removeFromParent();
  // Both bars hang on the holder just removed, so the old pointers must not be used again. The two
  // calls below make new ones, in the order init uses.
  m_pHpBar = nullptr;
  m_pShieldTimeBar = nullptr;
  addProgressBar();
  initShieldTimeProgressBar();
  m_iHeroHP = kMaxHP;
  hideHurtScene();
  if (m_pRecoverParticle) m_pRecoverParticle->resetSystem();
}

void Hero::resetHP() {
  // The dead keep their state, but invincibility is lifted in either case.
  if (!isDie()) {
    recover();
    takeBack();
  }
  m_bInvincible = false;
}

// ---------------------------------------------------------------- blood frame, help arrow, forces

void Hero::playHurtScene(bool danger) {
  m_pHurtScene->setVisible(true);
  // The danger frame plays its hit and then loops until hideHurtScene is called, for instance by
  // recover. The ordinary one hides itself after a single pass.
  if (danger) {
    m_pHurtSceneTimeline->setLastFrameCallFunc([this] {
      m_pHurtSceneTimeline->clearLastFrameCallFunc();
      m_pHurtSceneTimeline->play("dangerStand", true);
    });
    m_pHurtSceneTimeline->play("dangerHit", false);
  } else {
    m_pHurtSceneTimeline->setLastFrameCallFunc([this] { hideHurtScene(); });
    m_pHurtSceneTimeline->play("hitHurt", false);
  }
}

// Dropping the callback as well keeps a danger hit still playing from going on to its loop after
// the frame is hidden.
void Hero::hideHurtScene() {
  m_pHurtSceneTimeline->clearLastFrameCallFunc();
  m_pHurtScene->setVisible(false);
}

void Hero::playHelpArrowAni() {
  if (isDie()) return;
  m_pHelpArrow->setVisible(true);
  m_pHelpArrowTimeline->setLastFrameCallFunc([this] { disAppearHelpArrow(); });
  m_pHelpArrowTimeline->play("appear", false);
}

// Ends the arrow both when its animation has run out and earlier, when an attack starts or the
// hero dies.
void Hero::disAppearHelpArrow() {
  m_pHelpArrowTimeline->clearLastFrameCallFunc();
  m_pHelpArrow->setVisible(false);
}

void Hero::closeDownForce() {
  if (m_pHeroBody) m_pHeroBody->resetForces();
}

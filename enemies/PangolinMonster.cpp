/*
 * Moves the general through charging, striking and recovering on two clocks: rounds start the
 * charge and release the strike, while last-frame callbacks carry the state on in between. Two
 * timelines take part, the look's own and that of a separate attack effect, whose end leads to
 * recovery. m_bRest makes one round pass idle after a strike or a hit. Undisturbed, round one
 * charges, round two strikes, round three rests and round four charges again. Death clears the
 * callbacks of both timelines, so a callback added to either must be cleared there too.
 */
#include "enemies/PangolinMonster.h"

#include "app/GlobalOperationsManager.h"
#include "common/EffectsManager.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(pangolinMonster) {
  c.file(PangolinMonster::kFile)
      .node("**/*highLight*", eng::NodeKind::SPRITE)
      .node("particCharge/charge", eng::NodeKind::PARTICLE)
      .node("particAttack/attack", eng::NodeKind::PARTICLE)
      .animation("stand")
      .animation("attack1")
      .animation("attack2")
      .animation("trueAttack")
      .animation("attack3")
      .animation("hurt");
  // The blow's event is demanded of the effect file, not of the look.
  c.file(PangolinMonster::kAttackFile).animation("attack").animation("attackFail").event("attack", "attack");
}

namespace {
const eng::Size kBodySize(60, 60);
constexpr float kScale = 0.75f;
constexpr int kHP = 350;
}  // namespace

PangolinMonster* PangolinMonster::create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  return eng::createWith(&PangolinMonster::initGeneral, pos, value, heroPos);
}

bool PangolinMonster::initGeneral(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  m_pLookNode = eng::StudioLoader::createNode(kFile);
  m_pCurTimeline = eng::StudioLoader::createTimeline(kFile);
  if (!m_pLookNode || !m_pCurTimeline) return false;
  playLoop("stand");
  m_pLookNode->setScale(kScale);
  // Only the x scale is corrected for this screen ratio; the height stays at 0.75.
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pLookNode->setScaleX(m_pLookNode->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  addChild(m_pLookNode, 3);
  m_pLookNode->runAction(m_pCurTimeline.get());
  m_pLookNode->setPosition(pos);

  m_pAttackEffect = eng::StudioLoader::createNode(kAttackFile);
  m_pAttackTimeline = eng::StudioLoader::createTimeline(kAttackFile);
  if (!m_pAttackEffect || !m_pAttackTimeline) return false;
  addChild(m_pAttackEffect, 10);
  m_pAttackEffect->setScale(0.7f);
  m_pAttackEffect->setVisible(false);
  m_pAttackEffect->runAction(m_pAttackTimeline.get());
  // The effect waits hidden on its first frame until attackHero places and plays it.
  m_pAttackTimeline->gotoFrameAndPause(0);
  m_pAttackTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });

  m_bAlive = true;
  m_skillSound.Init(2, true);
  m_skill2Sound.Init(3, true);
  m_fireSound.Init(47, true);
  m_dieVoice.Init(5, true);
  m_deathSound.Init(51, true);
  if (!EnemyBase::init(kBodySize, heroPos, value, m_pLookNode, true, false)) return false;
  // Both timelines report to the same handler, so an "attack" event added to the look would also
  // deal a blow.
  m_pCurTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });
  m_iMaxHP = m_iHP = kHP;
  m_iResistance = 0;
  addProgressBar(m_pLookNode, EnemyHpBar::e_monsterHp);
  addActionBar(m_pLookNode, 0, EnemyHpBar::e_monsterHp);
  initShadow(m_pLookNode, 0.6f, eng::Vec2(0, -13));
  // The first round only charges, so no blow is announced yet.
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionWait);
  initParticle(m_pLookNode);
  m_eState = e_idle;
  return true;
}

void PangolinMonster::initParticle(eng::Node* look) {
  // A missing node or one of another type gives null, which each later use checks for.
  m_pChargeParticle = dynamic_cast<eng::ParticleSystem*>(look->getChildByPath("particCharge/charge"));
  m_pAttackParticle = dynamic_cast<eng::ParticleSystem*>(look->getChildByPath("particAttack/attack"));
  for (eng::ParticleSystem* p : {m_pChargeParticle, m_pAttackParticle})
    if (p) {
      p->stopSystem();
      p->setPositionType(eng::ParticleSystem::PositionType::FREE);
    }
}

void PangolinMonster::playOnce(eng::Timeline* tl, const std::string& animation, std::function<void()> then) {
  if (!tl) return;
  // The new callback, even an empty one, replaces that of the animation being cut off. This is how
  // a hit during "attack1" keeps attackBeforeCallBack from declaring the charge complete.
  tl->setLastFrameCallFunc(std::move(then));
  tl->play(animation, false);
}

// ---------------------------------------------------------------- the round

void PangolinMonster::doAction() {
  if (m_bRest) {
    m_bRest = false;
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionWait);
    return;
  }
  attackHero();
}

void PangolinMonster::attackHero() {
  // Any other state lets the round pass: a charge whose "attack1" has not finished yet, for
  // example, strikes in a later round.
  if (m_eState == e_idle) {
    playOnce(m_pCurTimeline.get(), "attack1", [this] { attackBeforeCallBack(); });
    m_skillSound.Play();
    m_skill2Sound.Play();
    m_eState = e_startCharge;
  } else if (m_eState == e_charged) {
    // No callback here: the effect's timeline, not the look's, decides when the strike is over.
    playOnce(m_pCurTimeline.get(), "trueAttack", nullptr);
    m_bRest = true;
    // The position is taken once, so the effect does not follow a hero who moves on.
    m_pAttackEffect->setPosition(m_heroPos);
    m_pAttackEffect->setVisible(true);
    playOnce(m_pAttackTimeline.get(), "attack", [this] { attackRealCallBack(); });
    m_eState = e_striking;
    if (m_pChargeParticle) m_pChargeParticle->stopSystem();
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionWait);
    if (m_pAttackParticle) m_pAttackParticle->resetSystem();
  }
}

void PangolinMonster::attackBeforeCallBack() {
  playLoop("attack2");
  m_eState = e_charged;
  if (m_pChargeParticle) m_pChargeParticle->resetSystem();
  // Announced only now, because attackHero strikes from e_charged alone.
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionAttack);
}

// The alive check keeps a late event from hurting the hero after the general's death.
void PangolinMonster::onFrameEvent(const std::string& eventName) {
  // The blow lands where the hero stood when the strike began.
  if (eventName == "attack" && m_bAlive) attackHeroSucceed(m_iATK, e_objEnemy);
}

// Needs no strike under way, so death can call it in any state. Dropping the callback keeps
// attackRealCallBack from starting a recovery.
void PangolinMonster::stopStrike() {
  m_pAttackEffect->setVisible(false);
  m_pAttackTimeline->pause();
  m_pAttackTimeline->clearLastFrameCallFunc();
}

void PangolinMonster::attackRealCallBack() {
  stopStrike();
  playOnce(m_pCurTimeline.get(), "attack3", [this] { attackAfterCallback(); });
  m_eState = e_recover;
  if (m_pAttackParticle) m_pAttackParticle->stopSystem();
}

void PangolinMonster::attackAfterCallback() {
  playLoop("stand");
  m_eState = e_idle;
  // The animation may have ended during a freeze, so the new loop is paused again.
  if (isFrozen()) pauseCurrentAction();
}

void PangolinMonster::hurtCallBack() { attackAfterCallback(); }

// Replaces the running "attack" on the effect but keeps the same ending. Without that callback the
// state would stay e_striking, where further rounds do nothing.
void PangolinMonster::attackFailAction() {
  playOnce(m_pAttackTimeline.get(), "attackFail", [this] { attackRealCallBack(); });
  EffectsManager* fx = EffectsManager::getInstance();
  fx->creatEffectsAction(e_enemyHit, m_heroPos + eng::Vec2(20, 40), 150, 1.2f, "");
  fx->creatEffectsAction(e_enemyHit, m_heroPos + eng::Vec2(-20, 40), -30, 1.0f, "");
}

// ---------------------------------------------------------------- damage and death

void PangolinMonster::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor, CollisionObjectKind) {
  if (attack <= 0 || !m_bAlive) return;
  subHP(damageOf(attack, factor));
  if (m_iHP < 1) {
    eng::logInfo("general: dies");
    m_fireSound.Play();
    m_dieVoice.Play();
    m_deathSound.Play();
    m_skill2Sound.Stop(true);
    m_skillSound.Stop(true);
    m_pLookNode->setVisible(false);
    if (m_pPhysicsBody) m_pPhysicsBody->setEnabled(false);
    m_eState = e_dead;
    // Cleared so that an unfinished charge, flinch or recovery cannot overwrite e_dead with a
    // living state.
    m_pCurTimeline->clearFrameEventCallFunc();
    m_pCurTimeline->clearLastFrameCallFunc();
    // A dead general strikes no more: its attack effect goes with it.
    stopStrike();
    m_pAttackTimeline->clearFrameEventCallFunc();
    curEnemyDead();
    return;
  }
  // The damage is already taken; only the flinch and the lost round are skipped.
  if (m_eState == e_striking) return;  // the strike goes on
  m_skill2Sound.Stop(true);
  m_skillSound.Stop(true);
  // A frozen general loses its charge sounds but keeps its state, so a finished charge can still
  // strike later.
  if (isFrozen()) return;
  if (m_pChargeParticle) m_pChargeParticle->stopSystem();
  playOnce(m_pCurTimeline.get(), "hurt", [this] { hurtCallBack(); });
  m_eState = e_hurt;
  // Set by a hit in idle too. Hit while charged in round two, it rests in round three and starts a
  // new charge in round four.
  m_bRest = true;
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionNone);
}

void PangolinMonster::setEnemyInvalid() {
  EnemyBase::setEnemyInvalid();
  // The base class does not know the effect's timeline, so it is silenced here.
  m_pAttackTimeline->pause();
  m_pAttackTimeline->clearFrameEventCallFunc();
  m_pAttackTimeline->clearLastFrameCallFunc();
}

/*
 * Runs one launch of advanced light swords as a chain of timers on a single leader sword.
 * shootSword sends the leader out, the first driveSword halts it and starts the volley, the end of
 * firing queues a last throw, and that throw ends the round through swordAllDead. The shared state
 * is m_bShooting, which lets the volley start once per launch, m_bFinalShot, which closes aiming
 * and opens the leader to damage, and m_iShootState, which keeps the end of the round from being
 * announced twice. Losing the leader early takes a shortcut to the same end and drops the pending
 * timers.
 */
#include "swords/AdvancedLightSwordManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/graphics/Sprite.h"
#include "engine/studio/AssetContract.h"
#include "swords/AdvancedLightSword.h"
#include "swords/SwordConfig.h"

namespace {

constexpr float kDegrees = 57.29577951f;

// A sprite angle (degrees, clockwise) that points from `from` to `to`.
float facing(const eng::Vec2& from, const eng::Vec2& to) {
  // The y difference is reversed because atan2 counts anticlockwise while sprite angles run
  // clockwise: from (0, 0) to (10, 10) gives atan2(-10, 10), so -45 degrees, up and to the right.
  return std::atan2(from.y - to.y, to.x - from.x) * kDegrees;
}

}  // namespace

bool AdvancedLightSwordManager::init() {
  if (!SubSwordManagerBase::init()) return false;
  m_soundEvent.Init(10, true);
  m_shootSoundEvent.Init(11, true);
  m_fireSoundEvent.Init(12, true);
  for (auto [sprite, file] : {std::pair{&m_pAimArrow, kAimArrow}, std::pair{&m_pAimPoint, kAimPoint}}) {
    *sprite = eng::Sprite::create(file);
    // One missing picture fails the whole init, so the other methods use both sprites without a
    // null check.
    if (!*sprite) return false;
    (*sprite)->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    (*sprite)->setVisible(false);
    addChild(*sprite, 20);
  }
  m_pAimArrow->setAnchorPoint({1, 0.5f});
  return true;
}

void AdvancedLightSwordManager::onEnter() {
  SubSwordManagerBase::onEnter();
  // The per-frame update only places the aim sprites, so it runs just while the manager is in a
  // scene; onExit undoes it.
  scheduleUpdate();
}

void AdvancedLightSwordManager::onExit() {
  unscheduleUpdate();
  SubSwordManagerBase::onExit();
}

AdvancedLightSword* AdvancedLightSwordManager::leader() const {
  // Gives null both when no leader is left and when the major sword is of another type, so callers
  // check the result.
  return dynamic_cast<AdvancedLightSword*>(m_pMajorSword.get());
}

void AdvancedLightSwordManager::turnLeaderTo(const eng::Vec2& point) {
  // The whole sword turns: the welds would pull a turned picture back.
  if (SwordBase* l = m_pMajorSword.get()) l->turnSword(facing(l->getSpritePosition(), point));
}

void AdvancedLightSwordManager::showAim(bool on) {
  m_pAimArrow->setVisible(on);
  m_pAimPoint->setVisible(on);
}

// ---------------------------------------------------------------- launch

void AdvancedLightSwordManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec,
                                           SwordPropertyKind propertyKind) {
  AdvancedLightSword* s = AdvancedLightSword::create(start, 0, true);
  // The flight before the halt is slow: 600 / 3 + 50 = 250, against 600 for the final throw.
  if (s) s->setSwordSpeedLimit(AdvancedLightSword::s_maxSpeed / 3 + 50);
  if (!launchMajorSword(s, vec, propertyKind)) return;
  // Both launch flags are reset here as well as in clearAllSwords; a stale m_bFinalShot would make
  // advancedLightSwordStopAndShoot ignore every drag of this launch.
  m_bShooting = false;
  // It passes walls, doors and platforms, and still reports enemies,
  // projectiles, pick-ups and the border.
  s->setInteractionBitmask(e_swordRearMask, e_swordRearMask, e_noInteractionMask);
  m_bFinalShot = false;
  m_iShootState = e_launched;
  m_iFiredCount = 0;
  eng::logInfo("advanced light swords: launched from (%.0f, %.0f) towards (%.0f, %.0f)", start.x, start.y,
               start.x + vec.x, start.y + vec.y);
}

// ---------------------------------------------------------------- firing

bool AdvancedLightSwordManager::driveSword(const eng::Vec2& target, const eng::Vec2&) {
  advancedLightSwordStopAndShoot(target);
  // False tells the caller that the drag was not taken as steering; the leader is only aimed.
  return false;
}

void AdvancedLightSwordManager::advancedLightSwordStopAndShoot(const eng::Vec2& point) {
  AdvancedLightSword* l = leader();
  // Once the leader has been thrown its course is fixed, so later drags change nothing.
  if (!l || m_bFinalShot) return;
  turnLeaderTo(point);
  // The destination is stored on the leader, where the volley, the aim sprites and the final throw
  // all read it. A drag during firing therefore redirects the swords still to come and the throw.
  l->setSwordDestPos(point);
  if (m_bShooting) return;  // a later drag only re-aims
  m_fireSoundEvent.Play();
  l->stopCurSword(true);
  l->playShotAni();
  m_bShooting = true;
  m_iVolleyTicks = 0;
  // The first sword leaves at once, outside the tick count. With a gap of 0.3 and a firing time of
  // 1.2, ticks 1 to 3 (0.3, 0.6, 0.9) fire too and tick 4 (1.2) does not, which makes four swords.
  advancedLightSwordShootSword(0);
  schedule([this](float dt) {
    // A tick fires only while it falls before the end of firing, whatever
    // order the two timers meet in at its last tick.
    ++m_iVolleyTicks;
    // The time is rebuilt from the tick count instead of summing dt, so frame jitter cannot add or
    // lose a sword. The 1e-4 margin keeps rounding from letting the tick at the very end through.
    if (m_iVolleyTicks * config_lightSwords_shootGap < config_lightSwords_shootTime - 1e-4f)
      advancedLightSwordShootSword(dt);
  }, config_lightSwords_shootGap, kShootKey);
  scheduleOnce([this](float dt) { advancedLightSwordRoundOver(dt); }, config_lightSwords_shootTime, kRoundOverKey);
  showAim(true);
  eng::logInfo("advanced light swords: the leader halts and fires at (%.0f, %.0f)", point.x, point.y);
}

void AdvancedLightSwordManager::advancedLightSwordShootSword(float) {
  SwordBase* l = m_pMajorSword.get();
  if (!l) return;
  // The leader still drifts while it fires, so its angle to the fixed destination changes and is
  // taken anew for each sword.
  turnLeaderTo(l->getSwordDestPos());
  const eng::Vec2 from = l->getPosition();
  AdvancedLightSword* s = AdvancedLightSword::create(from, l->getSpriteRotation(), false);
  if (!s) return;
  addChild(s, 0);
  // A fired sword joins m_swords but never becomes m_pMajorSword, which is how removeSword tells
  // its loss from the leader's.
  m_swords.insert(s);
  s->drive(l->getSwordDestPos() - from, config_lightSwords_driveForce);
  ++m_iFiredCount;
}

void AdvancedLightSwordManager::advancedLightSwordRoundOver(float) {
  unschedule(kShootKey);
  // Dropping its own key as well means a direct call leaves no second round-over waiting.
  unschedule(kRoundOverKey);
  // The throw waits one more gap after firing ends. Without a leader there is nothing to throw.
  if (m_pMajorSword)
    scheduleOnce([this](float dt) { advancedLightSwordFinalShoot(dt); }, config_lightSwords_shootGap, kFinalKey);
  showAim(false);
}

void AdvancedLightSwordManager::advancedLightSwordFinalShoot(float) {
  if (AdvancedLightSword* l = leader()) {
    // From here the leader collides with the e_swordMask kinds instead of passing through them as
    // it did since launch.
    l->setInteractionBitmask(e_swordMask, e_swordRearMask, e_noInteractionMask);
    turnLeaderTo(l->getSwordDestPos());
    // The halt comes before the new drive so that the drift and old forces do not bend the throw;
    // the raised limit lets the sword exceed the 250 of its launch.
    l->stopCurSword(false);
    l->setSwordSpeedLimit(AdvancedLightSword::s_maxSpeed);
    l->drive(l->getSwordDestPos() - l->getPosition(), config_lightSwords_driveForce);
  }
  unschedule(kFinalKey);
  m_bFinalShot = true;
  // The round is announced once, even if this runs again after the state has reached e_roundOver.
  if (m_iShootState == e_roundOver) return;
  m_iShootState = e_roundOver;
  eng::logInfo("advanced light swords: the leader is thrown; %d fired", m_iFiredCount);
  swordAllDead();
}

void AdvancedLightSwordManager::update(float) {
  SwordBase* l = m_pMajorSword.get();
  if (!l || !m_pAimArrow->isVisible()) return;
  const eng::Vec2 from = l->getSpritePosition();
  const eng::Vec2 to = l->getSwordDestPos();
  const eng::Vec2 d = to - from;
  // The arrow picture is not stretched. With a width of 200 and a finger 300 away its right end
  // sits on the target and it starts 100 from the sword; at 150 away it is pinned to the sword
  // instead and reaches 50 past the target, so it does not stick out behind the sword.
  if (d.length() < m_pAimArrow->getContentSize().width) {
    m_pAimArrow->setAnchorPoint({0, 0.5f});
    m_pAimArrow->setPosition(from);
  } else {
    m_pAimArrow->setAnchorPoint({1, 0.5f});
    m_pAimArrow->setPosition(to);
  }
  m_pAimArrow->setRotation(-std::atan2(d.y, d.x) * kDegrees);
  m_pAimPoint->setPosition(to);
}

eng::Vec2 AdvancedLightSwordManager::getCurMajorPosition() const {
  // After the throw the leader may still be flying, but its position is no longer reported.
  return m_iShootState == e_roundOver ? eng::Vec2(-1, -1) : SubSwordManagerBase::getCurMajorPosition();
}

// ---------------------------------------------------------------- losses and hits

void AdvancedLightSwordManager::removeSword(SwordBase* sword) {
  // Holds a reference until the end of the method, since taking the sword out may release the last
  // other one and the pointer is still compared below.
  eng::RefPtr<SwordBase> keep(sword);
  if (!takeOutSword(sword)) return;
  if (sword == m_pMajorSword.get()) m_pMajorSword = nullptr;
  // Fired swords dying never end the round; the leader's loss does.
  if (m_pMajorSword || m_iShootState == e_roundOver) return;
  // The timers would otherwise go on for a leader that is gone, and the final throw would still be
  // due.
  unschedule(kShootKey);
  unschedule(kRoundOverKey);
  unschedule(kFinalKey);
  showAim(false);
  m_iShootState = e_roundOver;
  swordAllDead();
}

void AdvancedLightSwordManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind,
                                                         const std::string& name) {
  if (!sword) return;
  // The effect is played even for hits that cost the leader nothing; only the life loss below is
  // skipped.
  dealALSwordCollisionEffect(sword, kind, name);
  // Before its throw the leader passes through everything but the border.
  if (sword == m_pMajorSword.get() && kind != e_objBoundary && !m_bFinalShot) return;
  swordLifeTimeDeal(sword, kind);
}

// One row per kind of object hit. Walls and stone doors leave a substitute sword behind; the
// border has no row.
const SwordHitStyle AdvancedLightSwordManager::s_hitStyle = {
    .substituteKind = e_lightSwords,
    .rows = {
        {.kind = e_objEnemy, .effect = e_hitEnemy1, .turn = SwordHitTurn::e_random},
        {.kind = e_objObstacle, .effect = e_swordsHit1, .scale = 1.0f, .leavesSubstitute = true},
        {.kind = e_objStoneDoor, .effect = e_swordsHit1, .scale = 1.0f, .leavesSubstitute = true},
        {.kind = e_objRangedWeapon, .effect = e_enemyHit, .turn = SwordHitTurn::e_backAlongSword,
         .namedVariant = true},
        {.kind = e_objLaser, .effect = e_swordsHit1, .scale = 1.0f},
        {.kind = e_objBossNoAttack, .effect = e_swordsHit1, .scale = 1.0f},
    },
};

void AdvancedLightSwordManager::dealALSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind,
                                                           const std::string& name) {
  playSwordHitEffect(s_hitStyle, sword, kind, name);
}

void AdvancedLightSwordManager::clearAllSwords() {
  // Timers go first: one left running could fire from, or throw, the leader of the next launch.
  // The fired count stays readable until that launch resets it.
  unschedule(kShootKey);
  unschedule(kRoundOverKey);
  unschedule(kFinalKey);
  showAim(false);
  m_bShooting = false;
  m_bFinalShot = false;
  m_iShootState = e_idle;
  SubSwordManagerBase::clearAllSwords();
}

ASSET_CONTRACT(advancedLightSwords) {
  c.file(AdvancedLightSword::kPicture)
      .node("body")
      .node("body/shotSword")
      .node("body/lightSword")
      .node("body/shotAni")
      .animation("stand")
      .animation("shot")
      .animation("dispose");
  c.file(AdvancedLightSwordManager::kAimArrow);
  c.file(AdvancedLightSwordManager::kAimPoint);
}

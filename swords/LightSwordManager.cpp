/*
 * Launches one leading light sword, splits it on a timer, and splits the leader again after
 * losses. A launch schedules swordDivideStart, which clears the old sub-swords and adds new ones;
 * removeSword then passes on the lead and starts or shortens the countdown that update runs down
 * to the next split. The set of flying swords, the leader pointer and the countdown flag are
 * shared by these steps, so a lost sword has to leave the set before a new leader is sought.
 */
#include "swords/LightSwordManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "swords/NormalLightSword.h"

bool LightSwordManager::init() {
  if (!SubSwordManagerBase::init()) return false;
  m_soundEvent.Init(16, true);
  m_shootSoundEvent.Init(17, true);
  m_divideSoundEvent.Init(18, true);
  return true;
}

void LightSwordManager::onEnter() {
  SubSwordManagerBase::onEnter();
  scheduleUpdate();
  // One kit a frame over the opening frames: a launch and its split find
  // their pictures, bodies and welds built.
  schedule([this](float) {
    if (!m_pictures.preloadOne(NormalLightSword::kPicture, kPreloadedPictures, NormalLightSword::makeKitParts))
      unschedule(kPreloadKey);
  }, kPreloadKey);
}

void LightSwordManager::onExit() {
  unscheduleUpdate();
  SubSwordManagerBase::onExit();
}

namespace {

// Wording for the log line only; a kind without a case is logged as "something".
const char* hitName(CollisionObjectKind kind) {
  switch (kind) {
    case e_objEnemy: return "an enemy";
    case e_objBoundary: return "the border";
    case e_objObstacle: return "an obstacle";
    case e_objStoneDoor: return "a stone door";
    case e_objRangedWeapon: return "a projectile";
    case e_objLaser: return "a laser";
    case e_objProps: return "a pick-up";
    case e_objBossNoAttack: return "boss armour";
    default: return "something";
  }
}

}  // namespace

NormalLightSword* LightSwordManager::light(SwordBase* s) { return dynamic_cast<NormalLightSword*>(s); }

// Used after a launch and after a countdown. The shared key lets the last loss or a level's end
// cancel a split that is still waiting.
void LightSwordManager::scheduleDivide() {
  scheduleOnce([this](float) { swordDivideStart(); }, kDivideDelay, kDivideKey);
}

// ---------------------------------------------------------------- launch and split

void LightSwordManager::shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) {
  NormalLightSword* s = NormalLightSword::create(start, 0, 0, 0);
  // A launch that fails leaves no split scheduled.
  if (!launchMajorSword(s, vec, propertyKind)) return;
  s->setATK(50);
  scheduleDivide();
  s->playDivideAni();
  eng::logInfo("light swords: launched from (%.0f, %.0f) towards (%.0f, %.0f)", start.x, start.y, start.x + vec.x,
               start.y + vec.y);
}

// Old sub-swords go before new ones come, so each split starts again from the leader alone.
// Without a leader nothing is split.
void LightSwordManager::swordDivideStart() {
  if (!m_pMajorSword) return;
  divideRemoveOtherSword();
  unschedule(kDivideKey);
  m_divideSoundEvent.Play();
  divideMajorSword(4, 5000);
  eng::logInfo("light swords: split into %zu", m_swords.size());
}

// The remaining sub-swords make way for the new ones: no bursts, no loss.
void LightSwordManager::divideRemoveOtherSword() {
  // Taking swords out here bypasses removeSword, so no countdown starts and no new leader is
  // sought. The loop goes on from the iterator erase returns, as the erased one is no longer
  // valid.
  for (auto it = m_swords.begin(); it != m_swords.end();) {
    if (it->get() == m_pMajorSword.get()) {
      ++it;
      continue;
    }
    (*it)->setSwordInvild();
    it = m_swords.erase(it);
  }
}

// Adds count swords around the leader, each with a larger second argument (5, 10, 15, 20 for four)
// and a stronger sideways push. The leader gets the same forward force but no push.
void LightSwordManager::divideMajorSword(int count, float speed) {
  if (count > 31 || !m_pMajorSword) return;
  SwordBase* major = m_pMajorSword.get();
  const eng::Vec2 v = major->getVelocity();
  for (int i = 0; i < count; ++i) {
    // The first sword gets 25 plus up to 20 at random, the fourth 40 plus up to 20, so their
    // ranges overlap.
    const float radius = 5.f * (i + 1) + 20 + eng::Random::rand01() * 20;
    NormalLightSword* s = NormalLightSword::create(major->getPosition(), 5 * (i + 1), major->getSpriteRotation(), radius);
    if (!s) continue;
    // Even ones leave to the left of the flight, odd ones to the right.
    eng::Vec2 side = i % 2 == 0 ? eng::Vec2(-v.y, v.x) : eng::Vec2(v.y, -v.x);
    // A leader at rest has no sideways direction to normalize, so the swords part straight up and
    // down instead.
    if (side.length() == 0) side = eng::Vec2(0, i % 2 == 0 ? 5.f : -5.f);
    // With a speed of 5000 and four swords the pushes are 1250, 2500, 3750 and 5000, so 1250 and
    // 3750 go left and the other two right.
    side = side.getNormalized() * (speed * (i + 1) / count);
    s->setForceAndVec(v * 25, side);
    addChild(s);
    m_swords.insert(s);
    s->setATK(50);
  }
  major->setForceAndVec(v * 25, eng::Vec2());
  major->setATK(50);
  if (NormalLightSword* l = light(major)) l->setDivideTail(true);
}

// ---------------------------------------------------------------- steering

bool LightSwordManager::driveSword(const eng::Vec2& target, const eng::Vec2& offset) {
  // All swords aim at the same point, each from its own place: target (500, 300) with offset (0,
  // 20) gives a sword at (400, 300) the vector (100, 20).
  for (const auto& s : m_swords) s->drive(target + offset - s->getPosition(), 1);
  return true;
}

// ---------------------------------------------------------------- losses

void LightSwordManager::removeSword(SwordBase* sword) {
  // Holds a reference to the end of the method, because the sword is still read after it has been
  // taken out.
  eng::RefPtr<SwordBase> keep(sword);
  if (!takeOutSword(sword)) return;
  if (sword == m_pMajorSword.get()) searchNextMajorSword(sword->getSwordPropertyKind());

  if (m_pMajorSword && !m_swords.empty()) {
    // The first loss after a full split leaves four and starts the countdown at 2.8 s. Three more
    // losses in quick succession would leave 2.1, 1.4 and 0.7 s. A cut made while no countdown
    // runs has no effect, since the next start sets the time afresh.
    if (m_swords.size() == 4) startDivideCountDown();
    else m_fDivideCountDown -= kCountDownCut;
    return;
  }
  // No sword or no leader is left, so a waiting split has to go too.
  unschedule(kDivideKey);
  swordAllDead();
  m_bDivideCountDown = false;
}

// The lost sword must already be out of m_swords, or it would be found nearest to itself at
// distance 0.
void LightSwordManager::searchNextMajorSword(SwordPropertyKind kind) {
  const eng::Vec2 from = m_pMajorSword ? m_pMajorSword->getSpritePosition() : eng::Vec2();
  SwordBase* next = nullptr;
  // Distances are compared as squares, so this bound stands for 10000 units; a sword that far off
  // or farther is not chosen.
  float nearest = 100000000.f;
  for (const auto& s : m_swords) {
    const float d = (s->getSpritePosition() - from).lengthSquared();
    if (d < nearest) {
      nearest = d;
      next = s.get();
    }
  }
  m_pMajorSword = next;
  if (!next) return;
  next->resetMajorSwordAttribute();
  next->setSwordPropertyKind(kind, 0.5f);
  if (m_bDivideCountDown)
    if (NormalLightSword* l = light(next)) l->setDivideTail(false);
}

void LightSwordManager::startDivideCountDown() {
  m_bDivideCountDown = true;
  m_fDivideCountDown = kDivideCountDown;
  if (NormalLightSword* l = light(m_pMajorSword.get())) l->setDivideTail(false);
}

void LightSwordManager::update(float dt) {
  if (!m_bDivideCountDown || m_swords.empty()) return;
  m_fDivideCountDown -= dt;
  SwordBase* major = m_pMajorSword.get();
  // Running out does not split at once: the usual 0.8 s delay follows, so with no further loss the
  // split comes about 3.6 s after the countdown began.
  if (m_fDivideCountDown < 0) {
    m_bDivideCountDown = false;
    scheduleDivide();
    if (major) major->setATK(50);
    if (NormalLightSword* l = light(major)) l->playDivideAni();
    return;
  }
  // The sub-swords' tails thin to nothing; the leader's grows and deepens.
  for (const auto& s : m_swords)
    if (s.get() != major)
      if (NormalLightSword* l = light(s.get())) l->setTailStroke(m_fDivideCountDown / kDivideCountDown * 9);
  // Halfway, at 1.4 s, the sub-swords' tails are down to 4.5 while the leader's has grown to 13.5
  // with colour (117, 198, 255). The time left is between 0 and 2.8 here, so p stays within 0 to 1
  // and the colour values fit a byte.
  if (NormalLightSword* l = light(major)) {
    const float p = (kDivideCountDown - m_fDivideCountDown) / kDivideCountDown;
    l->setTailStroke(9 + 9 * p);
    l->setTailColor(eng::Color3B(uint8_t(152 - 70 * p), uint8_t(245 - 93 * p), 255));
  }
}

// ---------------------------------------------------------------- hits

void LightSwordManager::dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) {
  if (!sword) return;
  // Logged before swordLifeTimeDeal, so the life shown is the one before this hit is charged.
  eng::logInfo("light swords: one hits %s (life %d, costs %d) with %zu flying", hitName(kind), sword->getLifeTime(),
               lifeDeduction(kind), m_swords.size());
  dealNLSwordCollisionEffect(sword, kind, name);
  swordLifeTimeDeal(sword, kind);
}

// Fields a row leaves out take the defaults of the row type. Obstacles and stone doors are the two
// kinds that ask for a substitute to be left behind.
const SwordHitStyle LightSwordManager::s_hitStyle = {
    .substituteKind = e_swords,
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

void LightSwordManager::dealNLSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind,
                                                   const std::string& name) {
  playSwordHitEffect(s_hitStyle, sword, kind, name);
}

// ---------------------------------------------------------------- level end

void LightSwordManager::clearAllSwords() {
  // The split timer and the countdown are stopped before the swords go, so neither can act on a
  // cleared field.
  unschedule(kDivideKey);
  m_bDivideCountDown = false;
  SubSwordManagerBase::clearAllSwords();
}

/*
 * Builds a boss from two parts on one look, a melee part with its fireball and a summoning part,
 * and decides which of them is told to charge next. initFire loads the look, adds the parts
 * described by the constants and closes with finishBoss. doAction then lets both parts act and
 * picks the next charge from the state that leaves behind.
 */
#include "enemies/FireBoss.h"

#include "enemies/HpBarGap.h"
#include "enemies/MeleeModel.h"
#include "enemies/SummonModel.h"
#include "engine/studio/AssetContract.h"

ASSET_CONTRACT(fireBoss) {
  c.file(FireBoss::kFile)
      .node("meleeBody/body/palm")
      .node("meleeBody/body/palm/HurtCollision", eng::NodeKind::BONE)
      .node("meleeBody/diePlist/die", eng::NodeKind::PARTICLE)
      .node("attackBall/body/NormalCollision", eng::NodeKind::BONE)
      .node("sunmonBody/body/palm")
      .node("sunmonBody/body/palm/HurtCollision", eng::NodeKind::BONE)
      .node("sunmonBody/diePlist/die", eng::NodeKind::PARTICLE);
  // Both parts need the same seven animations; the fireball has a set of its own below.
  for (const char* file : {FireBoss::kMeleeFile, FireBoss::kSummonFile})
    c.file(file).animation("stand").animation("charge1").animation("charge2").animation("attack")
        .animation("hurt").animation("die").animation("dieStand");
  c.file(FireBoss::kMeleeFile).timelineFor(FireBoss::kFile, "meleeBody");
  c.file(FireBoss::kSummonFile).timelineFor(FireBoss::kFile, "sunmonBody");
  c.file(FireBoss::kAttackFile)
      .animation("stand").animation("charge").animation("charge1").animation("charge2").animation("charge3")
      .animation("chargeFull").animation("attack").animation("attackOnShield")
      .timelineFor(FireBoss::kFile, "attackBall");
}

namespace {

const BossDef kBoss = {.file = FireBoss::kFile,
                       .scale = 1,
                       .segment = HpBarGap::s_fireBossHpGapValue,
                       .dieRed = 1, .dieGreen = 1, .dieBlue = 0,
                       .dieVoiceSound = 63,
                       .dieSound = 64,
                       .blowSound = 78,
                       .summonLimit = 4};

// 650 * 7 gives this part 4550 hit points, against 3900 for the summoning part.
const MeleeModelDef kMelee = {.timelineFile = FireBoss::kMeleeFile,
                              .attackTimelineFile = FireBoss::kAttackFile,
                              .bodyPath = {"body", "palm"},
                              .hp = 650 * 7};

const SummonModelDef kSummon = {.timelineFile = FireBoss::kSummonFile,
                                .bodyPath = {"body", "palm"},
                                .types = {e_adJumpMonster, e_noHandMonster},
                                .hp = 650 * 6};

}  // namespace

FireBoss* FireBoss::create(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  return eng::createWith(&FireBoss::initFire, pos, heroPos);
}

bool FireBoss::initFire(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  // The parts are looked up under m_pLookNode, so the look has to be loaded first. A part that
  // could not be made does not fail the boss here, and doAction counts a null part as dead.
  if (!initLook(kBoss, pos, heroPos)) return false;
  initMeleeModel();
  initSummonModel();
  return finishBoss();
}

void FireBoss::initMeleeModel() {
  auto* part = addPart(MeleeModel::create(m_pLookNode->getChildByName("meleeBody"),
                                          m_pLookNode->getChildByName("attackBall"), m_heroPos, kMelee),
                       "meleeBody");
  if (part) part->setSounds(60, 0, 61, 62);
}

void FireBoss::initSummonModel() {
  // The child's name is spelled as in the contract above; correcting it here alone would break the
  // lookup.
  m_pSummon = addPart(SummonModel::create(m_pLookNode->getChildByName("sunmonBody"), m_heroPos, kSummon), "sunmonBody");
  if (m_pSummon) m_pSummon->setHurtSound(62);
}

void FireBoss::doAction() {
  if (m_bDying) return;
  limitSummon(m_pSummon);
  if (m_pSummon) m_pSummon->doAction();
  if (m_pMelee) m_pMelee->doAction();
  // Read after both doAction calls, so what the parts did in this round already counts.
  const bool meleeAlive = m_pMelee && m_pMelee->isAlive();
  const bool summonAlive = m_pSummon && m_pSummon->isAlive();
  if (!meleeAlive) {
    // Also reached when both parts are dead.
    if (m_pSummon) m_pSummon->nextDoCharge();
  } else if (!summonAlive) {
    // m_pMelee cannot be null here, because meleeAlive was true.
    m_pMelee->nextDoCharge();
  } else if (m_pMelee->isCharge() || m_pSummon->isCharge()) {
    m_iNoChargeRounds = 0;
  } else {
    // Both parts live and neither is charging, so the melee part is told to; the summoning part
    // gets this call just when the melee part is dead or absent.
    m_pMelee->nextDoCharge();
    m_iNoChargeRounds = 0;
  }
  updateHp();
}

/*
 * Assembles a boss from three separately damaged parts and keeps their attacks staggered. Creation
 * builds the common look first, then hangs a melee, a shot and a summon part on its child nodes,
 * each driven by its own timeline file and a constant definition below. Each round doAction lets
 * the living boss's parts act, then looks at how many of them are charging and corrects the two
 * extremes, none and all three.
 */
#include "enemies/IceBoss.h"

#include <cmath>

#include "enemies/HpBarGap.h"
#include "enemies/MeleeModel.h"
#include "enemies/ShotModel.h"
#include "enemies/SummonModel.h"
#include "engine/core/Random.h"
#include "engine/studio/AssetContract.h"

ASSET_CONTRACT(iceBoss) {
  c.file(IceBoss::kFile)
      .node("melee/body/hand1/hand2/hand3/weapon")
      .node("melee/body/hand1/hand2/hand3/weapon/HurtCollision", eng::NodeKind::BONE)
      .node("melee/diePlist/die", eng::NodeKind::PARTICLE)
      .node("attackBall/body/NormalCollision", eng::NodeKind::BONE)
      .node("shot/body/bossBody/weapon")
      .node("shot/body/bossBody/weapon/HurtCollision", eng::NodeKind::BONE)
      .node("shot/diePlist/die", eng::NodeKind::PARTICLE)
      .node("body/body/hand2/weapon")
      .node("body/body/hand2/weapon/HurtCollision", eng::NodeKind::BONE)
      .node("body/diePlist/die", eng::NodeKind::PARTICLE);
  // These two bodies share one set of animation names; the shot body below differs, with attack1
  // to attack3 in place of charges.
  for (const char* file : {IceBoss::kMeleeFile, IceBoss::kSummonFile})
    c.file(file).animation("stand").animation("charge1").animation("charge2").animation("attack")
        .animation("hurt").animation("die").animation("dieStand");
  c.file(IceBoss::kShotFile).animation("stand").animation("attack1").animation("attack2").animation("attack3")
      .animation("hurt").animation("die").animation("dieStand").timelineFor(IceBoss::kFile, "shot");
  // Ties a timeline file to the child of the boss look that it animates. The child names are the
  // same ones the init methods look up, so a renamed child has to change in both places.
  c.file(IceBoss::kMeleeFile).timelineFor(IceBoss::kFile, "melee");
  c.file(IceBoss::kSummonFile).timelineFor(IceBoss::kFile, "body");
  c.file(IceBoss::kAttackFile)
      .animation("stand").animation("charge").animation("charge1").animation("charge2").animation("charge3")
      .animation("chargeFull").animation("attack").animation("attackOnShield")
      .timelineFor(IceBoss::kFile, "attackBall");
}

namespace {

const BossDef kBoss = {.file = IceBoss::kFile,
                       .scale = 0.9f,
                       .segment = HpBarGap::s_iceBossHpGapValue,
                       .dieRed = 0, .dieGreen = 1, .dieBlue = 1,
                       .dieVoiceSound = 68,
                       .dieSound = 69,
                       .summonLimit = 4};

// Part health is written as whole bar segments of 550, the boss's segment value: 8 here make 4400,
// 7 for the shot part 3850 and 5 for the summon part 2750. If the segment value changes, these
// factors have to follow, or the last segment no longer comes out full.
const MeleeModelDef kMelee = {.timelineFile = IceBoss::kMeleeFile,
                              .attackTimelineFile = IceBoss::kAttackFile,
                              .bodyPath = {"body", "hand1", "hand2", "hand3", "weapon"},
                              .hp = 550 * 8,
                              .trackHero = true};

const ShotModelDef kShot = {.timelineFile = IceBoss::kShotFile,
                            .bodyPath = {"body", "bossBody", "weapon"},
                            .shotNodePath = {"body", "bossBody", "weapon"},
                            .spreadUp = 100,
                            .spreadDown = 50,
                            .shotsPerVolley = 4,
                            .hp = 550 * 7,
                            .kind = e_iceBossWeapon};

const SummonModelDef kSummon = {.timelineFile = IceBoss::kSummonFile,
                                .bodyPath = {"body", "hand2", "weapon"},
                                .types = {e_jumpMonster, e_noHandMonster, e_ghostMonster},
                                .hp = 550 * 5};

}  // namespace

IceBoss* IceBoss::create(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  return eng::createWith(&IceBoss::initIce, pos, heroPos);
}

bool IceBoss::initIce(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  // The look must exist before the parts, because each of them is built on a child of m_pLookNode.
  if (!initLook(kBoss, pos, heroPos)) return false;
  initMeleeModel();
  initShotModel();
  initSummonModel();
  return finishBoss();
}

void IceBoss::initMeleeModel() {
  auto* part = addPart(MeleeModel::create(m_pLookNode->getChildByName("melee"),
                                          m_pLookNode->getChildByName("attackBall"), m_heroPos, kMelee),
                       "melee");
  if (part) part->setSounds(65, 0, 0, 67);
}

void IceBoss::initShotModel() {
  m_pShot = addPart(ShotModel::create(m_pLookNode->getChildByName("shot"), nullptr, m_heroPos, kShot), "shot");
  if (m_pShot) m_pShot->setSounds(0, 66, 67);
}

void IceBoss::initSummonModel() {
  m_pSummon = addPart(SummonModel::create(m_pLookNode->getChildByName("body"), m_heroPos, kSummon), "body");
  if (m_pSummon) m_pSummon->setHurtSound(67);
}

void IceBoss::doAction() {
  if (m_bDying) return;
  limitSummon(m_pSummon);
  std::vector<ModelBase*> charging;
  for (ModelBase* part : std::initializer_list<ModelBase*>{m_pSummon, m_pMelee, m_pShot}) {
    // A part pointer can be null, so it is tested before use; the charge state is read only after
    // the part has acted, so it reflects this round's choice.
    if (!part) continue;
    part->doAction();
    if (part->isCharge()) charging.push_back(part);
  }
  if (charging.empty()) {
    // Nobody is preparing an attack, so one part is made to; the list gives the order of
    // preference, melee first.
    chargeFirstAlive({m_pMelee, m_pShot, m_pSummon});
  } else if (charging.size() == 3) {
    // Scales the random integer by 2^-31 to a fraction and picks one of three. For 1610612736 the
    // fraction is 0.75, times 3 is 2.25, so index 2, the shot part, is sent back to standing. The
    // min keeps the index inside the list.
    const double r = double(eng::Random::randInt()) * std::ldexp(1.0, -31);
    charging[std::min<size_t>(2, size_t(std::floor(r * 3)))]->forceStand();
  }
  m_iNoChargeRounds = 0;
}

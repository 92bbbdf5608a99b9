/*
 * Assembles a boss from four independent parts and balances their attacks each round. The
 * constants describe each part's files, node paths, health and firing; initTower loads the look,
 * builds the parts on its child nodes and then finishes the boss. doAction lets every part act
 * first, then looks at which ones are charging, starts one if none is and cancels random ones
 * above two. A part that could not be made stays null and is skipped, so the rest still work.
 */
#include "enemies/TowerBoss.h"

#include <cmath>

#include "enemies/HpBarGap.h"
#include "enemies/LaserModel.h"
#include "enemies/MeleeModel.h"
#include "enemies/ShotModel.h"
#include "enemies/SummonModel.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/AssetContract.h"

// States the nodes, animations and events the boss and its parts rely on by name. The paths repeat
// the bodyPath and shotNodePath lists below, prefixed with the part's node: "Head" plus kShot's
// shotNodePath gives the weaponPoint entry. A renamed node has to change in both places.
ASSET_CONTRACT(towerBoss) {
  c.file(TowerBoss::kFile)
      .node("LeftHand/body/weapon/attackPoint")
      .node("LeftHand/body/weapon/attackPoint/HurtCollision", eng::NodeKind::BONE)
      .node("LeftHand/diePlist/die", eng::NodeKind::PARTICLE)
      .node("RightHand/body/weapon")
      .node("RightHand/body/weapon/HurtCollision", eng::NodeKind::BONE)
      .node("RightHand/light/Particle_1", eng::NodeKind::PARTICLE)
      .node("RightHand/diePlist/die", eng::NodeKind::PARTICLE)
      .node("attackBall/body/NormalCollision", eng::NodeKind::BONE)
      .node("Head/body/hand1/hand2/hand3/hand4/weapon/weaponPoint")
      .node("Head/body/hand1/hand2/hand3/hand4/weapon/HurtCollision", eng::NodeKind::BONE)
      .node("Head/diePlist/die", eng::NodeKind::PARTICLE)
      .node("SumBody/bossBody/hand1/hand2/hand3/hand4")
      .node("SumBody/bossBody/hand1/hand2/hand3/hand4/HurtCollision", eng::NodeKind::BONE)
      .node("SumBody/diePlist/die", eng::NodeKind::PARTICLE)
      .node(TowerBoss::kMaskNode);
  // The laser part has its own set of names, one per height and one per move between neighbouring
  // heights; there is no direct move from low to top.
  c.file(TowerBoss::kLaserPartFile)
      .animation("standLow").animation("standMiddle").animation("standTop")
      .animation("lowToMiddle").animation("middleToTop").animation("middleToLow").animation("topToMiddle")
      .animation("attackLow").animation("attackMiddle").animation("attackTop")
      .animation("hurtLow").animation("hurtMiddle").animation("hurtTop")
      .animation("dieLow").animation("dieMiddle").animation("dieTop")
      .animation("lowStand").animation("middleStand").animation("topStand")
      .event("attackLow", "attackLow").event("attackMiddle", "attackMiddle").event("attackTop", "attackTop")
      .timelineFor(TowerBoss::kFile, "LeftHand");
  c.file(TowerBoss::kLaserFile).animation("attack").event("attackLaser", "attack");
  // The melee and summon parts use the same seven animation names, so one loop covers both files.
  for (const char* file : {TowerBoss::kMeleeFile, TowerBoss::kSummonFile})
    c.file(file).animation("stand").animation("charge1").animation("charge2").animation("attack")
        .animation("hurt").animation("die").animation("dieStand");
  c.file(TowerBoss::kShotFile).animation("stand").animation("attack1").animation("attack2").animation("attack3")
      .animation("hurt").animation("die").animation("dieStand").timelineFor(TowerBoss::kFile, "Head");
  // Ties a part's timeline file to the node it runs on, the same node name that the init methods
  // look up.
  c.file(TowerBoss::kMeleeFile).timelineFor(TowerBoss::kFile, "RightHand");
  c.file(TowerBoss::kSummonFile).timelineFor(TowerBoss::kFile, "SumBody");
  c.file(TowerBoss::kAttackFile)
      .animation("stand").animation("charge").animation("charge1").animation("charge2").animation("charge3")
      .animation("chargeFull").animation("attack").animation("attackOnShield")
      .timelineFor(TowerBoss::kFile, "attackBall");
}

namespace {

// Designated initialisers must keep the order in which the struct declares its fields; fields left
// out keep their defaults.
const BossDef kBoss = {.file = TowerBoss::kFile,
                       .scale = 1,
                       .segment = HpBarGap::s_towerBossHpGapValue,
                       .dieRed = 1, .dieGreen = 1, .dieBlue = 1,
                       .dieVoiceSound = 75,
                       .dieSound = 76,
                       .blowSound = 123,
                       .summonLimit = 6};

// The parts' health values are multiples of 650: 9, 10, 8 and 7 times, 22100 in total.
const LaserModelDef kLaser = {.timelineFile = TowerBoss::kLaserPartFile,
                              .laserFile = TowerBoss::kLaserFile,
                              .bodyPath = {"body", "weapon", "attackPoint"},
                              .hp = 650 * 9};

const MeleeModelDef kMelee = {.timelineFile = TowerBoss::kMeleeFile,
                              .attackTimelineFile = TowerBoss::kAttackFile,
                              .bodyPath = {"body", "weapon"},
                              .hp = 650 * 10,
                              .trackHero = true,
                              .heroRaise = TowerBoss::kMeleeHeroRaise};

// No bullet timeline is given, so shots leave from "weaponPoint". Five shots make the volley last
// 5 * 0.2 + 0.05 = 1.05 s before "attack3".
const ShotModelDef kShot = {.timelineFile = TowerBoss::kShotFile,
                            .bodyPath = {"body", "hand1", "hand2", "hand3", "hand4", "weapon"},
                            .shotNodePath = {"body", "hand1", "hand2", "hand3", "hand4", "weapon", "weaponPoint"},
                            .spreadUp = 200,
                            .spreadDown = 200,
                            .shotsPerVolley = 5,
                            .hp = 650 * 8,
                            .kind = e_towerBossWeapon};

// Neither type is among those SummonModel puts on the ground, so both appear in free cells. They
// are drawn with equal chance.
const SummonModelDef kSummon = {.timelineFile = TowerBoss::kSummonFile,
                                .bodyPath = {"bossBody", "hand1", "hand2", "hand3", "hand4"},
                                .types = {e_ghostMonster, e_noHandMonster},
                                .hp = 650 * 7};

}  // namespace

TowerBoss* TowerBoss::create(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  return eng::createWith(&TowerBoss::initTower, pos, heroPos);
}

bool TowerBoss::initTower(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  // Has to come first: the init methods below look up their nodes under m_pLookNode. finishBoss
  // comes last, once the parts have been added.
  if (!initLook(kBoss, pos, heroPos)) return false;
  initLaserModel();
  initMeleeModel();
  initShotModel();
  initSummonModel();
  if (m_pMelee)
    if (auto* light = dynamic_cast<eng::ParticleSystem*>(m_pMelee->getModelNode()->getChildByPath("light/Particle_1"))) {
      // With free positions, particles already emitted stay where they are while the hand moves
      // on.
      light->setPositionType(eng::ParticleSystem::PositionType::FREE);
      light->setStartAlphaGradient(true);
    }
  return finishBoss();
}

void TowerBoss::initLaserModel() {
  auto* part = addPart(LaserModel::create(m_pLookNode->getChildByName("LeftHand"), m_heroPos, kLaser), "LeftHand");
  if (!part) return;
  part->setATK(kLaserATK);
  part->setSounds(70, 74);
  // The mask node is handed over before the mask is switched off, so the part starts without it.
  part->setMaskNode(m_pLookNode->getChildByName(kMaskNode));
  part->setLayerMask(false);
}

void TowerBoss::initMeleeModel() {
  auto* part = addPart(MeleeModel::create(m_pLookNode->getChildByName("RightHand"),
                                          m_pLookNode->getChildByName("attackBall"), m_heroPos, kMelee),
                       "RightHand");
  if (part) part->setSounds(0, 0, 71, 74);
}

void TowerBoss::initShotModel() {
  // The null bullet node means there are no bullets to hide or bring back.
  m_pShot = addPart(ShotModel::create(m_pLookNode->getChildByName("Head"), nullptr, m_heroPos, kShot), "Head");
  if (!m_pShot) return;
  m_pShot->setATK(kShotATK);
  m_pShot->setSounds(0, 73, 74);
}

void TowerBoss::initSummonModel() {
  m_pSummon = addPart(SummonModel::create(m_pLookNode->getChildByName("SumBody"), m_heroPos, kSummon), "SumBody");
  if (m_pSummon) m_pSummon->setHurtSound(74);
}

void TowerBoss::doAction() {
  if (m_bDying) return;
  // Done before the parts act, so that the summon part decides this round with the current stop
  // flag.
  limitSummon(m_pSummon);
  std::vector<ModelBase*> charging;
  for (ModelBase* part : std::initializer_list<ModelBase*>{m_pSummon, m_pMelee, m_pShot, m_pLaser}) {
    if (!part) continue;
    part->doAction();
    // Asked after doAction, so a charge begun this round counts, and a part that has just attacked
    // does not.
    if (part->isCharge()) charging.push_back(part);
  }
  // The order here is one of preference and differs from the order of acting: the melee part is
  // asked first, the summon part last.
  if (charging.empty()) chargeFirstAlive({m_pMelee, m_pShot, m_pLaser, m_pSummon});
  // Cancels random charges until two are left. With all four charging, a draw of 0.9 picks index
  // 3, the laser; a draw of 0.1 then picks index 0, the summon part, and the melee and shot parts
  // keep charging.
  while (charging.size() > 2) {
    const double r = double(eng::Random::randInt()) * std::ldexp(1.0, -31);
    // The min keeps the pick inside the shrinking list.
    const size_t pick = std::min(charging.size() - 1, size_t(std::floor(r * double(charging.size()))));
    charging[pick]->forceStand();
    charging.erase(charging.begin() + long(pick));
  }
  m_iNoChargeRounds = 0;
}

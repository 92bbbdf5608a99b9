/*
 * Builds a boss around a single shot part and keeps it alternating between charging and firing.
 * initTown loads the look, adds the part, sets up the rain particles and asks for a charge in the
 * first round. From then on doAction runs the part and, whenever it ends a round without charging,
 * requests a charge for the next one. Contact with the hero is passed on as a blow with the part's
 * attack value.
 */
#include "enemies/TownBoss.h"

#include "enemies/HpBarGap.h"
#include "enemies/ShotModel.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/AssetContract.h"

// "bullet0" to "bullet4" match ShotModel::kBullets and the paths that bulletAt builds; a change in
// the number of bullets touches both.
ASSET_CONTRACT(townBoss) {
  c.file(TownBoss::kFile)
      .node("Body")
      .node("Body/body")
      .node("Body/body/HurtCollision", eng::NodeKind::BONE)
      .node("Body/body/attack")
      .node("Body/diePlist/die", eng::NodeKind::PARTICLE)
      .node("Body/rain/Particle_1", eng::NodeKind::PARTICLE)
      .node("BulletBody")
      .node("BulletBody/body/bullet0", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet1", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet2", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet3", eng::NodeKind::SPRITE)
      .node("BulletBody/body/bullet4", eng::NodeKind::SPRITE)
      .node("**/*highLight*", eng::NodeKind::SPRITE);
  c.file(TownBoss::kShotFile)
      .animation("stand")
      .animation("attack1")
      .animation("attack2")
      .animation("attack3")
      .animation("hurt")
      .animation("die")
      .animation("dieStand")
      .timelineFor(TownBoss::kFile, "Body");
  c.file(TownBoss::kBulletFile)
      .animation("bulletAppear")
      .animation("stand")
      .timelineFor(TownBoss::kFile, "BulletBody");
}

namespace {

constexpr int kChargeSound = 55, kAttackSound = 56, kHurtSound = 57;

const BossDef kBoss = {.file = TownBoss::kFile,
                       .scale = TownBoss::kScale,
                       .segment = HpBarGap::s_townBossHpGapValue,
                       .dieRed = 0, .dieGreen = 1, .dieBlue = 0,
                       .dieVoiceSound = 58,
                       .dieSound = 59};

// Four shots against five bullets: a volley hides "bullet0" to "bullet3", and "bullet4" stays
// visible until all are shown again.
const ShotModelDef kShot = {.timelineFile = TownBoss::kShotFile,
                            .bulletTimelineFile = TownBoss::kBulletFile,
                            .bodyPath = {"body"},
                            .shotNodePath = {"body", "attack"},
                            .spreadUp = 100,
                            .spreadDown = 100,
                            .shotsPerVolley = 4,
                            .hp = TownBoss::kPartHP,
                            .kind = e_townBossWeapon};

}  // namespace

TownBoss* TownBoss::create(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  return eng::createWith(&TownBoss::initTown, pos, heroPos);
}

bool TownBoss::initTown(const eng::Vec2& pos, const eng::Vec2& heroPos) {
  if (!initLook(kBoss, pos, heroPos)) return false;
  initShotModel();
  // The part is the whole fight here, so creation fails without it.
  if (!m_pShotModel) return false;
  // The cast gives null both for a missing node and for one of another type, and the rain is then
  // left alone.
  if (auto* rain = dynamic_cast<eng::ParticleSystem*>(m_pLookNode->getChildByPath("Body/rain/Particle_1"))) {
    rain->setPositionType(eng::ParticleSystem::PositionType::FREE);
    rain->setStartAlphaGradient(true);
  }
  if (!finishBoss()) return false;
  // She charges in her first round.
  m_pShotModel->nextDoCharge();
  return true;
}

void TownBoss::initShotModel() {
  eng::Node* model = m_pLookNode->getChildByName("Body");
  if (!model) {
    eng::logError("%s: no node 'Body'", kFile);
    return;
  }
  // "BulletBody" may be missing: the part is still made, and its shots leave from the "attack"
  // node.
  m_pShotModel = addPart(ShotModel::create(model, m_pLookNode->getChildByName("BulletBody"), m_heroPos, kShot), "Body");
  if (m_pShotModel) m_pShotModel->setSounds(kChargeSound, kAttackSound, kHurtSound);
}

void TownBoss::dealCollisionWithHero(eng::PhysicsBody* body) {
  // Only the part's own body counts; the null test keeps a null contact from matching a part that
  // has no body.
  if (m_pShotModel && body && body == m_pShotModel->getPhysicsBody())
    attackHeroSucceed(m_pShotModel->getATK(), e_objEnemy);
}

// ---------------------------------------------------------------- the round

void TownBoss::doAction() {
  if (!m_pShotModel || m_bDying) return;
  m_pShotModel->doAction();
  if (m_pShotModel->isCharge()) {
    m_iNoChargeRounds = 0;
    return;
  }
  // From 0 the counter reaches 1 at once, so a single round without a charge is enough. Round 1
  // charges, round 2 fires and requests a charge, round 3 charges again.
  ++m_iNoChargeRounds;
  if (m_iNoChargeRounds > 0) {
    m_pShotModel->nextDoCharge();
    m_iNoChargeRounds = 0;
  }
}

// The bot's sight and choices of the demon tower: the elevator's platform as
// ground, the ultimates the full soul container opens, the pick-ups, and the
// tower boss (his laser follows the elevator as an archer does; the shield
// takes his pestle and his head's volleys). Hooks of Bot::look, Bot::choose
// and Bot::steerPoint; what the bot sees elsewhere is in Bot.cpp.
#include <algorithm>

#include "battle/LevelChangeManager.h"
#include "battle/MainScreenPictures.h"
#include "common/Areas.h"
#include "enemies/EnemyManager.h"
#include "enemies/LaserModel.h"
#include "enemies/MeleeModel.h"
#include "enemies/ShotModel.h"
#include "enemies/TowerBoss.h"
#include "hosts/bot/Bot.h"
#include "mechanisms/ElevatorOrgan.h"
#include "mechanisms/GameOrganManager.h"
#include "mechanisms/PropsBase.h"
#include "mechanisms/PropsManager.h"
#include "mechanisms/SubPropsManager.h"
#include "swords/Hero.h"

namespace velmora {

namespace {

// A volley this close to the hero meets the shield; its bolts fly about this fast.
constexpr float kVolleyShield = 260;
constexpr float kVolleySpeed = 160;

// Healing grass is worth a detour for a hero with this much health or less
// (at the tower boss, before his parts).
constexpr int kHealBelow = 150;
// While the head is charged, no flight is begun this few frames or fewer
// before the round (it would still fly when the volley comes).
constexpr long kHeadWait = 200;
// A volley's shield comes before the lever while the round has this many
// frames left (the shield's attack ends 144 frames after it, the lever's
// flight some 60 more).
constexpr long kLeverLead = 220;

// The elevator platform of the tower maps (three tiles by one).
const eng::Size kPlatformSize(96, 32);

// The boss's warning that the laser is aimed: its mask node shown.
bool laserAimed(eng::Node* boss) {
  for (eng::Node* look : boss->getChildren())
    if (eng::Node* mask = look->getChildByName(TowerBoss::kMaskNode)) return mask->isVisible();
  return false;
}

}  // namespace

void Bot::lookTower(Sight& s, MainScreenPictures* world, GameOrganManager* organs, EnemyManager* enemies) const {
  if (Hero* hero = world->getHero(); hero && hero->getShieldOpen())
    s.shieldLeft = std::max(0.f, Hero::kShieldSeconds - hero->getShieldTime());
  // Pick-ups on the field: the grass heals the hero whole, a rune sends
  // homing sword lights at the enemies; a sword flown through one takes it.
  // (Only in the tower: the other areas' runs are measured without them.)
  LevelChangeManager* levels = world->getLevelManager();
  const bool tower = levels && isArea(int(levels->getCurLevelKind())) &&
                     areaDef(int(levels->getCurLevelKind())).soulContainer;
  if (PropsManager* props = tower ? world->getPropsManager() : nullptr)
    for (PropsKind kind : {e_bleedingGrass, e_swordFu}) {
      if (kind == e_bleedingGrass && s.heroHp > kHealBelow) continue;
      if (SubPropsManager* sub = props->getSubManager(kind))
        for (PropsBase* p : sub->getCurProps())
          if (p && p->getAlive()) s.pickUps.push_back(p->getPropPosition());
    }
  // The rest asks for the elevator (tower 7 on; the boss's level has one).
  if (!organs || !enemies || organs->getElevators().empty()) return;
  ElevatorOrgan* elevator = *organs->getElevators().begin();
  if (!elevator) return;
  // A sword launched from the top level down to the lever would break on the
  // platform under the hero's feet: it is ground for the flights.
  if (eng::Node* platform = elevator->getPlatformNode()) {
    const eng::Vec2 c = platform->getPosition();
    s.platform = eng::Rect(c.x - kPlatformSize.width / 2, c.y - kPlatformSize.height / 2, kPlatformSize.width,
                           kPlatformSize.height);
  }
  // The tower boss's parts. His laser aimed or charged at the elevator's
  // height fires there the next round (100, through the shield): the lever
  // takes the hero out of it.
  for (const auto& e : enemies->getLiveEnemies()) {
    auto* boss = dynamic_cast<TowerBoss*>(e.get());
    if (!boss) continue;
    s.towerBoss = true;
    if (m_trace && m_frame % 480 == 0) say("boss health %d", boss->getHP());
    MeleeModel* pestle = boss->getMeleeModel();
    ShotModel* head = boss->getShotModel();
    LaserModel* laser = boss->getLaserModel();
    s.pestleCharged = pestle && pestle->isAlive() && pestle->isCharge();
    // (shooting: the volley's bolts are about to leave)
    s.headCharged = head && head->isAlive() && head->getState() == ShotModel::e_charged;
    s.headShooting = head && head->isAlive() && head->getState() == ShotModel::e_shooting;
    // The red dusk over the field shows from the moment the laser is aimed
    // (a round before it fires): the whole round to ride out.
    if (laser && laser->isAlive() && 2 - laser->getLevel() == elevator->getHighLevel() &&
        (laser->isCharge() || laserAimed(boss)))
      s.boltComing = true;
  }
}

std::optional<Bot::Plan> Bot::chooseTowerBoss(const Sight& s) const {
  if (!s.towerBoss) return std::nullopt;
  Plan plan;
  plan.arrive = 36;
  auto shot = nearest(s.shots, s.hero);
  plan.sword = e_lightHeavy;
  if (!s.enemies.empty()) plan.target = *nearest(s.enemies, s.launchOrigin);
  // A volley on its way: the shield (3.5 s) over the hero when it arrives.
  // (A single lob of a summoned thrower is met by swords, as elsewhere.)
  const bool volley = s.shots.size() >= 3;
  const bool covered = shot && s.shieldLeft > shot->distance(s.hero) / kVolleySpeed + 0.3f;
  const bool shieldable = s.shieldButton && !s.enemies.empty();
  if (volley && !covered && shieldable && shot->distance(s.hero) < kVolleyShield) {
    plan.shot = true;  // now, not at the round's end
    return plan;
  }
  // Out of the laser's height (the light swords then break on the floor when
  // a shield is wanted before the round: towerSteer); a volley on its way
  // first while the round leaves time for the lever after its shield.
  const bool volleyFirst = volley && !covered && shieldable && framesToEnemyRound() > kLeverLead;
  if (s.boltComing && s.lever && !volleyFirst) {
    Plan lever;
    lever.target = *s.lever;
    lever.arrive = 8;
    lever.lever = true;
    return lever;
  }
  if (volley && !covered && shieldable) {
    plan.wait = true;
    return plan;
  }
  // A hurt hero: the pick-ups (the grass among them) before the boss's parts.
  if (s.heroHp <= kHealBelow && !s.pickUps.empty())
    if (auto grass = closestByFlight(s.pickUps, s.launchOrigin)) {
      Plan heal;
      heal.target = *grass;
      heal.arrive = 8;
      return heal;
    }
  if (!shieldable) return std::nullopt;
  // The pestle falls next round wherever the hero rides: the shield, launched
  // just before the round (choose's timing). A charged head fires next round:
  // late in the round the shield is kept for its volley (early, a flight
  // still ends in time).
  if (s.pestleCharged) return plan;
  if (s.headShooting || (s.headCharged && framesToEnemyRound() < kHeadWait)) {
    plan.wait = true;
    return plan;
  }
  return std::nullopt;
}

std::optional<Bot::Plan> Bot::chooseTower(const Sight& s) const {
  // A full soul container: the sword god at the enemies (its swords bounce
  // round the field for five seconds and strike every enemy they meet).
  if (s.godSwordsButton && !s.enemies.empty()) {
    Plan plan;
    plan.target = *nearest(s.enemies, s.launchOrigin);
    plan.arrive = 36;
    plan.sword = e_godSwords;
    return plan;
  }
  // A pick-up worth taking: light swords through it, then on to the enemies.
  if (auto pick = closestByFlight(s.pickUps, s.launchOrigin)) {
    Plan plan;
    plan.target = *pick;
    plan.arrive = 8;
    return plan;
  }
  return std::nullopt;
}

std::optional<eng::Vec2> Bot::towerSteer(const Sight& s) const {
  if (!s.towerBoss || !m_plan.leverStruck || !s.lead) return std::nullopt;
  if (!s.pestleCharged && !s.headCharged && !s.headShooting && s.shots.size() < 3) return std::nullopt;
  // Light swords break on the ground: the attack ends and the hero's turn
  // comes back in time for the shield.
  return eng::Vec2(s.lead->x, 0);
}

std::optional<eng::Vec2> Bot::towerAim(const Sight& s) const {
  if (s.pickUps.empty() || !s.lead || m_plan.lever || m_plan.door >= 0 || m_plan.switchDoor) return std::nullopt;
  if (s.launched != e_swords && s.launched != e_heavy) return std::nullopt;
  return nearest(s.pickUps, *s.lead);
}

}  // namespace velmora

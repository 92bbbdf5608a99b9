// The world layer's contact handlers: the owners of the two bodies are found
// through the managers and told what they hit. Owners that are missing or
// no longer alive are left alone.
//
// Pick-ups cannot be looked up by body yet (their manager has no lookup):
// the parts of the handlers that need one find nothing.
#include <algorithm>

#include "battle/ContactTable.h"
#include "battle/MainScreenPictures.h"
#include "common/EffectsManager.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyRangeWeaponBase.h"
#include "enemies/EnemyRangeWeapons.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "mechanisms/GameOrganManager.h"
#include "mechanisms/PropsBase.h"
#include "mechanisms/PropsManager.h"
#include "swords/Hero.h"
#include "swords/SwordBase.h"
#include "swords/SwordLight.h"
#include "swords/SwordLightManager.h"
#include "swords/SwordsManager.h"

namespace {

// A sword's or light's attack less the enemy's resistance; an enemy that
// resists more than the blow takes nothing (it is not healed).
int damageTo(const EnemyBase* enemy, int attack) { return std::max(0, attack - enemy->getResistance()); }

}  // namespace

// The two tags alone choose the handler. When the route says swapped, the bodies came in the
// reverse of the order the handler's parameters expect: for a pair reported as enemy then sword,
// first becomes b, the sword, and second becomes a, the enemy. A new handler must keep its
// parameters in the order the route table uses.
void MainScreenPictures::dealContactBegin(eng::PhysicsBody* a, eng::PhysicsBody* b) {
  if (!a || !b) return;
  const ContactRoute r = routeContactBegin(a->getTag(), b->getTag());
  eng::PhysicsBody* first = r.swapped ? b : a;
  eng::PhysicsBody* second = r.swapped ? a : b;
  using H = ContactHandler;
  // Handlers that take one body get first, whose owner they look up; the other body has done its
  // work by choosing the route. A sword property arrives as r.property, since no sword is looked
  // up for it.
  switch (r.handler) {
    case H::none: break;
    case H::swordWithEnemy: dealSwordCollisionWithEnemy(first, second); break;
    case H::boundary: dealBoundaryCollision(first); break;
    case H::obstacles: dealObstaclesCollision(first); break;
    case H::bossWithHero: dealBossCollisionWithHero(first); break;
    case H::bossNoAttack: dealBossNoAttackCollision(first); break;
    case H::swordWithSword: dealSwordCollisionWithSword(first, second); break;
    case H::rwWithSword: dealRWCollisionWithSword(first, second); break;
    case H::organWithSword: dealOrganCollisionWithSword(first, second); break;
    case H::swordBossLaser: dealSwordCollisionBossLaser(first); break;
    case H::enemyWithSwordProperty: dealEnemyCollisionWithSwordProperty(first, r.property); break;
    case H::fallingOrganWithEnemy: dealFallingOrganCollisionWithEnemy(first, second); break;
    case H::swordLightWithEnemy: dealSwordLightCollisionWithEnemy(first, second); break;
    case H::rwWithHero: dealRWCollisionWithHero(first); break;
    case H::organWithRW: dealOrganCollisionWithRW(first, second); break;
    case H::heroShieldWithRW: dealHeroShieldCollisionWithRW(first); break;
    case H::swordLightWithRW: dealSwordLightCollisionWithRW(first, second); break;
    case H::fireProWithFireOrgan: dealFireProCollsionWithFireOrgan(first); break;
    case H::swordWithProps: dealSwordCollisionWithProps(first, second); break;
    case H::swordsGodRebound: dealSwordsGodCollisionRebound(first); break;
  }
}

// Separation matters for one route only: the rebound of a force point, which is therefore reported
// both when the contact begins and when it ends. Other routes are dropped here, so they act once
// per contact.
void MainScreenPictures::dealContactSeparate(eng::PhysicsBody* a, eng::PhysicsBody* b) {
  if (!a || !b) return;
  const ContactRoute r = routeContactSeparate(a->getTag(), b->getTag());
  if (r.handler == ContactHandler::swordsGodRebound) dealSwordsGodCollisionRebound(r.swapped ? b : a);
}

namespace {

// A missing manager, a body without an owner and an owner no longer alive all come back as null,
// so callers need one test. The pointer is not retained; a handler that still needs the sword
// after telling a manager about the hit holds it in a RefPtr.
SwordBase* liveSword(SwordsManager* swords, eng::PhysicsBody* body) {
  SwordBase* s = swords ? swords->searchCollisionSword(body) : nullptr;
  return s && s->getAlive() ? s : nullptr;
}

// An enemy that has died but whose body still reports contacts yields null here, so it takes no
// further damage or property effects.
EnemyBase* liveEnemy(EnemyManager* enemies, eng::PhysicsBody* body) {
  EnemyBase* e = enemies ? enemies->searchCollisionEnemy(body) : nullptr;
  return e && e->getAlive() ? e : nullptr;
}

// The alive test keeps a projectile that is already ending from being reported a second time, for
// instance when it touches a wall and the hero in turn.
EnemyRangeWeaponBase* liveWeapon(RangedWeaponsManager* weapons, eng::PhysicsBody* body) {
  EnemyRangeWeaponBase* w = weapons ? weapons->searchCollisionWeapon(body) : nullptr;
  return w && w->getAlive() ? w : nullptr;
}

// A light that is no longer alive counts as absent, so it cannot strike again while its body still
// exists.
SwordLight* liveLight(SwordLightManager* lights, eng::PhysicsBody* body) {
  SwordLight* l = lights ? lights->searchCollisionSwordLight(body) : nullptr;
  return l && l->getAlive() ? l : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- swords

void MainScreenPictures::dealSwordCollisionWithEnemy(eng::PhysicsBody* swordBody, eng::PhysicsBody* enemyBody) {
  // Both owners are held because the calls below may end them, while the sword's name, attack and
  // property are still read afterwards.
  eng::RefPtr<SwordBase> sword(liveSword(m_pSwordsManager, swordBody));
  eng::RefPtr<EnemyBase> enemy(liveEnemy(m_pEnemyManager, enemyBody));
  // With either owner gone nothing is reported at all: a sword touching a dead enemy raises no
  // enemy event.
  if (!sword || !enemy) return;
  m_pSwordsManager->dealCollisionEventHappen(sword.get(), e_objEnemy, "");

  // The spinning heavy god flashes at every aim point of the enemy it cuts
  // (a tower boss will answer by the body it was hit on).
  if (sword->getName() == "god2")
    for (const eng::Vec2& p : enemy->getEnemyPosition())
      m_pEffectsManager->creatEffectsAction(e_hitEnemy2, p, eng::Random::rand01() * 360, 1.2f, "");

  // Attack 30 against resistance 10 gives 20; against resistance 40 it gives 0, and the enemy is
  // still told of the hit. The attack is read after the sword's own event, so a change made to it
  // there would count in this blow.
  const int damage = damageTo(enemy.get(), sword->getATK());
  if (enemy->getName() != "boss") {
    enemy->dealCollisionWithWeapon(damage, enemyBody, 1.0f, e_objSword);
    enemy->dealCollisionWithSwordProperty(sword->getSwordPropertyKind(), nullptr);
  } else {
    // Resistance is already taken off when the factor is chosen. The factor travels beside the
    // damage and is not multiplied in here, so a damage of 40 is passed on as 40 with 0.75.
    const float factor = sword->getName() == "NormalHeavySword" ? 0.75f : 1.0f;
    enemy->dealCollisionWithWeapon(damage, enemyBody, factor, e_objSword);
    // The boss also gets the body that was hit with the property, where other enemies get null, so
    // code that handles the property must accept both.
    enemy->dealCollisionWithSwordProperty(sword->getSwordPropertyKind(), enemyBody);
  }
}

void MainScreenPictures::dealSwordCollisionWithSword(eng::PhysicsBody*, eng::PhysicsBody*) {}

void MainScreenPictures::dealSwordCollisionBossLaser(eng::PhysicsBody* swordBody) {
  // Only the sword is told; the laser's side of the contact is not passed in, so nothing happens
  // to it here.
  if (SwordBase* s = liveSword(m_pSwordsManager, swordBody)) m_pSwordsManager->dealCollisionEventHappen(s, e_objLaser, "");
}

void MainScreenPictures::dealSwordCollisionWithProps(eng::PhysicsBody* swordBody, eng::PhysicsBody* propsBody) {
  SwordBase* sword = liveSword(m_pSwordsManager, swordBody);
  if (!sword || !m_pPropsManager) return;
  // Every tag other than e_swordFuObject is taken as bleeding grass. The kind steers the lookup,
  // the report and the reward below, so a third kind of prop needs its own case here first.
  const PropsKind kind = propsBody->getTag() == e_swordFuObject ? e_swordFu : e_bleedingGrass;
  eng::RefPtr<PropsBase> props(m_pPropsManager->searchCollisionProps(propsBody, kind));
  // A prop that is no longer alive gives nothing, which keeps one pick-up from paying out twice.
  // It is held because its position is read after its manager has dealt with the hit.
  if (!props || !props->getAlive()) return;
  eng::RefPtr<SwordBase> keep(sword);
  m_pSwordsManager->dealCollisionEventHappen(sword, e_objProps, "");
  m_pPropsManager->dealCollisionHappen(props.get(), kind);
  if (kind == e_bleedingGrass) {
    if (m_pHero) m_pHero->recover();
  } else if (m_pSwordLightManager) {
    // The lights start from the prop's position, not the sword's, and the enemy manager is handed
    // along with it.
    m_pSwordLightManager->shootSwordLights(props->getPropPosition(), m_pEnemyManager);
  }
}

void MainScreenPictures::dealSwordsGodCollisionRebound(eng::PhysicsBody* forcePointBody) {
  // Force points count only while the god swords are the launched style. Begin and separate both
  // arrive here with the same arguments, so the swords' manager cannot tell from them which of the
  // two happened.
  if (m_eLaunchedStyle == e_godSwords) m_pSwordsManager->dealSwordForcePointCollision(forcePointBody, e_objBoundary);
}

// ---------------------------------------------------------------- walls and the border

void MainScreenPictures::dealBoundaryCollision(eng::PhysicsBody* body) {
  // Swords and sword lights have their own tags; any other body is tried as a projectile, and
  // nothing happens if none owns it.
  switch (body->getTag()) {
    case e_swordObject:
      if (SwordBase* s = liveSword(m_pSwordsManager, body)) m_pSwordsManager->dealCollisionEventHappen(s, e_objBoundary, "");
      break;
    case e_swordLightObject:
      // The flag is false at the border, while a light that meets an enemy or a projectile passes
      // true.
      if (SwordLight* l = liveLight(m_pSwordLightManager, body)) m_pSwordLightManager->dealCollisionHappen(l, false);
      break;
    default:
      if (EnemyRangeWeaponBase* w = liveWeapon(m_pRangedWeaponsManager, body))
        m_pRangedWeaponsManager->dealCollisionHappen(w, e_objBoundary, 0, false);
      break;
  }
}

void MainScreenPictures::dealObstaclesCollision(eng::PhysicsBody* body) {
  // Projectiles end here with their effect, unlike at the border, where the last argument is
  // false. Sword lights have no case of their own, so their bodies get no light event from an
  // obstacle.
  switch (body->getTag()) {
    case e_swordObject:
      if (SwordBase* s = liveSword(m_pSwordsManager, body)) m_pSwordsManager->dealCollisionEventHappen(s, e_objObstacle, "");
      break;
    case e_fallingOrganObject:
      m_pGameOrganManager->dealCollisionWithOthers(body, e_fallOrgan);
      break;
    default:
      if (EnemyRangeWeaponBase* w = liveWeapon(m_pRangedWeaponsManager, body))
        m_pRangedWeaponsManager->dealCollisionHappen(w, e_objObstacle, 0, true);
      break;
  }
}

void MainScreenPictures::dealBossNoAttackCollision(eng::PhysicsBody* body) {
  // These contacts harm no enemy: only the sword or the falling mechanism is told. Projectiles and
  // everything else fall to the default and are ignored.
  switch (body->getTag()) {
    case e_swordObject:
      if (SwordBase* s = liveSword(m_pSwordsManager, body))
        m_pSwordsManager->dealCollisionEventHappen(s, e_objBossNoAttack, "");
      break;
    case e_fallingOrganObject:
      m_pGameOrganManager->dealCollisionWithOthers(body, e_fallOrgan);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- the hero

void MainScreenPictures::dealBossCollisionWithHero(eng::PhysicsBody* body) {
  // The body may belong to an enemy or to a projectile, so enemies are tried first. The return
  // keeps one contact from being dealt with as both.
  if (EnemyBase* e = liveEnemy(m_pEnemyManager, body)) {
    e->dealCollisionWithHero(body);
    return;
  }
  EnemyRangeWeaponBase* w = liveWeapon(m_pRangedWeaponsManager, body);
  if (!w) return;
  // The crossbow bolt flies on through the hero and vanishes a second later.
  if (dynamic_cast<ArcherWeapon*>(w)) m_pRangedWeaponsManager->dealCollisionHappen(w, e_objHero, 1.0f, false);
  else m_pRangedWeaponsManager->dealCollisionHappen(w, e_objHero, 0, true);
}

void MainScreenPictures::dealRWCollisionWithHero(eng::PhysicsBody* weaponBody) {
  // Each projectile on this route ends at once with its effect; the bolt's one-second delay
  // applies only in dealBossCollisionWithHero.
  if (EnemyRangeWeaponBase* w = liveWeapon(m_pRangedWeaponsManager, weaponBody))
    m_pRangedWeaponsManager->dealCollisionHappen(w, e_objHero, 0, true);
}

void MainScreenPictures::dealHeroShieldCollisionWithRW(eng::PhysicsBody* weaponBody) {
  // A projectile that is already ending does not strike the shield again.
  EnemyRangeWeaponBase* w = liveWeapon(m_pRangedWeaponsManager, weaponBody);
  if (!w) return;
  // The projectile is dealt with before the shield, with no delay and with its effect.
  m_pRangedWeaponsManager->dealCollisionHappen(w, e_objHeroShield, 0, true);
  if (m_pHero) m_pHero->dealShieldCollisionEvent();
}

// ---------------------------------------------------------------- projectiles

void MainScreenPictures::dealRWCollisionWithSword(eng::PhysicsBody* weaponBody, eng::PhysicsBody* swordBody) {
  // Both are held because the sword's event runs first and the projectile is still needed after
  // it.
  eng::RefPtr<EnemyRangeWeaponBase> w(liveWeapon(m_pRangedWeaponsManager, weaponBody));
  eng::RefPtr<SwordBase> sword(liveSword(m_pSwordsManager, swordBody));
  if (!w || !sword) return;
  // The name of the look node wins over the projectile's own when there is one. It is copied
  // before any event runs, and the swords' manager receives it along with the hit.
  const std::string weaponName = w->getLookNode() ? w->getLookNode()->getName() : w->getName();
  m_pSwordsManager->dealCollisionEventHappen(sword.get(), e_objRangedWeapon, weaponName);
  const std::string& s = sword->getName();
  // Only these three swords make the projectile end with an effect; for the others it ends at once
  // without one.
  const bool withEffect = s == "god1" || s == "god2" || s == "AdvancedHeavySword";
  m_pRangedWeaponsManager->dealCollisionHappen(w.get(), e_objSword, 0, withEffect);
}

void MainScreenPictures::dealOrganCollisionWithRW(eng::PhysicsBody* weaponBody, eng::PhysicsBody* organBody) {
  EnemyRangeWeaponBase* w = liveWeapon(m_pRangedWeaponsManager, weaponBody);
  if (!w) return;
  // The tag only chooses what the projectile is told it struck. The mechanism itself hears
  // nothing, so a projectile neither breaks a stone door nor works a switch here.
  switch (organBody->getTag()) {
    case e_crushOrganObject: m_pRangedWeaponsManager->dealCollisionHappen(w, e_objStoneDoor, 0, true); break;
    case e_openDoorOrganObject: m_pRangedWeaponsManager->dealCollisionHappen(w, e_objOrganSwitch, 0, true); break;
    case e_fallingOrganObject: m_pRangedWeaponsManager->dealCollisionHappen(w, e_objFallingOrgan, 0, true); break;
    default: break;  // the elevator trigger lets projectiles by
  }
}

void MainScreenPictures::dealSwordLightCollisionWithRW(eng::PhysicsBody* lightBody, eng::PhysicsBody* weaponBody) {
  if (EnemyRangeWeaponBase* w = liveWeapon(m_pRangedWeaponsManager, weaponBody))
    m_pRangedWeaponsManager->dealCollisionHappen(w, e_objSword, 0, true);
  // The two sides are dealt with separately: the light is spent even if the projectile was already
  // ending, and the reverse. The projectile is told it met a sword, as there is no separate value
  // for lights in this call.
  if (SwordLight* l = liveLight(m_pSwordLightManager, lightBody)) m_pSwordLightManager->dealCollisionHappen(l, true);
}

// ---------------------------------------------------------------- mechanisms

void MainScreenPictures::dealOrganCollisionWithSword(eng::PhysicsBody* swordBody, eng::PhysicsBody* organBody) {
  SwordBase* sword = liveSword(m_pSwordsManager, swordBody);
  if (!sword) return;
  eng::RefPtr<SwordBase> keep(sword);
  // Stone, ice and fire report to the sword before the mechanism. The wooden door, the elevator
  // and the falling trigger tell only the mechanism, so the sword gets no event from them.
  switch (organBody->getTag()) {
    case e_crushOrganObject:
      // The sword is told of the stone in every style. The test that follows looks at the launched
      // style, not at this sword's name.
      m_pSwordsManager->dealCollisionEventHappen(sword, e_objStoneDoor, "");
      // Only the heavy sword breaks stone doors.
      if (m_eLaunchedStyle == e_heavy) m_pGameOrganManager->dealCollisionWithSword(organBody, e_stoneDoorOrgan, e_objSword);
      break;
    case e_openDoorOrganObject:
      m_pGameOrganManager->dealCollisionWithSword(organBody, e_woodenDoorOrgan, e_objSword);
      break;
    case e_elevatorOrganObject:
      m_pGameOrganManager->dealCollisionWithSword(organBody, e_elevatorOrgan, e_objSword);
      break;
    // The trigger is a body apart from the thing that falls: striking it reports to the falling
    // mechanism, while a sword touching a body tagged e_fallingOrganObject reaches the default and
    // does nothing.
    case e_fallingTriggerObject:
      m_pGameOrganManager->dealCollisionWithSword(organBody, e_fallOrgan, e_objSword);
      break;
    case e_iceAttributeOrganObject:
      // The sword reacts as it would to a projectile, but with an empty name, since no projectile
      // is involved.
      m_pSwordsManager->dealCollisionEventHappen(sword, e_objRangedWeapon, "");
      m_pGameOrganManager->dealCollisionWithSword(organBody, e_iceOrgan, e_objSword);
      break;
    case e_fireAttributeOrganObject:
      m_pSwordsManager->dealCollisionEventHappen(sword, e_objRangedWeapon, "");
      m_pGameOrganManager->dealCollisionWithSword(organBody, e_fireOrgan, e_objSword);
      break;
    default:
      break;
  }
}

void MainScreenPictures::dealFireProCollsionWithFireOrgan(eng::PhysicsBody* organBody) {
  // No sword is needed here; e_objFireProperty tells the manager that fire, not a blade, reached
  // the mechanism.
  m_pGameOrganManager->dealCollisionWithSword(organBody, e_fireOrgan, e_objFireProperty);
}

// ---------------------------------------------------------------- enemies

void MainScreenPictures::dealEnemyCollisionWithSwordProperty(eng::PhysicsBody* enemyBody, SwordPropertyKind kind) {
  // The property acts without any damage, and the body is null even for a boss.
  if (EnemyBase* e = liveEnemy(m_pEnemyManager, enemyBody)) e->dealCollisionWithSwordProperty(kind, nullptr);
}

void MainScreenPictures::dealFallingOrganCollisionWithEnemy(eng::PhysicsBody* fallingBody, eng::PhysicsBody* enemyBody) {
  EnemyBase* e = liveEnemy(m_pEnemyManager, enemyBody);
  // The order of the tests matters: the mechanisms' manager is asked about a first hit only for a
  // live enemy. When it answers no, the enemy takes no damage from this contact.
  if (!e || !m_pGameOrganManager->firstFallingHit(fallingBody, enemyBody)) return;
  // The attack is looked up from the falling body, then lowered by resistance like a sword's: 100
  // against 30 leaves 70.
  const int attack = m_pGameOrganManager->searchCollisionOrganATK(fallingBody, e_fallOrgan);
  e->dealCollisionWithWeapon(damageTo(e, attack), enemyBody, 1.0f, e_objFallingOrgan);
}

void MainScreenPictures::dealSwordLightCollisionWithEnemy(eng::PhysicsBody* lightBody, eng::PhysicsBody* enemyBody) {
  SwordLight* l = liveLight(m_pSwordLightManager, lightBody);
  EnemyBase* e = liveEnemy(m_pEnemyManager, enemyBody);
  // Both must be alive, unlike when a light meets a projectile: a light that touches a dead enemy
  // is not spent here.
  if (!l || !e) return;
  // The attack is read before the light is reported as spent. Even a blow reduced to 0, such as 5
  // against resistance 8, is passed on and uses up the light.
  e->dealCollisionWithWeapon(damageTo(e, l->getATK()), enemyBody, 1.0f, e_objSwordLight);
  m_pSwordLightManager->dealCollisionHappen(l, true);
}

/*
 * Maps the tags of two touching bodies to the handler that takes the contact and the order in
 * which it gets the bodies. The functions keep no state, so the same two tags give the same route
 * at any time. routeContactBegin tests the pairs that must win over the rest, then leaves the
 * remainder to byFirstTag; routeContactSeparate knows a single pair. A pair without an entry
 * yields a default route, whose handler is none.
 */
#include "battle/ContactTable.h"

namespace {

using H = ContactHandler;

// Body A becomes the handler's first argument. Both helpers fix the property at e_normalProperty,
// so routes that carry an enchantment are written out in braces instead.
constexpr ContactRoute straight(H h) { return {h, false, e_normalProperty}; }
// Body B becomes the first argument; for a handler that takes one body, B is then the one it gets.
constexpr ContactRoute swapped(H h) { return {h, true, e_normalProperty}; }

// Three mechanism tags share their routes. The same three stand as case labels in byFirstTag, so a
// new mechanism has to be added in both places or it will react in one body order only.
bool isMechanism(int t) {
  return t == e_crushOrganObject || t == e_openDoorOrganObject || t == e_elevatorOrganObject;
}

// Step 5: the pairs by the first tag; pairs not listed are ignored.
ContactRoute byFirstTag(int a, int b) {
  // Which body is A is not decided here, so a pair of different tags is listed twice, once under
  // each tag, with opposite swapped values. For example (e_rangedWeaponObject, e_heroShieldObject)
  // is straight and (e_heroShieldObject, e_rangedWeaponObject) is swapped, and both hand over the
  // projectile. An entry changed on one side must be changed on the other too.
  switch (a) {
    case e_swordObject:
      if (b == e_swordObject) return straight(H::swordWithSword);
      if (b == e_rangedWeaponObject) return swapped(H::rwWithSword);
      if (isMechanism(b) || b == e_fallingTriggerObject || b == e_iceAttributeOrganObject ||
          b == e_fireAttributeOrganObject)
        return straight(H::organWithSword);
      if (b == e_laserObject) return straight(H::swordBossLaser);
      if (b == e_bossObject) return straight(H::swordWithEnemy);
      if (b == e_bleedingGrassObject || b == e_swordFuObject) return straight(H::swordWithProps);
      break;
    case e_enemyObject:
      // The enemy is body A and comes first; the property tells the handler which enchantment
      // touched it, since one handler serves both kinds.
      if (b == e_icePropertyObject) return {H::enemyWithSwordProperty, false, e_iceProperty};
      if (b == e_firePropertyObject) return {H::enemyWithSwordProperty, false, e_fireProperty};
      if (b == e_fallingOrganObject) return swapped(H::fallingOrganWithEnemy);
      if (b == e_swordLightObject) return swapped(H::swordLightWithEnemy);
      break;
    case e_heroObject:
      if (b == e_rangedWeaponObject) return swapped(H::rwWithHero);
      // A laser hitting the hero goes to the same handler as a boss body; swapped, because the
      // laser is body B and is what that handler receives.
      if (b == e_laserObject) return swapped(H::bossWithHero);
      break;
    case e_rangedWeaponObject:
      if (b == e_swordObject) return straight(H::rwWithSword);
      if (b == e_heroObject) return straight(H::rwWithHero);
      if (isMechanism(b) || b == e_fallingOrganObject) return straight(H::organWithRW);
      if (b == e_heroShieldObject) return straight(H::heroShieldWithRW);
      if (b == e_swordLightObject) return swapped(H::swordLightWithRW);
      break;
    case e_crushOrganObject:
    case e_openDoorOrganObject:
    case e_elevatorOrganObject:
      if (b == e_swordObject) return swapped(H::organWithSword);
      if (b == e_rangedWeaponObject) return swapped(H::organWithRW);
      break;
    case e_heroShieldObject:
      if (b == e_rangedWeaponObject) return swapped(H::heroShieldWithRW);
      break;
    case e_icePropertyObject:
      // Here the enemy is body B, so swapped is true and it still arrives as the first argument.
      if (b == e_enemyObject) return {H::enemyWithSwordProperty, true, e_iceProperty};
      break;
    case e_firePropertyObject:
      if (b == e_enemyObject) return {H::enemyWithSwordProperty, true, e_fireProperty};
      // The handler takes the mechanism alone, which is body B in this order.
      if (b == e_fireAttributeOrganObject) return swapped(H::fireProWithFireOrgan);
      break;
    case e_laserObject:
      if (b == e_heroObject) return straight(H::bossWithHero);
      if (b == e_swordObject) return swapped(H::swordBossLaser);
      break;
    case e_bossObject:
      if (b == e_swordObject) return swapped(H::swordWithEnemy);
      if (b == e_swordLightObject) return swapped(H::swordLightWithEnemy);
      break;
    case e_fallingTriggerObject:
    case e_iceAttributeOrganObject:
      if (b == e_swordObject) return swapped(H::organWithSword);
      break;
    case e_fallingOrganObject:
      if (b == e_rangedWeaponObject) return swapped(H::organWithRW);
      if (b == e_enemyObject) return straight(H::fallingOrganWithEnemy);
      break;
    case e_bleedingGrassObject:
    case e_swordFuObject:
      if (b == e_swordObject) return swapped(H::swordWithProps);
      break;
    case e_swordLightObject:
      if (b == e_enemyObject || b == e_bossObject) return straight(H::swordLightWithEnemy);
      if (b == e_rangedWeaponObject) return straight(H::swordLightWithRW);
      break;
    case e_fireAttributeOrganObject:
      if (b == e_swordObject) return swapped(H::organWithSword);
      if (b == e_firePropertyObject) return straight(H::fireProWithFireOrgan);
      break;
    default:
      break;
  }
  // Reached for an unlisted first tag and also after each break, when the first tag is known but
  // its partner is not.
  return {};
}

}  // namespace

// The order matters for a pair that fits two steps. An obstacle touching the border stops at step
// 2, so the boundary handler gets the obstacle and the obstacle handler is not used. Sword and
// enemy must be caught in step 1, because byFirstTag has no entry for them.
ContactRoute routeContactBegin(int a, int b) {
  // 1. A sword meets an enemy, in either order.
  if (a == e_swordObject && b == e_enemyObject) return straight(H::swordWithEnemy);
  if (a == e_enemyObject && b == e_swordObject) return swapped(H::swordWithEnemy);
  // 2. The world border: the handler gets the other body.
  if (a == e_boundaryObject) return swapped(H::boundary);
  if (b == e_boundaryObject) return straight(H::boundary);
  // 3. Obstacles, the same way.
  if (a == e_obstacleObject) return swapped(H::obstacles);
  if (b == e_obstacleObject) return straight(H::obstacles);
  // 4. Unhurtable boss parts: they strike the hero, and stop anything else.
  if (a == e_bossNoAttackObject) return b == e_heroObject ? straight(H::bossWithHero) : swapped(H::bossNoAttack);
  // Must come before the next test, which would otherwise send the hero to the bossNoAttack
  // handler. The boss part is body B here, so the route is swapped to hand it over.
  if (a == e_heroObject && b == e_bossNoAttackObject) return swapped(H::bossWithHero);
  if (b == e_bossNoAttackObject) return straight(H::bossNoAttack);
  // 5. Everything else by the first tag.
  return byFirstTag(a, b);
}

ContactRoute routeContactSeparate(int a, int b) {
  // The handler takes one body, the force point, so the two orders differ only in swapped.
  if (a == e_swordForcePoint && b == e_boundaryObject) return straight(H::swordsGodRebound);
  if (b == e_swordForcePoint && a == e_boundaryObject) return swapped(H::swordsGodRebound);
  return {};
}

const char* contactHandlerName(ContactHandler h) {
  // A new ContactHandler value needs its own case here, or it falls through to the final "none".
  switch (h) {
    case H::none: return "none";
    case H::swordWithEnemy: return "dealSwordCollisionWithEnemy";
    case H::boundary: return "dealBoundaryCollision";
    case H::obstacles: return "dealObstaclesCollision";
    case H::bossWithHero: return "dealBossCollisionWithHero";
    case H::bossNoAttack: return "dealBossNoAttackCollision";
    case H::swordWithSword: return "dealSwordCollisionWithSword";
    case H::rwWithSword: return "dealRWCollisionWithSword";
    case H::organWithSword: return "dealOrganCollisionWithSword";
    case H::swordBossLaser: return "dealSwordCollisionBossLaser";
    case H::enemyWithSwordProperty: return "dealEnemyCollisionWithSwordProperty";
    case H::fallingOrganWithEnemy: return "dealFallingOrganCollisionWithEnemy";
    case H::swordLightWithEnemy: return "dealSwordLightCollisionWithEnemy";
    case H::rwWithHero: return "dealRWCollisionWithHero";
    case H::organWithRW: return "dealOrganCollisionWithRW";
    case H::heroShieldWithRW: return "dealHeroShieldCollisionWithRW";
    case H::swordLightWithRW: return "dealSwordLightCollisionWithRW";
    case H::fireProWithFireOrgan: return "dealFireProCollsionWithFireOrgan";
    case H::swordWithProps: return "dealSwordCollisionWithProps";
    case H::swordsGodRebound: return "dealSwordsGodCollisionRebound";
  }
  // Also the answer for a number cast to ContactHandler that matches no enumerator.
  return "none";
}

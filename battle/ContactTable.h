#pragma once
// The contact table of the battle: which world-layer handler takes a
// contact, decided by the two bodies' tags (BodyTagKind) alone. The world
// layer (MainScreenPicturesContacts.cpp) looks the route up for each contact
// and calls the handler with the bodies in the order the route gives.
#include "common/GameKinds.h"

enum class ContactHandler {
  none,
  swordWithEnemy,             // dealSwordCollisionWithEnemy(sword, enemy)
  boundary,                   // dealBoundaryCollision(body)
  obstacles,                  // dealObstaclesCollision(body)
  bossWithHero,               // dealBossCollisionWithHero(body)
  bossNoAttack,               // dealBossNoAttackCollision(body)
  swordWithSword,             // dealSwordCollisionWithSword(sword, sword)
  rwWithSword,                // dealRWCollisionWithSword(projectile, sword)
  organWithSword,             // dealOrganCollisionWithSword(sword, mechanism)
  swordBossLaser,             // dealSwordCollisionBossLaser(sword)
  enemyWithSwordProperty,     // dealEnemyCollisionWithSwordProperty(enemy, enchantment)
  fallingOrganWithEnemy,      // dealFallingOrganCollisionWithEnemy(falling body, enemy)
  swordLightWithEnemy,        // dealSwordLightCollisionWithEnemy(light, enemy)
  rwWithHero,                 // dealRWCollisionWithHero(projectile)
  organWithRW,                // dealOrganCollisionWithRW(projectile, mechanism)
  heroShieldWithRW,           // dealHeroShieldCollisionWithRW(projectile)
  swordLightWithRW,           // dealSwordLightCollisionWithRW(light, projectile)
  fireProWithFireOrgan,       // dealFireProCollsionWithFireOrgan(mechanism)
  swordWithProps,             // dealSwordCollisionWithProps(sword, pick-up)
  swordsGodRebound,           // dealSwordsGodCollisionRebound(force point)  (contact separates)
};

struct ContactRoute {
  ContactHandler handler = ContactHandler::none;
  // The handler's first argument is body B (and its second, if any, body A).
  bool swapped = false;
  // The enchantment handed to enemyWithSwordProperty.
  SwordPropertyKind property = e_normalProperty;
};

// Contact begins, bodies A and B tagged a and b. The checks run in a fixed
// order and the first that applies decides: sword-enemy, the border, the
// obstacles, the unhurtable boss parts, then the pairs by a.
ContactRoute routeContactBegin(int a, int b);
// Contact separates: only the sword god's tip leaving the border is handled.
ContactRoute routeContactSeparate(int a, int b);
// The handler's name as the world layer spells it ("dealBoundaryCollision").
const char* contactHandlerName(ContactHandler h);

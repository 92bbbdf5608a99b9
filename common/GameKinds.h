#pragma once
// The small closed sets of kinds the game's classes exchange. The numbers
// matter: areas are stored as numbers, effect files and collision rows are
// indexed by them, and the contact router compares them directly. All are
// plain enumerations of int width; their enumerators share one scope.
//
// Body tags (BodyTagKind) and collision kinds (CollisionObjectKind) are
// different sets that overlap numerically: never compare one with the other.
//
// Enumerations that belong to one class live with it: EnemyHpBar::HPType,
// ActionBar::ActionBarType, EnemySoul::SoulType (enemies/). EnemyKind is
// EnemyManager::EnemyType, here because the notification payloads carry it.

// The four areas. Stored progress counts areas by these numbers.
enum LevelKind : int {
  e_village = 0,     // town   "TownMap"
  e_lava = 1,        // fire   "FireMap"
  e_glacier = 2,     // ice    "IceMap"
  e_demonTower = 3,  // tower  "TowerMap"
};

// The six sword styles, in the order of the sword buttons.
enum SwordsKind : int {
  e_swords = 0,       // light swords that split and merge
  e_heavy = 1,        // heavy sword
  e_lightSwords = 2,  // advanced light swords
  e_lightHeavy = 3,   // advanced heavy sword
  e_godSwords = 4,    // sword god (ultimate)
  e_godHeavy = 5,     // spinning heavy god (ultimate)
};

// The enchantment a sword carries. An enemy keeps the ones it suffers as a
// bit set of these values (1 fire, 2 ice, 3 both).
enum SwordPropertyKind : int {
  e_normalProperty = 0,
  e_fireProperty = 1,
  e_iceProperty = 2,
  // Not an enchantment: what the sword-light tray answers when no cell is left.
  e_noSwordLight = 4,
};

// The tag of every physics body; the contact router decides by the pair of
// tags. 0 = no handling (a sword's tip point); 1 to 9 are unused.
enum BodyTagKind : int {
  e_swordObject = 10,
  e_swordForcePoint = 11,
  e_enemyObject = 12,
  e_boundaryObject = 13,
  e_heroObject = 14,
  e_obstacleObject = 15,
  e_rangedWeaponObject = 16,
  e_crushOrganObject = 17,
  e_openDoorOrganObject = 18,
  e_heroShieldObject = 19,
  e_icePropertyObject = 20,
  e_firePropertyObject = 21,
  e_elevatorOrganObject = 22,
  e_laserObject = 23,
  e_bossObject = 24,
  e_fallingTriggerObject = 25,
  e_fallingOrganObject = 26,
  e_iceAttributeOrganObject = 27,
  e_bleedingGrassObject = 28,
  e_swordFuObject = 29,
  e_swordLightObject = 30,
  e_fireAttributeOrganObject = 31,
  e_bossNoAttackObject = 32,
};

// What a sword, projectile, sword light, hero or mechanism collided with: the
// argument of every collision handler. 7 has no enumerator (no collision
// produces it), but the numbering skips it: handlers test the numbers.
enum CollisionObjectKind : int {
  e_objHero = 0,
  e_objEnemy = 1,
  e_objBoundary = 2,
  e_objObstacle = 3,
  e_objSword = 4,
  e_objStoneDoor = 5,
  e_objOrganSwitch = 6,
  e_objRangedWeapon = 8,
  e_objHeroShield = 9,
  e_objLaser = 10,
  e_objBoss = 11,
  e_objFallingOrgan = 12,
  e_objProps = 13,
  e_objBossNoAttack = 14,
  e_objSwordLight = 15,
  e_objFireProperty = 16,
};

// The row of the collision-mask table a body receives (CollisionMaskManager).
enum MaskObjectKind : int {
  e_lightSwordMask = 0,
  e_swordMask = 1,
  e_godSwordMask = 2,
  e_noInteractionMask = 3,
  e_enemyMask = 4,
  e_rangedWeaponMask = 5,
  e_ghostWeaponMask = 6,
  e_icePropertyMask = 7,
  e_firePropertyMask = 8,
  e_godSwordPointMask = 9,
  e_heroMask = 10,
  e_boundaryMask = 11,
  e_organTriggerMask = 12,
  e_elevatorMask = 13,
  e_obstacleMask = 14,
  e_enemyFallingMask = 15,
  e_heroShieldMask = 16,
  e_laserMask = 17,
  e_bossNoAttackMask = 18,
  e_godSwordThroughWallsMask = 19,
  e_godSwordThroughWallsPointMask = 20,
  e_fallingOrganMask = 21,
  e_bleedingGrassMask = 22,
  e_swordFuMask = 23,
  e_swordLightMask = 24,
  e_swordRearMask = 25,
  e_unchangedMask = 26,  // the last row: the sword setter leaves a body untouched with it
};

// The level mechanisms; each is read from the map's object group of the same name.
enum GameOrganKind : int {
  e_stoneDoorOrgan = 0,   // "stoneDoorOrgan"   GameOrganCrush
  e_woodenDoorOrgan = 1,  // "woodenDoorOrgan"  GameOrganOpenDoor
  e_elevatorOrgan = 2,    // "elevatorOrgan"    ElevatorOrgan
  e_fallOrgan = 3,        // "fallOrgan"        FallingOrgan
  e_iceOrgan = 4,         // "iceOrgan"         AttributeOrgan of kind e_iceAttribute
  e_fireOrgan = 5,        // "fireOrgan"        AttributeOrgan of kind e_fireAttribute
};

enum AttributeOrganKind : int {
  e_iceAttribute = 0,
  e_fireAttribute = 1,
};

// The pick-ups, in the order their sub-managers are made.
enum PropsKind : int {
  e_bleedingGrass = 0,  // healing grass
  e_swordFu = 1,        // sword rune
};

// The enemy types (EnemyManager::EnemyType): value, class, and the name used in the map.
enum EnemyKind : int {
  e_jumpMonster = 0,      // JumpMonster            "jumpMonster"
  e_xingTianMonster = 1,  // XingTianMonster        "xingTianMonster"
  e_noHandMonster = 2,    // NoHandMonster          "noHandMonster"
  e_pangolinMonster = 3,  // PangolinMonster        "pangolinMonster"
  e_ghostMonster = 4,     // GhostMonster           "ghostMonster"
  e_adJumpMonster = 5,    // AdvancedJumpMonster    "adJumpMonster"
  e_towerBoss = 6,        // TowerBoss              "towerBoss"
  e_iceBoss = 7,          // IceBoss                "iceBoss"
  e_fireBoss = 8,         // FireBoss               "fireBoss"
  e_townBoss = 9,         // TownBoss               "townBoss"
  e_archer = 10,          // ArcherMonster          "archer"
};

// Index into the list of one-shot effect files (EffectsManager).
enum EffectKind : int {
  e_enemyAppear = 0,
  e_enemyDie = 1,
  e_hitEnemy1 = 2,
  e_hitEnemy2 = 3,
  e_swordsHit1 = 4,
  e_swordsHit2 = 5,
  e_hitHeroMelee = 6,
  e_hitHeroRange = 7,  // has an "ice" variant
  e_enemyHit = 8,      // has an "ice" variant
};

// The enemy projectiles the projectile manager creates.
enum RangedWeaponsKind : int {
  e_noHandWeapon = 0,
  e_noHandIceWeapon = 1,
  e_ghostWeapon = 2,
  e_townBossWeapon = 3,
  e_iceBossWeapon = 4,
  e_towerBossWeapon = 5,
  e_archerWeapon = 6,
};

// The numbers of the shared kinds are stored, index tables and are compared
// directly: the values that other code relies on are pinned here.
#include <gtest/gtest.h>

#include <string>

#include "common/GameKinds.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemySoul.h"

static_assert(e_village == 0 && e_demonTower == 3);
static_assert(e_swords == 0 && e_godHeavy == 5);
static_assert(e_fireProperty == 1 && e_iceProperty == 2 && (e_fireProperty | e_iceProperty) == 3);
static_assert(e_swordObject == 10 && e_bossNoAttackObject == 32 && e_fireAttributeOrganObject == 31);
static_assert(e_objOrganSwitch == 6 && e_objRangedWeapon == 8, "7 is skipped");
static_assert(e_objFireProperty == 16);
static_assert(e_unchangedMask == 26 && e_swordRearMask == 25);
static_assert(e_fireOrgan == 5 && e_fireAttribute == 1 && e_swordFu == 1);
static_assert(e_enemyHit == 8 && e_archerWeapon == 6);
static_assert(EnemyManager::e_archer == 10 && EnemyManager::e_townBoss == 9);
static_assert(EnemyHpBar::e_monsterHp == 2 && ActionBar::e_actionNone == 4 && EnemySoul::e_summonSoul == 2);
static_assert(sizeof(LevelKind) == sizeof(int) && sizeof(CollisionObjectKind) == sizeof(int));


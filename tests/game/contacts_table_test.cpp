// The contact table: which handler takes a pair of body tags, and which
// body it gets first. Every row of the dispatch, in both orders where the
// order matters, and the precedence of the first checks.
#include <gtest/gtest.h>

#include <string>

#include "battle/ContactTable.h"

namespace {

struct Row {
  int a, b;
  const char* handler;
  char first;  // 'A' or 'B': the body the handler gets first
  SwordPropertyKind property = e_normalProperty;
};

const Row kRows[] = {
    // 1. swords and enemies, either order
    {10, 12, "dealSwordCollisionWithEnemy", 'A'},
    {12, 10, "dealSwordCollisionWithEnemy", 'B'},
    // 2. the border gets the other body, whatever it is and whichever comes first
    {13, 10, "dealBoundaryCollision", 'B'},
    {10, 13, "dealBoundaryCollision", 'A'},
    {13, 16, "dealBoundaryCollision", 'B'},
    {16, 13, "dealBoundaryCollision", 'A'},
    {13, 30, "dealBoundaryCollision", 'B'},
    {13, 15, "dealBoundaryCollision", 'B'},  // before the obstacle check
    {15, 13, "dealBoundaryCollision", 'A'},
    {13, 32, "dealBoundaryCollision", 'B'},  // before the boss check
    // 3. obstacles, the same way
    {15, 10, "dealObstaclesCollision", 'B'},
    {10, 15, "dealObstaclesCollision", 'A'},
    {16, 15, "dealObstaclesCollision", 'A'},
    {15, 26, "dealObstaclesCollision", 'B'},
    {15, 32, "dealObstaclesCollision", 'B'},
    // 4. unhurtable boss parts
    {32, 14, "dealBossCollisionWithHero", 'A'},
    {14, 32, "dealBossCollisionWithHero", 'B'},
    {32, 10, "dealBossNoAttackCollision", 'B'},
    {10, 32, "dealBossNoAttackCollision", 'A'},
    {32, 26, "dealBossNoAttackCollision", 'B'},
    {26, 32, "dealBossNoAttackCollision", 'A'},
    // 5. by the first tag
    {10, 10, "dealSwordCollisionWithSword", 'A'},
    {10, 16, "dealRWCollisionWithSword", 'B'},
    {10, 17, "dealOrganCollisionWithSword", 'A'},
    {10, 18, "dealOrganCollisionWithSword", 'A'},
    {10, 22, "dealOrganCollisionWithSword", 'A'},
    {10, 25, "dealOrganCollisionWithSword", 'A'},
    {10, 27, "dealOrganCollisionWithSword", 'A'},
    {10, 31, "dealOrganCollisionWithSword", 'A'},
    {10, 23, "dealSwordCollisionBossLaser", 'A'},
    {10, 24, "dealSwordCollisionWithEnemy", 'A'},
    {10, 28, "dealSwordCollisionWithProps", 'A'},
    {10, 29, "dealSwordCollisionWithProps", 'A'},
    {12, 20, "dealEnemyCollisionWithSwordProperty", 'A', e_iceProperty},
    {12, 21, "dealEnemyCollisionWithSwordProperty", 'A', e_fireProperty},
    {12, 26, "dealFallingOrganCollisionWithEnemy", 'B'},
    {12, 30, "dealSwordLightCollisionWithEnemy", 'B'},
    {14, 16, "dealRWCollisionWithHero", 'B'},
    {14, 23, "dealBossCollisionWithHero", 'B'},
    {16, 10, "dealRWCollisionWithSword", 'A'},
    {16, 14, "dealRWCollisionWithHero", 'A'},
    {16, 17, "dealOrganCollisionWithRW", 'A'},
    {16, 18, "dealOrganCollisionWithRW", 'A'},
    {16, 22, "dealOrganCollisionWithRW", 'A'},
    {16, 26, "dealOrganCollisionWithRW", 'A'},
    {16, 19, "dealHeroShieldCollisionWithRW", 'A'},
    {16, 30, "dealSwordLightCollisionWithRW", 'B'},
    {17, 10, "dealOrganCollisionWithSword", 'B'},
    {18, 10, "dealOrganCollisionWithSword", 'B'},
    {22, 10, "dealOrganCollisionWithSword", 'B'},
    {17, 16, "dealOrganCollisionWithRW", 'B'},
    {18, 16, "dealOrganCollisionWithRW", 'B'},
    {22, 16, "dealOrganCollisionWithRW", 'B'},
    {19, 16, "dealHeroShieldCollisionWithRW", 'B'},
    {20, 12, "dealEnemyCollisionWithSwordProperty", 'B', e_iceProperty},
    {21, 12, "dealEnemyCollisionWithSwordProperty", 'B', e_fireProperty},
    {21, 31, "dealFireProCollsionWithFireOrgan", 'B'},
    {23, 14, "dealBossCollisionWithHero", 'A'},
    {23, 10, "dealSwordCollisionBossLaser", 'B'},
    {24, 10, "dealSwordCollisionWithEnemy", 'B'},
    {24, 30, "dealSwordLightCollisionWithEnemy", 'B'},
    {25, 10, "dealOrganCollisionWithSword", 'B'},
    {26, 16, "dealOrganCollisionWithRW", 'B'},
    {26, 12, "dealFallingOrganCollisionWithEnemy", 'A'},
    {27, 10, "dealOrganCollisionWithSword", 'B'},
    {28, 10, "dealSwordCollisionWithProps", 'B'},
    {29, 10, "dealSwordCollisionWithProps", 'B'},
    {30, 12, "dealSwordLightCollisionWithEnemy", 'A'},
    {30, 24, "dealSwordLightCollisionWithEnemy", 'A'},
    {30, 16, "dealSwordLightCollisionWithRW", 'A'},
    {31, 10, "dealOrganCollisionWithSword", 'B'},
    {31, 21, "dealFireProCollsionWithFireOrgan", 'A'},
    // pairs the dispatch does not list
    {12, 12, "none", 'A'},
    {14, 14, "none", 'A'},
    {16, 16, "none", 'A'},
    {19, 23, "none", 'A'},  // a laser passes the shield
    {23, 19, "none", 'A'},
    {16, 25, "none", 'A'},  // projectiles do not set off falling triggers
    {25, 16, "none", 'A'},
    {16, 27, "none", 'A'},
    {11, 13, "dealBoundaryCollision", 'A'},  // a begin; the god's rebound waits for the separate
    {0, 10, "none", 'A'},
    {10, 0, "none", 'A'},
    {12, 14, "none", 'A'},
};

TEST(ContactTable, EveryPairGoesToItsHandlerWithTheBodiesInOrder) {
  for (const Row& row : kRows) {
    const ContactRoute r = routeContactBegin(row.a, row.b);
    const std::string pair = std::to_string(row.a) + " x " + std::to_string(row.b);
    EXPECT_STREQ(contactHandlerName(r.handler), row.handler) << pair;
    if (r.handler == ContactHandler::none) continue;
    EXPECT_EQ(r.swapped ? 'B' : 'A', row.first) << pair;
    EXPECT_EQ(r.property, row.property) << pair;
  }
}

TEST(ContactTable, OnlyTheGodsTipLeavingTheBorderIsHandledOnSeparate) {
  const ContactRoute ab = routeContactSeparate(e_swordForcePoint, e_boundaryObject);
  EXPECT_EQ(ab.handler, ContactHandler::swordsGodRebound);
  EXPECT_FALSE(ab.swapped);
  const ContactRoute ba = routeContactSeparate(e_boundaryObject, e_swordForcePoint);
  EXPECT_EQ(ba.handler, ContactHandler::swordsGodRebound);
  EXPECT_TRUE(ba.swapped);
  for (auto [a, b] : {std::pair{10, 13}, {13, 10}, {11, 15}, {10, 12}, {11, 11}})
    EXPECT_EQ(routeContactSeparate(a, b).handler, ContactHandler::none) << a << " x " << b;
}

}  // namespace

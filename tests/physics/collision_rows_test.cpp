// The game's collision rows against real bodies in a real world: for every
// pair of rows 0-25, two overlapping bodies push each other and report their
// contact exactly as the four interaction rules say.
#include <cmath>

#include "physics_fixture.h"

using namespace eng;

namespace {
struct Row {
  int group;
  uint32_t category, collision, contactTest;
};

// The game's table (group, category, collision, contact test), row by row.
const Row kRows[27] = {
    {0, 0x0011, 0x0004, 0x001E},       // 0  light sword
    {-1, 0x0001, 0x0004, 0x001E},      // 1  sword
    {-1, 0x0002, 0x0001, 0x0011},      // 2  god sword
    {-1, 0x0000, 0x0000, 0x0000},      // 3  no interaction
    {-2, 0x0210, 0x0000, 0x0103},      // 4  enemy
    {-2, 0x0810, 0x0040, 0x0403},      // 5  ranged weapon
    {-2, 0x1010, 0x0000, 0x2003},      // 6  ghost weapon
    {-1, 0x0100, 0x0000, 0x0200},      // 7  ice burst
    {-1, 0x0101, 0x0000, 0x0208},      // 8  fire burst
    {-1, 0x8000, 0x0004, 0x8000},      // 9  god sword point
    {0, 0x3F00, 0x4000, 0x3F00},       // 10 hero
    {0, 0xFFFE, 0xFFFC, 0xFFFF},       // 11 boundary
    {0, 0x1C08, 0x0000, 0x2C01},       // 12 organ trigger
    {-3, 0x4022, 0x2400, 0x4C01},      // 13 elevator
    {-3, 0x4022, 0x2400, 0x4C01},      // 14 obstacle
    {-2, 0x0610, 0x0020, 0x0103},      // 15 falling enemy
    {-3, 0x3F00, 0x0000, 0x3F00},      // 16 hero shield
    {-2, 0x1010, 0x0000, 0x2003},      // 17 laser
    {-2, 0x0002, 0x0000, 0x0003},      // 18 boss, no attack
    {-1, 0x0002, 0x0000, 0x0011},      // 19 god sword through walls
    {-1, 0x0000, 0x0000, 0x0000},      // 20 its point
    {-1, 0x0001, 0x0004, 0x0030},      // 21 falling organ
    {-2, 0x0010, 0x0000, 0x0003},      // 22 bleeding grass
    {-2, 0x0010, 0x0000, 0x0003},      // 23 sword rune
    {-1, 0x0002, 0x0001, 0x0011},      // 24 sword light
    {-1, 0x2002, 0x0000, 0x0018},      // 25 sword rear
    {65535, 0x0000, 0x0000, 0x0000},   // 26 unchanged
};
constexpr int kTableRows = 26;  // rows a body is ever given

// The rules, written out independently of the engine's pairRule.
bool expectCollide(const Row& a, const Row& b) {
  if (a.group == b.group && a.group < 0) return false;
  if (a.group == b.group && a.group > 0) return true;
  return (a.category & b.collision) && (b.category & a.collision);
}
bool expectReport(const Row& a, const Row& b) {
  if (a.group == b.group && a.group < 0) return false;
  return (a.category & b.contactTest) && (b.category & a.contactTest);
}

class CollisionRows : public PhysicsTest {
 protected:
  struct Placed {
    PhysicsBody *a, *b;
    float startGap;
  };
  // Two 20x20 dynamic boxes overlapping by half, far from every other pair.
  Placed place(int rowA, int rowB, int slot) {
    const Vec2 at(float(slot % 40) * 100.f, float(slot / 40) * 100.f);
    PhysicsBody* a = PhysicsBody::createBox(Size(20, 20));
    PhysicsBody* b = PhysicsBody::createBox(Size(20, 20));
    for (PhysicsBody* body : {a, b}) body->setGravityEnable(false);
    const Row &ra = kRows[rowA], &rb = kRows[rowB];
    setFilter(a, ra.group, ra.category, ra.collision, ra.contactTest);
    setFilter(b, rb.group, rb.category, rb.collision, rb.contactTest);
    put(a, at, 2 * slot);
    put(b, at + Vec2(10, 0), 2 * slot + 1);
    return {a, b, 10.f};
  }
  static bool pushed(const Placed& p) {
    return std::fabs(p.b->getPosition().distance(p.a->getPosition()) - p.startGap) > 1.0f;
  }
};
}  // namespace

TEST_F(CollisionRows, EveryPairOfRowsFollowsTheFourRules) {
  std::vector<Placed> placed;
  for (int i = 0; i < kTableRows; ++i)
    for (int j = 0; j < kTableRows; ++j) placed.push_back(place(i, j, i * kTableRows + j));
  frame(6);
  int reported = 0, colliding = 0;
  for (int i = 0; i < kTableRows; ++i) {
    for (int j = 0; j < kTableRows; ++j) {
      const int slot = i * kTableRows + j;
      const bool collide = expectCollide(kRows[i], kRows[j]), report = expectReport(kRows[i], kRows[j]);
      SCOPED_TRACE("rows " + std::to_string(i) + " and " + std::to_string(j));
      EXPECT_EQ(pushed(placed[slot]), collide);
      EXPECT_EQ(count("begin", 2 * slot, 2 * slot + 1), report ? 1 : 0);
      if (!collide) EXPECT_EQ(count("separate", 2 * slot, 2 * slot + 1), 0);  // still overlapping
      reported += report;
      colliding += collide;
    }
  }
  // Both outcomes occur often enough for the table to mean something.
  EXPECT_GT(reported, 50);
  EXPECT_GT(colliding, 20);
  EXPECT_EQ(int(events.size()) - count("separate"), reported);  // nothing between pairs
}

TEST_F(CollisionRows, ConsequencesTheGameReliesOn) {
  struct Case {
    int rowA, rowB;
    bool collide, report;
    const char* what;
  };
  const Case cases[] = {
      {1, 1, false, false, "two heavy swords never touch"},
      {1, 2, false, false, "a sword and a god sword share group -1"},
      {0, 0, false, true, "two light swords report each other"},
      {5, 4, false, false, "a projectile passes through an enemy"},
      {5, 10, false, true, "a projectile is reported against the hero without a push"},
      {5, 16, false, true, "and against the shield"},
      {3, 4, false, false, "a falling body before the knock touches nothing"},
      {21, 4, false, true, "after the knock it is reported against enemies"},
      {21, 14, false, true, "and against obstacles, passing through them"},
      {10, 14, true, false, "the hero stands on obstacles, unreported"},
      {10, 11, true, true, "and is held by the border"},
      {17, 16, false, true, "a laser passes the shield (the router ignores the pair)"},
      {17, 10, false, true, "and reaches the hero"},
      {9, 11, true, true, "the god sword's point bounces off the border"},
      {20, 11, false, false, "its point passing walls touches nothing"},
  };
  std::vector<Placed> placed;
  int slot = 0;
  for (auto& c : cases) placed.push_back(place(c.rowA, c.rowB, slot++));
  frame(6);
  slot = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pushed(placed[slot]), c.collide);
    EXPECT_EQ(count("begin", 2 * slot, 2 * slot + 1), c.report ? 1 : 0);
    ++slot;
  }
}

TEST_F(CollisionRows, SamePositiveGroupAlwaysCollides) {
  Placed p = place(26, 26, 0);  // group 65535 and no mask bits at all
  frame(6);
  EXPECT_TRUE(pushed(p));
  EXPECT_EQ(count("begin"), 0);
}

TEST(PairRule, GroupZeroIsNoGroup) {
  CollisionFilter a{0, 1, 0, 1}, b{0, 1, 0, 1};
  EXPECT_FALSE(pairRule(a, b).collide);
  EXPECT_TRUE(pairRule(a, b).report);
}

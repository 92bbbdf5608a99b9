// The collision rows and how a body receives one. The rows are checked value
// by value, then against the interactions the game relies on (through the
// physics layer's pair rule).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CollisionMaskManager.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

// Pins the mask table down at three levels: the raw numbers, the way a row is written to a body,
// and what two rows mean once the physics layer combines them. The tests reach the table through
// the reference taken in SetUp, and row() repacks an entry as the filter that eng::pairRule
// accepts. RecordingBody takes the place of a physics body, so the setter order can be seen
// without a physics world. The manager is a shared singleton, so its reference is dropped and the
// pool drained after each test.
class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override { masks = CollisionMaskManager::getInstance(); }
  void TearDown() override {
    // The reference goes first, then the pool is drained; the last test shows that these two steps
    // together destroy the singleton and clear its static pointer. With either left out, the
    // instance could carry over into the next test.
    masks.reset();
    eng::AutoreleasePool::instance().drain();
  }
  eng::CollisionFilter row(int r) const {
    const MaskGroup* m = masks->getMaskGroup(r);
    // The order must match CollisionFilter's fields: group, category, collision, contactTest.
    // Three of them are plain bit masks, so a swapped pair would still compile and only show up as
    // wrong pair results.
    return {m->group, m->category, m->collision, m->contactTest};
  }
  eng::RefPtr<CollisionMaskManager> masks;
};

// Records the setter calls, in order.
struct RecordingBody {
  std::vector<std::string> calls;
  // No table row uses group 7, so a filter that still holds 7 was never written to.
  eng::CollisionFilter filter{7, 7, 7, 7};
  void setGroup(int g) { calls.push_back("group"); filter.group = g; }
  void setCategoryBitmask(uint32_t m) { calls.push_back("category"); filter.category = m; }
  void setCollisionBitmask(uint32_t m) { calls.push_back("collision"); filter.collision = m; }
  void setContactTestBitmask(uint32_t m) { calls.push_back("contact"); filter.contactTest = m; }
};

TEST_F(MaskTest, RowsHoldTheTableValues) {
  // An entry's position is its row index, counted from 0 with three entries to a line, so the last
  // entry of the second line is row 5.
  const MaskGroup expected[] = {
      {0, 0x0011, 0x0004, 0x001E},  {-1, 0x0001, 0x0004, 0x001E}, {-1, 0x0002, 0x0001, 0x0011},
      {-1, 0x0000, 0x0000, 0x0000}, {-2, 0x0210, 0x0000, 0x0103}, {-2, 0x0810, 0x0040, 0x0403},
      {-2, 0x1010, 0x0000, 0x2003}, {-1, 0x0100, 0x0000, 0x0200}, {-1, 0x0101, 0x0000, 0x0208},
      {-1, 0x8000, 0x0004, 0x8000}, {0, 0x3F00, 0x4000, 0x3F00},  {0, 0xFFFE, 0xFFFC, 0xFFFF},
      {0, 0x1C08, 0x0000, 0x2C01},  {-3, 0x4022, 0x2400, 0x4C01}, {-3, 0x4022, 0x2400, 0x4C01},
      {-2, 0x0610, 0x0020, 0x0103}, {-3, 0x3F00, 0x0000, 0x3F00}, {-2, 0x1010, 0x0000, 0x2003},
      {-2, 0x0002, 0x0000, 0x0003}, {-1, 0x0002, 0x0000, 0x0011}, {-1, 0x0000, 0x0000, 0x0000},
      {-1, 0x0001, 0x0004, 0x0030}, {-2, 0x0010, 0x0000, 0x0003}, {-2, 0x0010, 0x0000, 0x0003},
      {-1, 0x0002, 0x0001, 0x0011}, {-1, 0x2002, 0x0000, 0x0018}, {65535, 0x0000, 0x0000, 0x0000},
  };
  // Checked fatally before the loop: with a shorter table the loop would ask for rows that do not
  // exist.
  ASSERT_EQ(masks->getMaskGroupCount(), std::size(expected));
  for (size_t r = 0; r < std::size(expected); ++r) {
    const MaskGroup* m = masks->getMaskGroup(int(r));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->group, expected[r].group) << "row " << r;
    EXPECT_EQ(m->category, expected[r].category) << "row " << r;
    EXPECT_EQ(m->collision, expected[r].collision) << "row " << r;
    EXPECT_EQ(m->contactTest, expected[r].contactTest) << "row " << r;
  }
  // Compares pointers, not values, which ties the name to index 26, the last of the 27 rows.
  EXPECT_EQ(masks->getMaskGroup(e_unchangedMask), masks->getMaskGroup(26));
}

TEST_F(MaskTest, AppliesGroupThenTheThreeMasks) {
  RecordingBody body;
  masks->setPhyObjectMask(&body, e_rangedWeaponMask);
  // Comparing the whole list catches a missing or repeated setter as well as a wrong order.
  EXPECT_EQ(body.calls, (std::vector<std::string>{"group", "category", "collision", "contact"}));
  EXPECT_EQ(body.filter.group, -2);
  EXPECT_EQ(body.filter.category, 0x0810u);
  EXPECT_EQ(body.filter.collision, 0x0040u);
  EXPECT_EQ(body.filter.contactTest, 0x0403u);
}

TEST_F(MaskTest, RowOutsideTheTableOrNoBodyChangesNothing) {
  // 27 is the first index past the end, so it catches an off-by-one bound check; -1 catches a
  // check that tests the upper end only.
  for (int r : {27, 100, -1}) {
    RecordingBody body;
    masks->setPhyObjectMask(&body, r);
    EXPECT_TRUE(body.calls.empty()) << "row " << r;
    EXPECT_EQ(body.filter.group, 7);
  }
  // The cast gives the template a body type to deduce; a bare nullptr has none.
  masks->setPhyObjectMask(static_cast<RecordingBody*>(nullptr), e_heroMask);  // no crash
}

TEST_F(MaskTest, InteractionsTheGameReliesOn) {
  struct Pair {
    const char* name;
    int a, b;
    // The two results are independent: collide means the bodies push each other apart, report
    // means the contact reaches the game. The hero stands on an obstacle unreported, while a sword
    // reports an enemy it passes through.
    bool collide, report;
  };
  const Pair pairs[] = {
      {"two heavy swords", e_swordMask, e_swordMask, false, false},
      {"heavy sword and sword god", e_swordMask, e_godSwordMask, false, false},
      {"two light swords report", e_lightSwordMask, e_lightSwordMask, false, true},
      {"light sword on an obstacle", e_lightSwordMask, e_obstacleMask, false, true},
      {"sword hits an enemy", e_swordMask, e_enemyMask, false, true},
      {"projectile passes an enemy", e_rangedWeaponMask, e_enemyMask, false, false},
      {"projectile reaches the hero", e_rangedWeaponMask, e_heroMask, false, true},
      {"ghost shot reaches the shield", e_ghostWeaponMask, e_heroShieldMask, false, true},
      {"hero stands on an obstacle, unreported", e_heroMask, e_obstacleMask, true, false},
      {"hero rides an elevator, unreported", e_heroMask, e_elevatorMask, true, false},
      {"hero against the border", e_heroMask, e_boundaryMask, true, true},
      {"hero walks through an enemy", e_heroMask, e_enemyMask, false, true},
      {"falling enemy stands on an obstacle", e_enemyFallingMask, e_obstacleMask, true, true},
      {"loose falling body hits an enemy", e_fallingOrganMask, e_enemyMask, false, true},
      {"loose falling body on an obstacle", e_fallingOrganMask, e_obstacleMask, false, true},
      {"falling body before the knock", e_noInteractionMask, e_enemyMask, false, false},
      {"sword light hits an enemy", e_swordLightMask, e_enemyMask, false, true},
      {"sword light passes a sword", e_swordLightMask, e_swordMask, false, false},
      {"shield and obstacle share a group", e_heroShieldMask, e_obstacleMask, false, false},
  };
  for (const Pair& p : pairs) {
    // Physics may name the two bodies in either order, so the first order is held to the table and
    // the reverse to the first.
    const eng::PairRule ab = eng::pairRule(row(p.a), row(p.b));
    const eng::PairRule ba = eng::pairRule(row(p.b), row(p.a));
    EXPECT_EQ(ab.collide, p.collide) << p.name;
    EXPECT_EQ(ab.report, p.report) << p.name;
    EXPECT_EQ(ba.collide, ab.collide) << p.name << " (symmetric)";
    EXPECT_EQ(ba.report, ab.report) << p.name << " (symmetric)";
  }
}

TEST_F(MaskTest, OneInstanceUntilItIsDestroyed) {
  EXPECT_EQ(CollisionMaskManager::getInstance(), masks.get());
  // Same order as TearDown; taking a new instance below gives TearDown a live reference to release
  // again.
  masks.reset();
  eng::AutoreleasePool::instance().drain();
  EXPECT_EQ(CollisionMaskManager::m_pMaskManager, nullptr);
  masks = CollisionMaskManager::getInstance();
  EXPECT_EQ(masks->getMaskGroupCount(), 27u);
}

}  // namespace

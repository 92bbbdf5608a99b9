/*
 * Keeps the collision table as constants and hands out its rows by index. getInstance() makes the
 * node on first use, init() copies the table into the member vector, and setPhyObjectMask() in the
 * header fetches its row through getMaskGroup() before it touches a body. The static pointer is a
 * raw one that the destructor clears, so a later getInstance() starts again with a new node and a
 * new copy.
 */
#include "common/CollisionMaskManager.h"

#include <iterator>

#include "engine/core/Ref.h"

CollisionMaskManager* CollisionMaskManager::m_pMaskManager = nullptr;

namespace {

// Indexed by MaskObjectKind. Bits: category / collision / contact test.
constexpr MaskGroup kRows[] = {
    {0, 0x0011, 0x0004, 0x001E},      // 0  e_lightSwordMask               0,4 / 2 / 1-4
    {-1, 0x0001, 0x0004, 0x001E},     // 1  e_swordMask                    0 / 2 / 1-4
    {-1, 0x0002, 0x0001, 0x0011},     // 2  e_godSwordMask                 1 / 0 / 0,4
    {-1, 0x0000, 0x0000, 0x0000},     // 3  e_noInteractionMask
    {-2, 0x0210, 0x0000, 0x0103},     // 4  e_enemyMask                    4,9 / - / 0,1,8
    {-2, 0x0810, 0x0040, 0x0403},     // 5  e_rangedWeaponMask             4,11 / 6 / 0,1,10
    {-2, 0x1010, 0x0000, 0x2003},     // 6  e_ghostWeaponMask              4,12 / - / 0,1,13
    {-1, 0x0100, 0x0000, 0x0200},     // 7  e_icePropertyMask              8 / - / 9
    {-1, 0x0101, 0x0000, 0x0208},     // 8  e_firePropertyMask             0,8 / - / 3,9
    {-1, 0x8000, 0x0004, 0x8000},     // 9  e_godSwordPointMask            15 / 2 / 15
    {0, 0x3F00, 0x4000, 0x3F00},      // 10 e_heroMask                     8-13 / 14 / 8-13
    {0, 0xFFFE, 0xFFFC, 0xFFFF},      // 11 e_boundaryMask                 1-15 / 2-15 / 0-15
    {0, 0x1C08, 0x0000, 0x2C01},      // 12 e_organTriggerMask             3,10,11,12 / - / 0,10,11,13
    {-3, 0x4022, 0x2400, 0x4C01},     // 13 e_elevatorMask                 1,5,14 / 10,13 / 0,10,11,14
    {-3, 0x4022, 0x2400, 0x4C01},     // 14 e_obstacleMask                 1,5,14 / 10,13 / 0,10,11,14
    {-2, 0x0610, 0x0020, 0x0103},     // 15 e_enemyFallingMask             4,9,10 / 5 / 0,1,8
    {-3, 0x3F00, 0x0000, 0x3F00},     // 16 e_heroShieldMask               8-13 / - / 8-13
    {-2, 0x1010, 0x0000, 0x2003},     // 17 e_laserMask                    4,12 / - / 0,1,13
    {-2, 0x0002, 0x0000, 0x0003},     // 18 e_bossNoAttackMask             1 / - / 0,1
    {-1, 0x0002, 0x0000, 0x0011},     // 19 e_godSwordThroughWallsMask     1 / - / 0,4
    {-1, 0x0000, 0x0000, 0x0000},     // 20 e_godSwordThroughWallsPointMask
    {-1, 0x0001, 0x0004, 0x0030},     // 21 e_fallingOrganMask             0 / 2 / 4,5
    {-2, 0x0010, 0x0000, 0x0003},     // 22 e_bleedingGrassMask            4 / - / 0,1
    {-2, 0x0010, 0x0000, 0x0003},     // 23 e_swordFuMask                  4 / - / 0,1
    {-1, 0x0002, 0x0001, 0x0011},     // 24 e_swordLightMask               1 / 0 / 0,4
    {-1, 0x2002, 0x0000, 0x0018},     // 25 e_swordRearMask                1,13 / - / 3,4
    {65535, 0x0000, 0x0000, 0x0000},  // 26 e_unchangedMask (never applied by the sword setter)
};
// Only the number of rows is checked (26 + 1 = 27), not their order. Two swapped rows would still
// compile and give bodies each other's masks, so a row must stand at its enumerator's number.
static_assert(std::size(kRows) == e_unchangedMask + 1, "one row per MaskObjectKind");

}  // namespace

CollisionMaskManager* CollisionMaskManager::getInstance() {
  if (!m_pMaskManager) m_pMaskManager = eng::createAndInit<CollisionMaskManager>();
  return m_pMaskManager;
}

CollisionMaskManager::~CollisionMaskManager() {
  // Without this reset getInstance() would return a destroyed node. The comparison keeps the end
  // of some other instance from clearing the current one.
  if (m_pMaskManager == this) m_pMaskManager = nullptr;
}

bool CollisionMaskManager::init() {
  if (!Node::init()) return false;
  // assign() replaces the contents, so a repeated init() would not double the rows and shift
  // nothing.
  m_vecMaskGroup.assign(std::begin(kRows), std::end(kRows));
  return true;
}

// Row 26 is the last one; -1 and 27 give null. The pointer leads into the vector, so it must not
// be kept beyond the manager's life.
const MaskGroup* CollisionMaskManager::getMaskGroup(int row) const {
  if (row < 0 || size_t(row) >= m_vecMaskGroup.size()) return nullptr;
  return &m_vecMaskGroup[size_t(row)];
}

#pragma once
// The collision rows: the one place where the game's physical interactions
// are configured. Every body gets a tag (BodyTagKind) and one row, indexed by
// MaskObjectKind, which decides what it pushes against and which contacts are
// reported. The physics layer's rules (eng::pairRule) read the four values.
//
// The manager is a node singleton; the world layer adds it at z-order 1 and
// destroying that layer destroys it, so the next battle makes a fresh one.
#include <cstdint>
#include <vector>

#include "common/GameKinds.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

struct MaskGroup {
  int group = 0;         // same negative group: never touch; same positive: always collide
  uint32_t category = 0;
  uint32_t collision = 0;
  uint32_t contactTest = 0;
};

class CollisionMaskManager : public eng::Node {
 public:
  static CollisionMaskManager* getInstance();
  ~CollisionMaskManager() override;
  bool init() override;

  // Sets the body's group, then its category, collision and contact-test
  // masks from the row, in that order. A null body or a row outside the
  // table leaves everything as it was. Body: eng::PhysicsBody (any class with
  // the four setters).
  template <class Body>
  void setPhyObjectMask(Body* body, int row) const {
    const MaskGroup* m = getMaskGroup(row);
    if (!body) return;
    if (!m) {
      eng::logError("collision row %d does not exist (0..%zu); body left unchanged", row, m_vecMaskGroup.size() - 1);
      return;
    }
    body->setGroup(m->group);
    body->setCategoryBitmask(m->category);
    body->setCollisionBitmask(m->collision);
    body->setContactTestBitmask(m->contactTest);
  }

  // The row, or null outside the table.
  const MaskGroup* getMaskGroup(int row) const;
  size_t getMaskGroupCount() const { return m_vecMaskGroup.size(); }

  static CollisionMaskManager* m_pMaskManager;

 private:
  std::vector<MaskGroup> m_vecMaskGroup;
};

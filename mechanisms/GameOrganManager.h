#pragma once
// The level mechanisms (organs) of the level being played, read from the
// tile map's object groups: stone doors ("stoneDoorOrgan", one object each)
// and switch doors ("woodenDoorOrgan", three objects each: switch 1, door,
// switch 2). Each mechanism is a child of the manager; the sets only point
// at them. The manager routes the contacts the contact router hands it, and
// keeps a class-wide list of where doors stand, so that nothing is dropped
// on the ground right under a door.
//
// Elevators ("elevatorOrgan": platform, trigger), falling traps ("fallOrgan":
// falling body, trigger) and attribute objects ("iceOrgan", "fireOrgan": one
// object each) are read here too. An elevator with a platform animation of
// its own ("ani") puts the manager at z 46, below the enemies.
#include <vector>

#include "common/GameKinds.h"
#include "common/OrganQueries.h"
#include "engine/core/InsertionSet.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
class TMXObjectGroup;
}  // namespace eng
class AttributeOrgan;
class ElevatorOrgan;
class FallingOrgan;
class GameOrganCrush;
class GameOrganOpenDoor;

class GameOrganManager : public eng::Node, public OrganQueries {
 public:
  static GameOrganManager* create() { return eng::createAndInit<GameOrganManager>(); }
  bool init() override;
  ~GameOrganManager() override;

  // Builds every mechanism of the current tile map; `hero` rides the elevators.
  void gameOrgansGenerate(eng::Node* hero);
  void generateOrgans(eng::Node* hero) { gameOrgansGenerate(hero); }
  void addGameOrgans(eng::TMXObjectGroup* group, GameOrganKind kind);
  void addGameOrganCrush(eng::TMXObjectGroup* group);
  void addGameOrganOpenDoor(eng::TMXObjectGroup* group);
  void addGameOrganElevator(eng::TMXObjectGroup* group);
  void addGameOrganFalling(eng::TMXObjectGroup* group);
  void addGameOrganAttribute(eng::TMXObjectGroup* group, AttributeOrganKind kind);

  // A mechanism body of that kind was touched by `what`.
  void dealCollisionWithSword(eng::PhysicsBody* body, GameOrganKind organKind, CollisionObjectKind what);
  void dealGameOrganCrushCollision(eng::PhysicsBody* body);
  void dealGameOrganOpenDoorCollision(eng::PhysicsBody* body);
  void dealGameOrganElevatorCollision(eng::PhysicsBody* body);
  void dealGameOrganFallingCollision(eng::PhysicsBody* body);
  void dealGameOrganAttributeCollision(eng::PhysicsBody* body, CollisionObjectKind what);
  // A falling body met an obstacle or boss armour: that trap lands.
  void dealCollisionWithOthers(eng::PhysicsBody* body, GameOrganKind organKind);
  int searchCollisionOrganATK(eng::PhysicsBody* body, GameOrganKind organKind) const;
  // True the first time the falling body `body` meets the enemy body
  // `enemyBody`: a trap hurts each enemy once.
  bool firstFallingHit(eng::PhysicsBody* body, eng::PhysicsBody* enemyBody);

  // Elevator queries: (0, 0) and level 2 (the bottom) without an elevator.
  eng::Vec2 getElevatorPos() const;
  int getElevatorLevel() const;
  void addElevatorCoordinateOb(eng::Node* node);
  void removeElevatorCoordinateOb(eng::Node* node);

  // True when a door stands right above the ground tile `tile` (column x,
  // row y counting downward).
  static bool haveOrganInPos(const eng::Vec2& tile);
  // For the tile map's drop search: haveOrganInPos. The manager answers while it exists.
  bool organStandsOn(const eng::Vec2& tile) const override { return haveOrganInPos(tile); }
  void clearCurOrgans();
  void levelOver() { clearCurOrgans(); }

  const eng::InsertionSet<GameOrganCrush*>& getStoneDoors() const { return m_setCrush; }
  const eng::InsertionSet<GameOrganOpenDoor*>& getSwitchDoors() const { return m_setOpenDoor; }
  const eng::InsertionSet<ElevatorOrgan*>& getElevators() const { return m_setElevator; }
  const eng::InsertionSet<FallingOrgan*>& getFallingTraps() const { return m_setFalling; }
  const eng::InsertionSet<AttributeOrgan*>& getAttributeOrgans() const { return m_setAttribute; }

  // The door marks: the lower-left corner of each door raised by (16, 16).
  static std::vector<eng::Vec2> s_vecOragnPosMark;

 private:
  eng::InsertionSet<GameOrganCrush*> m_setCrush;
  eng::InsertionSet<GameOrganOpenDoor*> m_setOpenDoor;
  eng::InsertionSet<ElevatorOrgan*> m_setElevator;
  eng::InsertionSet<FallingOrgan*> m_setFalling;
  eng::InsertionSet<AttributeOrgan*> m_setAttribute;
  int m_iHomeZOrder = -1;  // the z-order the world layer gave, before an elevator changed it
};

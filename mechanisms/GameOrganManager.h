#pragma once
// The level mechanisms (organs) of the level being played, read from the
// tile map's object groups: stone doors ("stoneDoorOrgan", one object each)
// and switch doors ("woodenDoorOrgan", three objects each: switch 1, door,
// switch 2). Each mechanism is a child of the manager; the sets only point
// at them. The manager routes the contacts the contact router hands it, and
// keeps a class-wide list of where doors stand, so that nothing is dropped
// on the ground right under a door.
//
// Elevators, falling traps and the attribute objects have their map groups
// and contact routes here too; they are not built yet, so their groups are
// skipped (with one log line) and their queries answer as for a level
// without them.
#include <set>
#include <vector>

#include "common/GameKinds.h"
#include "common/OrganQueries.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
class TMXObjectGroup;
}  // namespace eng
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

  // A mechanism body of that kind was touched by `what`.
  void dealCollisionWithSword(eng::PhysicsBody* body, GameOrganKind organKind, CollisionObjectKind what);
  void dealGameOrganCrushCollision(eng::PhysicsBody* body);
  void dealGameOrganOpenDoorCollision(eng::PhysicsBody* body);
  void dealCollisionWithOthers(eng::PhysicsBody* body, GameOrganKind organKind);
  int searchCollisionOrganATK(eng::PhysicsBody* body, GameOrganKind organKind) const;

  // Elevator queries: (0, 0) and level 2 (the bottom) without an elevator.
  eng::Vec2 getElevatorPos() const { return {}; }
  int getElevatorLevel() const { return 2; }
  void addElevatorCoordinateOb(eng::Node*) {}
  void removeElevatorCoordinateOb(eng::Node*) {}

  // True when a door stands right above the ground tile `tile` (column x,
  // row y counting downward).
  static bool haveOrganInPos(const eng::Vec2& tile);
  // For the tile map's drop search: haveOrganInPos. The manager answers while it exists.
  bool organStandsOn(const eng::Vec2& tile) const override { return haveOrganInPos(tile); }
  void clearCurOrgans();
  void levelOver() { clearCurOrgans(); }

  const std::set<GameOrganCrush*>& getStoneDoors() const { return m_setCrush; }
  const std::set<GameOrganOpenDoor*>& getSwitchDoors() const { return m_setOpenDoor; }

  // The door marks: the lower-left corner of each door raised by (16, 16).
  static std::vector<eng::Vec2> s_vecOragnPosMark;

 private:
  std::set<GameOrganCrush*> m_setCrush;
  std::set<GameOrganOpenDoor*> m_setOpenDoor;
};

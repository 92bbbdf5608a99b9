/*
 * Builds the field's mechanisms from the map's object groups and passes contacts on to them.
 * gameOrgansGenerate walks six named groups; each adder reads rectangles, creates the objects,
 * makes them children of this node and puts them in the set of their kind. The contact methods
 * search those sets by physics body, so taking an object out of its set ends its part in later
 * contacts, while it remains a child and can finish its animation. clearCurOrgans empties
 * everything, ready for another map.
 */
#include "mechanisms/GameOrganManager.h"

#include <cmath>

#include "common/TileMapManager.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/studio/AssetContract.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "mechanisms/AttributeOrgan.h"
#include "mechanisms/ElevatorOrgan.h"
#include "mechanisms/FallingOrgan.h"
#include "mechanisms/GameOrganDoors.h"

// One point per stone door and per switch door, in map pixels, read by haveOrganInPos. The other
// kinds leave no mark.
std::vector<eng::Vec2> GameOrganManager::s_vecOragnPosMark;

// These names must match the ones the door classes play; "break" is both a child node and an
// animation of the stone door.
ASSET_CONTRACT(organs) {
  c.file(GameOrganCrush::kFile).node("break").animation("stand").animation("break");
  c.file(GameOrganOpenDoor::kSwitchFile)
      .animation("stand")
      .animation("open")
      .animation("openStand")
      .animation("close")
      .animation("disAppear");
  c.file(GameOrganOpenDoor::kDoorFile).animation("stand").animation("break");
}

namespace {

// One map object: its lower-left corner and size; false (with a log line)
// when it is no usable rectangle.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // A rectangle at (100, 40) sized 64x32 has its centre at (132, 56).
  eng::Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
  eng::Size size() const { return {w, h}; }
};

// The caller skips the object on false, so one bad entry does not stop the rest of its group.
bool readRect(const eng::Value& object, const char* group, Rect& out) {
  if (object.getType() != eng::Value::Type::MAP) {
    eng::logWarn("map group \"%s\": an object is not a property map; skipped", group);
    return false;
  }
  const eng::ValueMap& m = object.asValueMap();
  out = {eng::valueAt(m, "x").asFloat(), eng::valueAt(m, "y").asFloat(), eng::valueAt(m, "width").asFloat(),
         eng::valueAt(m, "height").asFloat()};
  // NaN needs this test of its own: a comparison such as fabs(x) > 1e6 is false for NaN and would
  // let it through.
  const bool finite = std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.w) && std::isfinite(out.h);
  if (!finite || !(out.w > 0) || !(out.h > 0) || out.w > 1e5f || out.h > 1e5f || std::fabs(out.x) > 1e6f ||
      std::fabs(out.y) > 1e6f) {
    eng::logWarn("map group \"%s\": object \"%s\" is %gx%g at (%g, %g), not a rectangle; skipped", group,
                 eng::valueAt(m, "name").asString().c_str(), out.w, out.h, out.x, out.y);
    return false;
  }
  return true;
}

// A tile coordinate as a whole number, without overflow for far-off or NaN values.
int cellIndex(float v) {
  // The negated test catches NaN as well as far negative values, since converting either to int is
  // undefined. The 0.1 makes up for rounding just below a whole number: 4.95 becomes 5.05 and then
  // 5, while 4.5 stays 4.
  if (!(v > -1e8f)) return -100000000;
  return int(std::fmin(v, 1e8f) + 0.1f);
}

}  // namespace

bool GameOrganManager::init() {
  if (!Node::init()) return false;
  // From here on the queries reach this manager; the destructor takes it off again.
  OrganQueries::install(this);
  return true;
}

GameOrganManager::~GameOrganManager() {
  // Uninstalled first, so that no query arrives while the sets are being emptied.
  OrganQueries::uninstall(this);
  m_setCrush.clear();
  m_setOpenDoor.clear();
  m_setElevator.clear();
  m_setFalling.clear();
  m_setAttribute.clear();
}

void GameOrganManager::gameOrgansGenerate(eng::Node* hero) {
  eng::TMXTiledMap* map = TileMapManager::getInstance()->getTiledMap();
  if (!map) return;
  // Saved once, before an elevator can raise the order to 46. A later call finds a value of 0 or
  // more and keeps it.
  if (m_iHomeZOrder < 0) m_iHomeZOrder = getLocalZOrder();
  const std::pair<const char*, GameOrganKind> groups[] = {
      {"stoneDoorOrgan", e_stoneDoorOrgan}, {"woodenDoorOrgan", e_woodenDoorOrgan}, {"elevatorOrgan", e_elevatorOrgan},
      {"fallOrgan", e_fallOrgan},           {"iceOrgan", e_iceOrgan},               {"fireOrgan", e_fireOrgan}};
  for (const auto& [name, kind] : groups) {
    eng::TMXObjectGroup* g = map->getObjectGroup(name);
    // A map need not have all six groups; a missing one is passed over.
    if (!g) continue;
    addGameOrgans(g, kind);
    // Must follow addGameOrgans, because the hero is added to the elevators that exist at this
    // moment.
    if (kind == e_elevatorOrgan && hero) addElevatorCoordinateOb(hero);
  }
}

void GameOrganManager::addGameOrgans(eng::TMXObjectGroup* group, GameOrganKind kind) {
  if (!group) return;
  switch (kind) {
    case e_stoneDoorOrgan: addGameOrganCrush(group); break;
    case e_woodenDoorOrgan: addGameOrganOpenDoor(group); break;
    case e_elevatorOrgan: addGameOrganElevator(group); break;
    case e_fallOrgan: addGameOrganFalling(group); break;
    case e_iceOrgan: addGameOrganAttribute(group, e_iceAttribute); break;
    case e_fireOrgan: addGameOrganAttribute(group, e_fireAttribute); break;
    default: break;
  }
}

void GameOrganManager::addGameOrganCrush(eng::TMXObjectGroup* group) {
  for (const eng::Value& object : group->getObjects()) {
    Rect r;
    if (!readRect(object, "stoneDoorOrgan", r)) continue;
    // A square object counts as upright, the same rule the switch door uses for itself.
    GameOrganCrush* door = GameOrganCrush::create(r.centre(), r.size(), !(r.w > r.h));
    if (!door) continue;
    addChild(door);
    m_setCrush.insert(door);
    // The mark lies 16 px right of and above the lower-left corner: a door at (320, 64) is marked
    // at (336, 80).
    s_vecOragnPosMark.emplace_back(r.x + 16, r.y + 16);
  }
}

void GameOrganManager::addGameOrganOpenDoor(eng::TMXObjectGroup* group) {
  const eng::ValueVector& objects = group->getObjects();
  if (objects.size() % 3 != 0)
    eng::logWarn("map group \"woodenDoorOrgan\": %zu objects; the last %zu make no door and are ignored",
                 objects.size(), objects.size() % 3);
  // Objects come in threes, in the order switch, door, switch. Seven objects make doors from 0 to
  // 2 and 3 to 5, and the last is ignored. A bad rectangle drops its own three and the next door
  // still starts at the right object.
  for (size_t i = 0; i + 3 <= objects.size(); i += 3) {
    Rect s1, door, s2;
    if (!readRect(objects[i], "woodenDoorOrgan", s1) || !readRect(objects[i + 1], "woodenDoorOrgan", door) ||
        !readRect(objects[i + 2], "woodenDoorOrgan", s2))
      continue;
    GameOrganOpenDoor* d =
        GameOrganOpenDoor::create(s1.centre(), s1.size(), door.centre(), door.size(), s2.centre(), s2.size());
    if (!d) continue;
    addChild(d);
    m_setOpenDoor.insert(d);
    // The door's corner is marked, not those of its switches.
    s_vecOragnPosMark.emplace_back(door.x + 16, door.y + 16);
  }
}

// The objects of a pair group ("elevatorOrgan", "fallOrgan") two by two; a
// last object without its partner is ignored (logged).
template <class F>
void forPairs(eng::TMXObjectGroup* group, const char* name, F make) {
  const eng::ValueVector& objects = group->getObjects();
  if (objects.size() % 2 != 0)
    eng::logWarn("map group \"%s\": %zu objects; the last one has no partner and is ignored", name, objects.size());
  // Adding 2 on the left avoids size() - 2, which would wrap round for an empty group. Five
  // objects give the pairs 0-1 and 2-3.
  for (size_t i = 0; i + 2 <= objects.size(); i += 2) {
    Rect a, b;
    if (!readRect(objects[i], name, a) || !readRect(objects[i + 1], name, b)) continue;
    // readRect has already checked that the first object is a property map. The maker gets that
    // map because the pair's extra properties are read from it.
    make(objects[i].asValueMap(), a, b);
  }
}

void GameOrganManager::addGameOrganElevator(eng::TMXObjectGroup* group) {
  // The first object of the pair is the platform, the second its trigger; swapping them in the map
  // swaps their roles.
  forPairs(group, "elevatorOrgan", [this](const eng::ValueMap& platform, const Rect& p, const Rect& t) {
    const std::string ani = eng::valueAt(platform, "ani").asString();
    ElevatorOrgan* e = ElevatorOrgan::create(p.centre(), p.size(), t.centre(), t.size(), ani);
    if (!e) return;
    addChild(e);
    m_setElevator.insert(e);
    // A platform with its own animation name raises this whole node, and so all the mechanisms
    // under it, until clearCurOrgans puts the order back.
    if (!ani.empty()) setLocalZOrder(46);
  });
}

void GameOrganManager::addGameOrganFalling(eng::TMXObjectGroup* group) {
  forPairs(group, "fallOrgan", [this](const eng::ValueMap& body, const Rect& b, const Rect& t) {
    // The type is read from the first object, the falling body. An unknown type gives no trap, and
    // the loop goes on with the next pair.
    FallingOrgan* f = FallingOrgan::create(b.centre(), b.size(), eng::valueAt(body, "type").asString(), t.centre(),
                                           t.size());
    if (!f) return;
    addChild(f);
    m_setFalling.insert(f);
  });
}

void GameOrganManager::addGameOrganAttribute(eng::TMXObjectGroup* group, AttributeOrganKind kind) {
  // The name is used for log lines only; the kind passed to create decides how the object behaves.
  const char* name = kind == e_iceAttribute ? "iceOrgan" : "fireOrgan";
  for (const eng::Value& object : group->getObjects()) {
    Rect r;
    if (!readRect(object, name, r)) continue;
    AttributeOrgan* a = AttributeOrgan::create(r.centre(), r.size(), kind);
    if (!a) continue;
    addChild(a);
    m_setAttribute.insert(a);
  }
}

// Ice and fire objects share one set and one handler. They alone need to know what struck, since a
// sword and a fire burst have different effects.
void GameOrganManager::dealCollisionWithSword(eng::PhysicsBody* body, GameOrganKind organKind,
                                              CollisionObjectKind what) {
  switch (organKind) {
    case e_stoneDoorOrgan: dealGameOrganCrushCollision(body); break;
    case e_woodenDoorOrgan: dealGameOrganOpenDoorCollision(body); break;
    case e_elevatorOrgan: dealGameOrganElevatorCollision(body); break;
    case e_fallOrgan: dealGameOrganFallingCollision(body); break;
    case e_iceOrgan:
    case e_fireOrgan: dealGameOrganAttributeCollision(body, what); break;
    default: break;
  }
}

void GameOrganManager::dealGameOrganElevatorCollision(eng::PhysicsBody* body) {
  // All elevators are told; each compares the body with its own trigger, so the others do nothing.
  // The call does not change the set, so no copy is needed.
  for (ElevatorOrgan* e : m_setElevator) e->dealKnockEvent(body);
}

void GameOrganManager::dealGameOrganFallingCollision(eng::PhysicsBody* body) {
  for (FallingOrgan* f : m_setFalling) f->dealKnockEvent(body);
}

void GameOrganManager::dealGameOrganAttributeCollision(eng::PhysicsBody* body, CollisionObjectKind what) {
  if (!body) return;
  // A snapshot: a burst may be told about its own neighbours.
  const std::vector<AttributeOrgan*> organs(m_setAttribute.begin(), m_setAttribute.end());
  for (AttributeOrgan* a : organs) {
    if (a->getPhysicsBody() != body) continue;
    // Holds the object for the length of the call, whatever the burst does to its other owners.
    eng::RefPtr<AttributeOrgan> keep(a);
    if (what == e_objFireProperty) {
      // A fire burst leaves the object in the set, so a sword can still reach it while it blinks.
      a->dealOrgansInterCollisionEvent(body);
    } else if (what == e_objSword) {
      // Out of the set before the burst, so a contact reported during or after it no longer finds
      // this object. The loop runs over the copy and is not disturbed.
      m_setAttribute.erase(a);
      a->dealAttributeOrganCollisionEvent(body);
    }
  }
}

void GameOrganManager::dealGameOrganCrushCollision(eng::PhysicsBody* body) {
  if (!body) return;
  for (auto it = m_setCrush.begin(); it != m_setCrush.end(); ++it) {
    if ((*it)->getGameOrganCrushPhysicsBody() != body) continue;
    eng::RefPtr<GameOrganCrush> door(*it);
    // The reference above is taken first. Erasing ends the life of the iterator, so the method
    // works on the held door and returns instead of going round the loop again.
    m_setCrush.erase(it);
    door->setGameOrganCrushInvalid();
    return;
  }
}

void GameOrganManager::dealGameOrganOpenDoorCollision(eng::PhysicsBody* body) {
  // The door whose switch it is reacts; the others ignore it.
  const std::vector<GameOrganOpenDoor*> doors(m_setOpenDoor.begin(), m_setOpenDoor.end());
  for (GameOrganOpenDoor* d : doors) d->dealKnockEvent(body);
}

// Handles falling traps that meet an obstacle or boss armour; other kinds are ignored.
void GameOrganManager::dealCollisionWithOthers(eng::PhysicsBody* body, GameOrganKind organKind) {
  if (organKind != e_fallOrgan || !body) return;
  const std::vector<FallingOrgan*> traps(m_setFalling.begin(), m_setFalling.end());
  for (FallingOrgan* f : traps) {
    if (f->getFallingBody() != body) continue;
    // Once erased, the trap is not found by searchCollisionOrganATK or firstFallingHit, so those
    // give 0 and false for its body from now on.
    m_setFalling.erase(f);
    f->fallingOrganDead();
  }
}

int GameOrganManager::searchCollisionOrganATK(eng::PhysicsBody* body, GameOrganKind organKind) const {
  if (organKind != e_fallOrgan) return 0;
  for (FallingOrgan* f : m_setFalling)
    if (f->getFallingBody() == body) return f->getATK();
  return 0;
}

// Finds the trap by its falling body and lets it decide. A true answer also records the enemy, so
// asking twice for one hit gives false the second time.
bool GameOrganManager::firstFallingHit(eng::PhysicsBody* body, eng::PhysicsBody* enemyBody) {
  for (FallingOrgan* f : m_setFalling)
    if (f->getFallingBody() == body) return f->firstHitOn(enemyBody);
  return false;
}

eng::Vec2 GameOrganManager::getElevatorPos() const {
  // With several elevators, the set's first one answers; with none, the result is the zero vector.
  return m_setElevator.empty() ? eng::Vec2() : (*m_setElevator.begin())->getPos();
}

int GameOrganManager::getElevatorLevel() const {
  // Without an elevator the answer is 2, the level at which a new elevator starts.
  return m_setElevator.empty() ? 2 : (*m_setElevator.begin())->getHighLevel();
}

void GameOrganManager::addElevatorCoordinateOb(eng::Node* node) {
  for (ElevatorOrgan* e : m_setElevator) e->addCoordinateOb(node);
}

void GameOrganManager::removeElevatorCoordinateOb(eng::Node* node) {
  for (ElevatorOrgan* e : m_setElevator) e->removeCoordinateOb(node);
}

// The mark's row must be one less than the row asked for: a mark in tile (10, 7) answers for tile
// (10, 8) and not for (10, 7). Both sides go through cellIndex, so small rounding errors do not
// break the match.
bool GameOrganManager::haveOrganInPos(const eng::Vec2& tile) {
  TileMapManager* tiles = TileMapManager::getInstance();
  for (const eng::Vec2& mark : s_vecOragnPosMark) {
    const eng::Vec2 m = tiles->tileCoordForPosition(mark);
    if (cellIndex(m.x) == cellIndex(tile.x) && cellIndex(m.y) == cellIndex(tile.y) - 1) return true;
  }
  return false;
}

void GameOrganManager::clearCurOrgans() {
  // The sets are emptied before the children are removed, so they hold no pointers to mechanisms
  // that are gone.
  m_setCrush.clear();
  m_setOpenDoor.clear();
  m_setElevator.clear();
  m_setFalling.clear();
  m_setAttribute.clear();
  if (m_iHomeZOrder >= 0 && getLocalZOrder() != m_iHomeZOrder) setLocalZOrder(m_iHomeZOrder);
  // Also removes objects that had left their sets earlier, such as broken doors and landed traps,
  // which were still children here.
  removeAllChildrenWithCleanup(true);
  s_vecOragnPosMark.clear();
}

#pragma once
// What the bot knows of the ground: the solid tiles of the level's map,
// grown by a clearance so that a blade and the swords trailing it pass, on a
// fine grid over the screen, and the walls that come and go (stone doors). It answers whether a straight flight between
// two points is free, and where to steer first when it is not: the corner
// point, seen from both ends, of the shortest two-leg way round.
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class TMXTiledMap;
}

namespace velmora {

class BotTerrain {
 public:
  static constexpr float kClearance = 20;  // how far a flight keeps from solid tiles
  static constexpr float kCell = 8;        // the fine grid
  static constexpr float kCorner = 32;     // spacing of the corner points tried

  // Reads the map when it is not the one read last; false without a map.
  bool update(const eng::TMXTiledMap* map);
  // Walls that come and go (stone doors), in field coordinates.
  void setWalls(std::vector<eng::Rect> walls) { m_walls = std::move(walls); }
  // Inside the grown solid or a grown wall (points off the map are free).
  bool blocked(const eng::Vec2& p) const;
  // The straight flight from `a` to `b` stays free; its last `arrive` units
  // (where the target stands) are not looked at.
  bool clear(const eng::Vec2& a, const eng::Vec2& b, float arrive) const;
  // Where to steer on the way from `from` to `to`: `to` when the straight
  // flight is free, else the best corner point; nothing when no two-leg way exists.
  std::optional<eng::Vec2> via(const eng::Vec2& from, const eng::Vec2& to, float arrive) const;
  // The length of the way `via` finds (infinite when there is none).
  float wayLength(const eng::Vec2& from, const eng::Vec2& to, float arrive) const;

 private:
  bool tileBlocked(const eng::Vec2& p) const;

  const eng::TMXTiledMap* m_pMap = nullptr;
  int m_iColumns = 0, m_iRows = 0;  // of the fine grid, from the bottom-left
  eng::Vec2 m_origin;               // the map's bottom-left on the field
  std::vector<unsigned char> m_grown;
  std::vector<eng::Vec2> m_corners;  // points of the screen a finger can hold, free of tiles
  std::vector<eng::Rect> m_walls;
};

}  // namespace velmora

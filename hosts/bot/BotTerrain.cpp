/*
 * Turns the tile map into a grid of forbidden cells and answers flight questions on it. The grid
 * and the corner points are rebuilt when update meets another map pointer, while the walls stay a
 * separate list tested at query time, so changing them needs no rebuild. The path queries sample
 * points along a line, and the detour search applies the same sampling to both legs through each
 * promising corner.
 */
#include "hosts/bot/BotTerrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/director/Director.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace velmora {

// The map is recognised by its address alone, so its tiles and position are read once per pointer.
// Without a map, tileBlocked finds nothing solid.
bool BotTerrain::update(const eng::TMXTiledMap* map) {
  if (!map) {
    m_pMap = nullptr;
    return false;
  }
  if (map == m_pMap) return true;
  m_pMap = map;
  const eng::Size tiles = map->getMapSize(), ts = map->getTileSize();
  const float width = tiles.width * ts.width, height = tiles.height * ts.height;
  m_origin = map->getPosition();
  m_iColumns = int(std::ceil(width / kCell));
  m_iRows = int(std::ceil(height / kCell));
  m_grown.assign(size_t(m_iColumns) * size_t(m_iRows), 0);

  // Solid: a tile with a GID on the "background" layer (rows count down from the top).
  if (const eng::TMXLayer* layer = map->getLayer("background")) {
    // 20 / 8 rounded up gives 3 cells of margin; the distance test below trims the excess.
    const int grow = int(std::ceil(kClearance / kCell));
    for (int row = 0; row < int(tiles.height); ++row) {
      for (int col = 0; col < int(tiles.width); ++col) {
        if (layer->getTileGIDAt(eng::Vec2(float(col), float(row))) == 0) continue;
        const float x0 = float(col) * ts.width, x1 = x0 + ts.width;
        const float y1 = height - float(row) * ts.height, y0 = y1 - ts.height;
        const int c0 = std::max(0, int(x0 / kCell) - grow), c1 = std::min(m_iColumns - 1, int(x1 / kCell) + grow);
        const int r0 = std::max(0, int(y0 / kCell) - grow), r1 = std::min(m_iRows - 1, int(y1 / kCell) + grow);
        for (int r = r0; r <= r1; ++r) {
          for (int c = c0; c <= c1; ++c) {
            // Distance from the cell's centre to the tile, zero inside it. For a tile from 0 to
            // 32, a centre at 52 is 20 away and marked, one at 60 is free.
            const float px = (float(c) + 0.5f) * kCell, py = (float(r) + 0.5f) * kCell;
            const float dx = std::max({x0 - px, 0.f, px - x1}), dy = std::max({y0 - py, 0.f, py - y1});
            if (dx * dx + dy * dy <= kClearance * kClearance) m_grown[size_t(r) * size_t(m_iColumns) + size_t(c)] = 1;
          }
        }
      }
    }
  }

  m_corners.clear();
  const eng::Size win = eng::Director::instance().getWinSize();
  for (float y = kCorner / 2; y < win.height; y += kCorner)
    for (float x = kCorner / 2; x < win.width; x += kCorner)
      if (!tileBlocked(eng::Vec2(x, y))) m_corners.emplace_back(x, y);
  return true;
}

bool BotTerrain::blocked(const eng::Vec2& p) const {
  for (const eng::Rect& w : m_walls) {
    const float dx = std::max({w.getMinX() - p.x, 0.f, p.x - w.getMaxX()});
    const float dy = std::max({w.getMinY() - p.y, 0.f, p.y - w.getMaxY()});
    if (dx * dx + dy * dy <= kClearance * kClearance) return true;
  }
  return tileBlocked(p);
}

bool BotTerrain::tileBlocked(const eng::Vec2& p) const {
  if (!m_pMap) return false;
  const eng::Vec2 q = p - m_origin;
  // Tested before the cast, which rounds toward zero and would put -0.5 in cell 0.
  if (q.x < 0 || q.y < 0) return false;
  const int c = int(q.x / kCell), r = int(q.y / kCell);
  if (c >= m_iColumns || r >= m_iRows) return false;
  return m_grown[size_t(r) * size_t(m_iColumns) + size_t(c)] != 0;
}

bool BotTerrain::clear(const eng::Vec2& a, const eng::Vec2& b, float arrive) const {
  const float length = a.distance(b);
  const float step = kCell / 2;
  const eng::Vec2 dir = length > 0 ? (b - a) * (1 / length) : eng::Vec2();
  // A blade already in the grown edge (it flies there) may leave it.
  float t = 0;
  while (t < length && blocked(a + dir * t) && t < kClearance) t += step;
  // With length 100 and arrive 36, samples stop short of 64. A zero length skips both loops and
  // counts as free.
  for (; t < length - arrive; t += step)
    if (blocked(a + dir * t)) return false;
  return true;
}

std::optional<eng::Vec2> BotTerrain::via(const eng::Vec2& from, const eng::Vec2& to, float arrive) const {
  if (clear(from, to, arrive)) return to;
  std::optional<eng::Vec2> best;
  float bestLength = std::numeric_limits<float>::infinity();
  for (const eng::Vec2& corner : m_corners) {
    const float length = from.distance(corner) + corner.distance(to);
    // The cheap length test comes first and spares the sampling for corners that cannot win.
    if (length >= bestLength) continue;
    if (blocked(corner) || !clear(corner, to, arrive) || !clear(from, corner, 0)) continue;
    best = corner;
    bestLength = length;
  }
  return best;
}

float BotTerrain::wayLength(const eng::Vec2& from, const eng::Vec2& to, float arrive) const {
  const std::optional<eng::Vec2> corner = via(from, to, arrive);
  if (!corner) return std::numeric_limits<float>::infinity();
  // When the straight flight is free the corner is `to` itself, and the second term is zero.
  return from.distance(*corner) + corner->distance(to);
}

}  // namespace velmora

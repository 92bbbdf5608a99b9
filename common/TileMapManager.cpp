/*
 * Holds the level's tile map and answers questions about its ground: where something can stand,
 * drop or spread. Points are turned into cells, the cells are looked up in the "background" layer
 * (solid ground) or the "meta" layer (standing rows), and results go back as tile coordinates or
 * cell centres. setTiledMap() must have loaded a map first; without one the size counts as 0 by 0,
 * so no cell is inside and the searches find nothing.
 */
#include "common/TileMapManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "common/OrganQueries.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

TileMapManager* TileMapManager::m_pTileMapManager = nullptr;

namespace {

constexpr int kWideSearchLastColumn = 39;
constexpr const char* kBackgroundLayer = "background";
constexpr const char* kMetaLayer = "meta";

// Drop positions refuse tiles a mechanism stands on (the mechanism manager answers).
bool organInPos(const eng::Vec2& tile) {
  const OrganQueries* organs = OrganQueries::current();
  return organs && organs->organStandsOn(tile);
}

// A tile coordinate as an int without overflow; far-off and NaN values stay outside any map.
int toCellIndex(float v) {
  // Written as a negated comparison so that NaN, which fails any comparison, takes this branch
  // too.
  if (!(v > -1e8f)) return -100000000;
  return int(std::min(v, 1e8f));
}

// The distances d >= 1 at which c - d falls in [leftLo, hi] or c + d in
// [rightLo, hi]: the outward searches walk only these, since columns outside
// the map never answer.
struct Span {
  long from = LONG_MAX, to = 0;
};
// The result covers both sides at once, so callers still check each column against its own limits.
// With c = 5, leftLo = 1, rightLo = 0 and hi = 10 it is 1 to 5; with c = 50 and hi = 39 it is 11
// to 49, which skips the ten distances that cannot hit. If neither side has a column, from stays
// above to and the caller's loop does not run.
Span outwardSpan(long c, long leftLo, long rightLo, long hi) {
  Span s;
  if (c - leftLo >= 1) {
    s.from = std::min(s.from, std::max(1L, c - hi));
    s.to = std::max(s.to, c - leftLo);
  }
  if (hi - c >= 1) {
    s.from = std::min(s.from, std::max(1L, rightLo - c));
    s.to = std::max(s.to, hi - c);
  }
  return s;
}

}  // namespace

// Created on first use. The destructor clears the pointer, so a call after that builds a new
// manager.
TileMapManager* TileMapManager::getInstance() {
  if (!m_pTileMapManager) m_pTileMapManager = eng::createAndInit<TileMapManager>();
  return m_pTileMapManager;
}

TileMapManager::~TileMapManager() {
  if (m_pTileMapManager == this) m_pTileMapManager = nullptr;
}

bool TileMapManager::init() { return Node::init(); }

void TileMapManager::setTiledMap(const std::string& path) {
  // The old map goes first, so a failed load leaves no map rather than the previous level's.
  levelOver();
  eng::TMXTiledMap* map = eng::TMXTiledMap::create(path);
  if (!map) return;
  m_pTiledMap = map;
  m_pMetaLayer = map->getLayer(kMetaLayer);
  if (m_pMetaLayer) m_pMetaLayer->setVisible(false);
  if (!map->getLayer(kBackgroundLayer) || !m_pMetaLayer)
    eng::logError("tile map %s lacks its \"%s\" or \"%s\" layer: no ground or no standing rows", path.c_str(),
                  kBackgroundLayer, kMetaLayer);
  addChild(map);
}

void TileMapManager::levelOver() {
  if (m_pTiledMap) m_pTiledMap->removeFromParent();
  m_pTiledMap = nullptr;
  m_pMetaLayer = nullptr;
}

// --- grid basics ---

int TileMapManager::mapWidth() const { return m_pTiledMap ? int(m_pTiledMap->getMapSize().width) : 0; }
int TileMapManager::mapHeight() const { return m_pTiledMap ? int(m_pTiledMap->getMapSize().height) : 0; }

bool TileMapManager::inside(Cell c) const { return c.x >= 0 && c.x < mapWidth() && c.y >= 0 && c.y < mapHeight(); }

eng::TMXLayer* TileMapManager::backgroundLayer() const {
  return m_pTiledMap ? m_pTiledMap->getLayer(kBackgroundLayer) : nullptr;
}

// 0 stands for an empty cell, a cell outside the map and a missing layer alike. isSolid() is
// therefore false beyond the edges, and code that needs real air must test inside() as well.
uint32_t TileMapManager::gidAt(const eng::TMXLayer* layer, Cell c) const {
  if (!layer || !inside(c)) return 0;
  return layer->getTileGIDAt(eng::Vec2(float(c.x), float(c.y)));
}

bool TileMapManager::isSolid(Cell c) const { return gidAt(backgroundLayer(), c) > 0; }

TileMapManager::Cell TileMapManager::cellOf(const eng::Vec2& point) const {
  const eng::Vec2 t = tileCoordForPosition(point);
  return {toCellIndex(t.x), toCellIndex(t.y)};
}

// Needs a loaded map: the pointer is not checked here.
eng::Vec2 TileMapManager::centreOf(Cell c) const {
  const eng::Size ts = m_pTiledMap->getTileSize();
  return {ts.width * float(c.x) + ts.width / 2, float(mapHeight() - c.y) * ts.height - ts.height / 2};
}

// Rows count down from the top while positions grow upwards, hence the flip. With 20 rows of 64 x
// 64 tiles, the point (100, 70) gives column 1 and row trunc(1210 / 64) = 18. Truncation goes
// towards zero, so a point less than one tile beyond the left or top edge still lands in column or
// row 0.
eng::Vec2 TileMapManager::tileCoordForPosition(const eng::Vec2& point) const {
  if (!m_pTiledMap) return {-1, -1};
  const eng::Size ts = m_pTiledMap->getTileSize();
  if (!(ts.width > 0 && ts.height > 0)) return {-1, -1};
  const float h = m_pTiledMap->getMapSize().height;
  return {std::trunc(point.x / ts.width), std::trunc((h * ts.height - point.y) / ts.height)};
}

// Gives the tile's centre like centreOf(), but cut to whole units: column 0 of 65-wide tiles gives
// x = 32, not 32.5.
eng::Vec2 TileMapManager::positionForTileCoord(const eng::Vec2& tile) const {
  if (!m_pTiledMap) return {};
  const eng::Size ts = m_pTiledMap->getTileSize();
  const float h = m_pTiledMap->getMapSize().height;
  return {std::trunc(ts.width * tile.x + ts.width / 2), std::trunc((h - tile.y) * ts.height - ts.height / 2)};
}

bool TileMapManager::checkTilePos(const eng::Vec2& tile) const {
  return tile.x >= 0 && tile.x < float(mapWidth()) && tile.y >= 0 && tile.y < float(mapHeight());
}

// --- ground rows ---

int TileMapManager::firstMetaRow(long column) const {
  if (column < 0 || column >= mapWidth()) return -1;
  const int c = int(column);
  for (int row = 0; row < mapHeight(); ++row)
    if (gidAt(m_pMetaLayer.get(), {c, row}) > 0) return row;
  return -1;
}

// x is a column number, not a position in the scene.
int TileMapManager::searchNextPos(float x) const {
  int column = toCellIndex(std::trunc(x));
  return searchNextPos(column, false);
}

// Returns the topmost meta row of the column, or -1. In a wide search, column is rewritten when a
// different column answers and keeps its value on failure.
int TileMapManager::searchNextPos(int& column, bool wide) const {
  if (!m_pMetaLayer) return -1;
  int row = firstMetaRow(column);
  if (row >= 0 || !wide) return row;
  // Outwards, left first: leftwards down to column 1 (from anywhere on the
  // map), rightwards up to the fixed column 39 (whatever the map's width).
  const long c0 = column;
  const long lastOnMap = mapWidth() - 1;
  const long right = std::min<long>(kWideSearchLastColumn, lastOnMap);
  Span span = outwardSpan(c0, 1, 0, right);  // the right side, and the left below column 39
  // outwardSpan() capped the left side at column 39 too, so a start further right needs this. On a
  // map 60 wide with c0 = 50 the span grows from 11..49 to 1..49, and columns 49 to 40 are
  // searched as well.
  if (c0 - 1 >= 1) {                         // the whole left side
    span.from = std::min(span.from, std::max(1L, c0 - lastOnMap));
    span.to = std::max(span.to, c0 - 1);
  }
  for (long a = span.from; a <= span.to; ++a) {
    if (c0 - a >= 1 && c0 - a <= lastOnMap && (row = firstMetaRow(c0 - a)) >= 0) {
      column = int(c0 - a);
      return row;
    }
    if (c0 + a >= 0 && c0 + a <= right && (row = firstMetaRow(c0 + a)) >= 0) {
      column = int(c0 + a);
      return row;
    }
  }
  return -1;
}

// --- drop positions ---

void TileMapManager::collectDropPos(int column, bool strict, std::vector<eng::Vec2>& out) const {
  const int w = mapWidth();
  int air = 0;
  for (int n = 0; n < mapHeight(); ++n) {
    const Cell cell{column, n};
    if (!inside(cell)) continue;
    if (!isSolid(cell)) {
      ++air;
      continue;
    }
    const eng::Vec2 tile{float(column), float(n)};
    // Left neighbour only from column 2 on; the right one when the left is not solid.
    const bool neighbour = (column - 1 > 0 && isSolid({column - 1, n})) || (column + 1 < w && isSolid({column + 1, n}));
    if (air >= 2 && !organInPos(tile) && (!strict || neighbour)) out.push_back(tile);
    air = 0;
  }
}

void TileMapManager::searchMultiDropPos(const eng::Vec2& point, std::vector<eng::Vec2>& out, bool strict) const {
  if (!m_pTiledMap) return;
  collectDropPos(cellOf(point).x, strict, out);
}

// Picks a random column in lo..hi, both included, and moves outwards from it until one has a
// strict drop position. With 4..9 and a random value of 0.5, 6.5 rounds to 7, and the order is 7,
// 6, 8, 5, 9, 4. On failure out is left as it was.
bool TileMapManager::searchRandomPos(int lo, int hi, eng::Vec2& out) const {
  const long w = mapWidth();
  long l = lo, h = hi;
  if (h >= w) h = w - 1;
  if (l > h) return false;
  const long e = std::lround(double(l) + double(eng::Random::rand01()) * double(h - l));
  std::vector<eng::Vec2> drops;
  long column = e;
  collectDropPos(int(e), true, drops);
  // Alternately left and right at growing distance; the column last searched is used.
  const long first = std::max(l, 0L);
  const Span span = outwardSpan(e, first, first, h);
  for (long d = span.from; drops.empty() && d <= span.to; ++d) {
    if (e - d >= first && e - d <= h) {
      column = e - d;
      collectDropPos(int(column), true, drops);
      if (!drops.empty()) break;
    }
    if (e + d >= first && e + d <= h) {
      column = e + d;
      collectDropPos(int(column), true, drops);
    }
  }
  if (drops.empty()) return false;
  // The cap keeps the index valid should the product reach drops.size().
  const size_t pick = std::min(size_t(eng::Random::rand01() * float(drops.size())), drops.size() - 1);
  // The drop tile is the ground itself; one row less is the air cell above it.
  out = eng::Vec2(float(column), drops[pick].y - 1);
  return true;
}

// --- effect spreads ---

void TileMapManager::searchCrossPos(const eng::Vec2& point, const eng::Vec2& direction,
                                    std::vector<eng::Vec2>& out) const {
  // Cleared before the checks, so a failed search leaves the list empty.
  out.clear();
  const Cell t = cellOf(point);
  if (!m_pTiledMap || !inside(t)) return;
  auto isAir = [&](Cell c) { return inside(c) && !isSolid(c); };
  // Step back against the direction of travel to find air.
  const int sy = direction.y <= 0 ? -1 : 1;
  const int sx = direction.x >= 0 ? -1 : 1;
  const Cell candidates[] = {t, {t.x, t.y + sy}, {t.x + sx, t.y}, {t.x + sx, t.y + sy}};
  const Cell* centre = std::find_if(std::begin(candidates), std::end(candidates), isAir);
  if (centre == std::end(candidates)) return;
  const Cell c = *centre;
  out.push_back(centreOf(c));
  for (Cell n : {Cell{c.x - 1, c.y}, Cell{c.x + 1, c.y}, Cell{c.x, c.y - 1}, Cell{c.x, c.y + 1}})
    if (isAir(n)) out.push_back(centreOf(n));
}

// Walks along the ground surface from the point, one cell per step, and stops early at a wall, a
// gap in the ground or the map's edge. Leftward from column 5 with count 3 and ground under
// columns 4 and 5 only, it yields columns 5 and 4.
void TileMapManager::searchHorizonPos(const eng::Vec2& point, int count, bool leftward,
                                      std::vector<eng::Vec2>& out) const {
  if (!m_pTiledMap) return;
  const Cell t = cellOf(point);
  const Cell below{t.x, t.y + 1}, above{t.x, t.y - 1};
  Cell cur;
  // The start is either an air cell resting on ground or, when the point lies in the ground tile
  // itself, the air cell above it. Otherwise out is returned unchanged, not cleared.
  if (inside(t) && !isSolid(t) && inside(below) && isSolid(below)) {
    cur = t;
  } else if (inside(t) && isSolid(t) && inside(above) && !isSolid(above)) {
    cur = above;
  } else {
    return;
  }
  out.clear();
  if (cur.y < 1 || cur.y > mapHeight() - 1) return;
  for (int i = 0; i < count; ++i) {
    const Cell under{cur.x, cur.y + 1};
    if (!inside(cur) || isSolid(cur) || !inside(under) || !isSolid(under)) break;
    out.push_back(centreOf(cur));
    cur.x += leftward ? -1 : 1;
  }
}

std::string TileMapManager::getTiledProperty(const std::string& name, const eng::Vec2& point) const {
  const uint32_t gid = gidAt(backgroundLayer(), cellOf(point));
  // Also covers a missing map, so m_pTiledMap is set below. The caller cannot tell an empty cell
  // from a tile without the property.
  if (gid == 0) return "";
  const eng::Value props = m_pTiledMap->getPropertiesForGID(gid);
  const eng::ValueMap& map = props.asValueMap();
  auto it = map.find(name);
  return it == map.end() ? "" : it->second.asString();
}

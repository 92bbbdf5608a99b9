#pragma once
// The current level's tile map and every grid question asked about it.
//
// Tile coordinates: column x to the right from 0, row y DOWN from 0 at the top
// row. Pixel positions have their origin at the map's bottom-left. On the
// "background" layer a tile with a GID above 0 is solid, an empty cell is air;
// on the hidden "meta" layer the first tile of a column from the top marks the
// row just below where enemies stand. Cells outside the map read as empty.
//
// A node singleton: the world layer adds it to the battlefield root at z 45;
// it lives until that layer is destroyed.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXTiledMap.h"

class TileMapManager : public eng::Node {
 public:
  static TileMapManager* getInstance();
  ~TileMapManager() override;
  bool init() override;

  // Replaces the current map with the one at `path` (hides its "meta" layer).
  // A map that cannot be read leaves no map (the loader logs it).
  void setTiledMap(const std::string& path);
  // The current map; null before the first map and after levelOver.
  eng::TMXTiledMap* getTiledMap() const { return m_pTiledMap.get(); }
  // Drops the current map.
  void levelOver();

  // Truncated towards zero, as floats. Without a map: (-1, -1).
  eng::Vec2 tileCoordForPosition(const eng::Vec2& point) const;
  eng::Vec2 positionForTileCoord(const eng::Vec2& tile) const;
  bool checkTilePos(const eng::Vec2& tile) const;

  // The first meta row of column trunc(x) from the top, or -1.
  int searchNextPos(float x) const;
  // The same; with `wide`, when the column has none, searches outwards (left
  // first) and sets `column` to the column found. The right limit is column 39.
  int searchNextPos(int& column, bool wide) const;
  // Appends the drop positions (tiles) of the point's column: solid cells with
  // at least two air cells directly above and no mechanism on them; `strict`
  // also asks for a solid neighbour.
  void searchMultiDropPos(const eng::Vec2& point, std::vector<eng::Vec2>& out, bool strict) const;
  // A random air tile to stand on between columns lo and hi; false when none.
  bool searchRandomPos(int lo, int hi, eng::Vec2& out) const;
  // The air tiles in a cross round the tile hit at `point`, as pixel centres.
  void searchCrossPos(const eng::Vec2& point, const eng::Vec2& direction, std::vector<eng::Vec2>& out) const;
  // Up to `count` standing tiles along the ground from the tile at `point`, as
  // pixel centres. Leaves `out` untouched when the point is not on the ground.
  void searchHorizonPos(const eng::Vec2& point, int count, bool leftward, std::vector<eng::Vec2>& out) const;
  // The property `name` of the "background" tile under `point`, or "".
  std::string getTiledProperty(const std::string& name, const eng::Vec2& point) const;

  static TileMapManager* m_pTileMapManager;

 private:
  struct Cell {
    int x, y;
  };
  int mapWidth() const;
  int mapHeight() const;
  bool inside(Cell c) const;
  eng::TMXLayer* backgroundLayer() const;
  uint32_t gidAt(const eng::TMXLayer* layer, Cell c) const;
  bool isSolid(Cell c) const;
  Cell cellOf(const eng::Vec2& point) const;
  eng::Vec2 centreOf(Cell c) const;
  int firstMetaRow(long column) const;
  void collectDropPos(int column, bool strict, std::vector<eng::Vec2>& out) const;

  eng::RefPtr<eng::TMXTiledMap> m_pTiledMap;
  eng::RefPtr<eng::TMXLayer> m_pMetaLayer;
};

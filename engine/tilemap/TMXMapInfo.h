#pragma once
// What a TMX file holds, read into plain data. Independent of the scene
// graph: TMXTiledMap builds its nodes from this, tests and tools read it
// directly.
//
// Conventions: tile rows count DOWN from the top row (as in the file);
// objects are reported with their rectangle's lower-left corner in map
// pixels with the origin at the map's bottom-left, y up.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace eng {

// Flip bits stored in the top of a GID (Tiled's layout).
enum TMXTileFlags : uint32_t {
  kTMXFlippedHorizontally = 0x80000000u,
  kTMXFlippedVertically = 0x40000000u,
  kTMXFlippedDiagonally = 0x20000000u,
  kTMXRotatedHexagonal120 = 0x10000000u,  // only meaningful on hexagonal maps; masked off
  kTMXFlipMask = 0xF0000000u,
  kTMXGidMask = 0x0FFFFFFFu,
};

struct TMXTilesetInfo {
  std::string name;
  uint32_t firstGid = 1;
  Size tileSize;          // pixels of one tile in the image
  int spacing = 0;
  int margin = 0;
  int tileCount = 0;      // 0 when the file does not say
  int columns = 0;        // 0 when the file does not say (derived from the image width)
  Vec2 tileOffset;        // drawing offset, x right, y DOWN (as in the file)
  std::string imagePath;  // asset-relative, "" for an image collection
  Size imageSize;         // as declared in the file, 0 when absent
  std::optional<Color3B> transparentColor;     // the image's `trans`: pixels of this colour are not drawn
  std::map<uint32_t, std::string> tileImages;  // local id -> image path (image collections)
  std::map<uint32_t, Size> tileImageSizes;
  std::map<uint32_t, Rect> tileImageRects;     // the part of a tile's image it shows (`x y width height`)
  std::map<uint32_t, Color3B> tileImageTransparent;
  std::map<uint32_t, ValueMap> tileProperties;  // local id -> the tile's properties
  ValueMap properties;
};

struct TMXLayerInfo {
  std::string name;
  int width = 0, height = 0;    // tiles
  std::vector<uint32_t> gids;   // row-major from the top row; flip bits kept
  bool visible = true;
  float opacity = 1.f;
  Vec2 offset;                  // pixels, x right, y DOWN (as in the file)
  ValueMap properties;
  int order = 0;                // place among the map's drawn elements (file order)

  // 0 outside the layer; flip bits masked off unless `flags` asks for them.
  uint32_t gidAt(int x, int y, uint32_t* flags = nullptr) const;
};

// An object that shows a tile (it has a gid), for drawing.
struct TMXTileObject {
  uint32_t gid = 0;     // flip bits kept
  Vec2 bottomLeft;      // map pixels, origin bottom-left, y up (as the object's "x", "y")
  Size size;            // drawn size; the tile's own when the file gives none
  float rotation = 0;   // degrees, clockwise round the bottom-left corner
  bool visible = true;
};

struct TMXObjectGroupInfo {
  std::string name;
  bool visible = true;
  float opacity = 1.f;
  Vec2 offset;          // x right, y DOWN; already added to its objects' positions
  ValueMap properties;
  ValueVector objects;  // ValueMaps in file order
  std::vector<TMXTileObject> tiles;  // its tile objects, in file order
  int order = 0;
};

// An image layer: one image whose top-left corner sits at the offset.
struct TMXImageLayerInfo {
  std::string name;
  std::string imagePath;  // "" when the layer has no image
  Size imageSize;
  std::optional<Color3B> transparentColor;
  Vec2 offset;            // pixels, x right, y DOWN (as in the file)
  float opacity = 1.f;
  bool visible = true;
  int order = 0;
};

struct TMXMapInfo {
  std::string path;  // the file the map came from
  Size mapSize;      // tiles
  Size tileSize;     // pixels
  ValueMap properties;
  std::vector<TMXTilesetInfo> tilesets;  // ascending firstGid
  std::vector<TMXLayerInfo> layers;      // drawing order
  std::vector<TMXObjectGroupInfo> objectGroups;
  std::vector<TMXImageLayerInfo> imageLayers;

  float pixelWidth() const { return mapSize.width * tileSize.width; }
  float pixelHeight() const { return mapSize.height * tileSize.height; }
  // The tile set a GID (flip bits masked) belongs to, or null.
  const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
  // The properties of a tile by GID, or null when it has none.
  const ValueMap* propertiesForGid(uint32_t gid) const;
  const TMXLayerInfo* layer(const std::string& name) const;
  const TMXObjectGroupInfo* objectGroup(const std::string& name) const;
};

// Reads a referenced file (an external tile set) by asset-relative or
// absolute path; nullopt when it cannot. Must not log: the reader reports.
using TMXFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// Reads files under the asset root, refusing files above FileUtils::kMaxFileSize.
std::optional<std::string> readTMXAsset(const std::string& path);

// Parses TMX text that came from `path` (used to resolve references and in
// messages). On bad input: one error line naming the path and the fault, and null.
std::unique_ptr<TMXMapInfo> parseTMX(const std::string& xml, const std::string& path,
                                     const TMXFileReader& read = readTMXAsset);

// A map opened by an absolute path outside the asset root (a map a user
// views) may refer to files anywhere under this folder; "" (the default): only
// under the map's own folder. Maps under the asset root keep to the root.
void setTMXReferenceFolder(const std::string& folder);

// Reads and parses a map file.
std::unique_ptr<TMXMapInfo> loadTMX(const std::string& path, const TMXFileReader& read = readTMXAsset);

// Limits that keep absurd files from allocating or looping.
struct TMXLimits {
  static constexpr int kMaxSide = 65536;              // tiles along one side of a layer
  static constexpr long kMaxLayerCells = 1L << 22;    // tiles in one layer
  static constexpr long kMaxTotalCells = 1L << 24;    // tiles over all layers
  static constexpr int kMaxTileSide = 4096;           // pixels
  static constexpr int kMaxLayers = 256;
  static constexpr int kMaxTilesets = 256;
  static constexpr int kMaxTilesPerSet = 1 << 20;
  static constexpr int kMaxObjects = 1 << 16;
  static constexpr int kMaxPropertiesPerOwner = 1024;
  static constexpr int kMaxNesting = 16;              // group layers and class properties
  static constexpr int kMaxTilesetChain = 4;          // tile set files referring to tile set files
  static constexpr double kMaxCoordinate = 1e9;       // object coordinates, offsets
};

}  // namespace eng

// The map document: map attributes, tile layers, object groups and group
// layers (flattened). Tile sets are read in TMXTilesetReader.cpp.
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/tilemap/TMXLayerData.h"
#include "engine/tilemap/TMXReadSupport.h"

namespace eng {

namespace fs = std::filesystem;
using namespace tmx;

namespace {

// What a group layer hands down to the layers inside it.
struct Inherited {
  bool visible = true;
  float opacity = 1.f;
  Vec2 offset;
};

std::string sizeText(long w, long h) { return std::to_string(w) + "x" + std::to_string(h); }

// Chooses the decoder by the encoding: none means one <tile> element per cell, otherwise the text
// is CSV or base64. Compression is accepted with base64 alone. A wrong number of tiles ends in
// fail on each path, so the caller can index `count` cells; this relies on fail not returning.
std::vector<uint32_t> readLayerData(pugi::xml_node data, size_t count, const std::string& where) {
  if (data.child("chunk"))
    fail(where + ": chunked layer data (an infinite map) is not supported; in Tiled, untick Map Properties > Infinite");
  std::string enc = data.attribute("encoding").value();
  std::string comp = data.attribute("compression").value();
  std::vector<uint32_t> gids;
  std::string err;
  if (enc.empty()) {
    if (!comp.empty()) fail(where + ": compression without an encoding");
    for (pugi::xml_node t : data.children("tile")) {
      // Checked before the push, so the vector never grows past `count`; too few tiles are noticed
      // after the loop.
      if (gids.size() == count) fail(where + ": layer data is longer than the layer");
      gids.push_back(uint32_t(intAttr(t, "gid", 0, 0, 0xFFFFFFFFL, where + " tile")));
    }
    if (gids.size() != count)
      err = "layer data holds " + std::to_string(gids.size()) + " tiles, the layer needs " + std::to_string(count);
  } else if (enc == "csv") {
    if (!comp.empty()) fail(where + ": CSV layer data cannot be compressed");
    err = decodeTMXCsv(data.text().get(), count, gids);
  } else if (enc == "base64") {
    err = decodeTMXBase64(data.text().get(), comp, count, gids);
  } else {
    err = "encoding '" + enc + "' is not supported";
  }
  if (!err.empty()) fail(where + ": " + err);
  return gids;
}

// Walks the document once and fills the map it was given. The drawing order and the totals in the
// context run through the whole walk, so nested groups share them with the top level. The map's
// sizes must be set before the children are read: layers take them as defaults, and objects need
// the pixel height to turn their y upwards.
class MapReader {
 public:
  MapReader(TMXMapInfo& m, ReadContext& ctx) : m_(m), ctx_(ctx) {}

  void readMap(pugi::xml_node root) {
    if (std::string(root.name()) != "map") fail("root element is not <map>");
    std::string orientation = root.attribute("orientation").as_string("orthogonal");
    if (orientation != "orthogonal") fail("orientation '" + orientation + "' is not supported (orthogonal only)");
    if (boolAttr(root, "infinite", false, "map"))
      fail("infinite maps are not supported; in Tiled, untick Map Properties > Infinite and save again");
    long w = requiredIntAttr(root, "width", 1, TMXLimits::kMaxSide, "map");
    long h = requiredIntAttr(root, "height", 1, TMXLimits::kMaxSide, "map");
    if (w * h > TMXLimits::kMaxLayerCells) fail("map: " + sizeText(w, h) + " tiles is too large");
    m_.mapSize = Size(float(w), float(h));
    m_.tileSize.width = float(requiredIntAttr(root, "tilewidth", 1, TMXLimits::kMaxTileSide, "map"));
    m_.tileSize.height = float(requiredIntAttr(root, "tileheight", 1, TMXLimits::kMaxTileSide, "map"));
    m_.properties = readProperties(root, "map");
    readChildren(root, Inherited{}, 0);
    // GID lookups search the sets from the back and need ascending firstGid, which the file order
    // does not ensure. Between sets with an equal firstGid the stable sort keeps the file order.
    std::stable_sort(m_.tilesets.begin(), m_.tilesets.end(),
                     [](const TMXTilesetInfo& a, const TMXTilesetInfo& b) { return a.firstGid < b.firstGid; });
  }

 private:
  void readChildren(pugi::xml_node parent, const Inherited& in, int depth) {
    // Recurses through readGroup, so a layer inside a group lands in the same flat vector as one
    // outside, in document order. Tile sets count only directly under the map; within a group they
    // are skipped like unknown elements.
    for (pugi::xml_node el : parent.children()) {
      std::string kind = el.name();
      if (kind == "tileset" && depth == 0) readTilesetEntry(el);
      else if (kind == "layer") readLayer(el, in);
      else if (kind == "objectgroup") readObjectGroup(el, in);
      else if (kind == "group") readGroup(el, in, depth);
      else if (kind == "imagelayer") readImageLayer(el, in);
      // editor settings and unknown elements are skipped
    }
  }

  void readTilesetEntry(pugi::xml_node el) {
    if (int(m_.tilesets.size()) >= TMXLimits::kMaxTilesets) fail("too many tile sets");
    long first = requiredIntAttr(el, "firstgid", 1, kTMXGidMask, "tile set");
    TMXTilesetInfo ts = readTileset(el, m_.path, ctx_);
    ts.firstGid = uint32_t(first);
    // The number of local ids to make room for. The tile count may be 0 or smaller than the
    // highest id that has properties or an image, and the last key of these ordered maps is that
    // highest id. With firstgid 1, no tile count and a highest id of 9, the span is 10 and the
    // last GID is 1 + 10 - 1 = 10. A GID above the mask would run into the flip bits.
    long span = ts.tileCount;
    if (!ts.tileProperties.empty()) span = std::max(span, long(ts.tileProperties.rbegin()->first) + 1);
    if (!ts.tileImages.empty()) span = std::max(span, long(ts.tileImages.rbegin()->first) + 1);
    if (first + span - 1 > long(kTMXGidMask)) fail("tile set '" + ts.name + "': its GIDs run past the largest GID");
    m_.tilesets.push_back(std::move(ts));
  }

  void readGroup(pugi::xml_node el, const Inherited& in, int depth) {
    std::string where = std::string("group '") + el.attribute("name").value() + "'";
    // Bounds the recursion. A top-level group arrives with depth 0, so 16 nested groups pass and
    // the 17th fails.
    if (depth + 1 > TMXLimits::kMaxNesting) fail(where + ": groups nested too deeply");
    readChildren(el, inherit(el, in, where), depth + 1);
  }

  // Folds an element's own settings into those of its parents, which lets the groups themselves be
  // dropped. A hidden parent hides its content, opacities multiply (0.5 inside 0.5 gives 0.25) and
  // offsets add up, still with y down. The element's opacity is clamped before multiplying, so the
  // product stays between 0 and 1.
  Inherited inherit(pugi::xml_node el, const Inherited& in, const std::string& where) {
    Inherited out;
    out.visible = in.visible && boolAttr(el, "visible", true, where);
    out.opacity = in.opacity * std::clamp(float(floatAttr(el, "opacity", 1, where)), 0.f, 1.f);
    out.offset = in.offset + Vec2(float(floatAttr(el, "offsetx", 0, where)), float(floatAttr(el, "offsety", 0, where)));
    return out;
  }

  void readLayer(pugi::xml_node el, const Inherited& in) {
    if (int(m_.layers.size()) >= TMXLimits::kMaxLayers) fail("too many layers");
    TMXLayerInfo layer;
    layer.name = el.attribute("name").value();
    std::string where = "layer '" + layer.name + "'";
    layer.width = int(intAttr(el, "width", long(m_.mapSize.width), 1, TMXLimits::kMaxSide, where));
    layer.height = int(intAttr(el, "height", long(m_.mapSize.height), 1, TMXLimits::kMaxSide, where));
    long cells = long(layer.width) * layer.height;
    if (cells > TMXLimits::kMaxLayerCells) fail(where + ": " + sizeText(layer.width, layer.height) + " tiles is too large");
    // Counted before the data is decoded, so a map over the total limit stops before this layer's
    // GIDs are stored.
    ctx_.totalCells += cells;
    if (ctx_.totalCells > TMXLimits::kMaxTotalCells) fail(where + ": the layers hold too many tiles in all");
    Inherited own = inherit(el, in, where);
    layer.visible = own.visible;
    layer.opacity = own.opacity;
    layer.offset = own.offset;
    layer.properties = readProperties(el, where);
    pugi::xml_node data = el.child("data");
    if (!data) fail(where + ": no <data>");
    layer.gids = readLayerData(data, size_t(cells), where);
    // Tile layers, image layers and object groups go to separate vectors but draw their numbers
    // from this one counter, which is how their relative order in the file survives.
    layer.order = order_++;
    m_.layers.push_back(std::move(layer));
  }

  void readImageLayer(pugi::xml_node el, const Inherited& in) {
    if (int(m_.imageLayers.size()) >= TMXLimits::kMaxLayers) fail("too many image layers");
    TMXImageLayerInfo layer;
    layer.name = el.attribute("name").value();
    std::string where = "image layer '" + layer.name + "'";
    Inherited own = inherit(el, in, where);
    layer.visible = own.visible;
    layer.opacity = own.opacity;
    layer.offset = own.offset;
    // A missing source attribute reads as an empty string, so both cases skip the image. The layer
    // is still added, with an empty path, and takes its place in the order.
    if (pugi::xml_node image = el.child("image"); image && *image.attribute("source").value()) {
      ImageRef ref = readImage(image, m_.path, ctx_, where);
      layer.imagePath = ref.path;
      layer.imageSize = ref.size;
      layer.transparentColor = ref.transparent;
    }
    layer.order = order_++;
    m_.imageLayers.push_back(std::move(layer));
  }

  void readObjectGroup(pugi::xml_node el, const Inherited& in) {
    TMXObjectGroupInfo g;
    g.name = el.attribute("name").value();
    std::string where = "object group '" + g.name + "'";
    Inherited own = inherit(el, in, where);
    g.visible = own.visible;
    g.opacity = own.opacity;
    g.offset = own.offset;
    g.properties = readProperties(el, where);
    for (pugi::xml_node o : el.children("object")) {
      if (++ctx_.objects > TMXLimits::kMaxObjects) fail("too many objects");
      g.objects.push_back(readObject(o, own.offset, where));
      // Runs after readObject because it takes position and size from the value map just stored.
      // The drawn tile and the object seen by game code therefore share the same converted
      // coordinates.
      if (o.attribute("gid")) g.tiles.push_back(tileObject(o, g.objects.back().asValueMap(), where));
    }
    g.order = order_++;
    m_.objectGroups.push_back(std::move(g));
  }

  TMXTileObject tileObject(pugi::xml_node o, const ValueMap& read, const std::string& where) {
    TMXTileObject t;
    t.gid = uint32_t(intAttr(o, "gid", 0, 0, 0xFFFFFFFFL, where));
    t.bottomLeft = Vec2(valueAt(read, "x").asFloat(), valueAt(read, "y").asFloat());
    // Stays 0 by 0 when the file gives no size; the drawing code then falls back to the tile's own
    // size.
    t.size = Size(valueAt(read, "width").asFloat(), valueAt(read, "height").asFloat());
    t.rotation = float(floatAttr(o, "rotation", 0, where));
    t.visible = boolAttr(o, "visible", true, where);
    return t;
  }

  // Properties first, then the object's own fields; a property may stand in
  // for a missing name or type but never for the geometry.
  Value readObject(pugi::xml_node o, Vec2 offset, const std::string& group) {
    std::string where = group + " object" + (o.attribute("id") ? std::string(" ") + o.attribute("id").value() : "");
    ValueMap obj = readProperties(o, where);
    // The attribute wins over a property of the same name, and a property is kept when the
    // attribute is absent. With neither, an empty string is stored, so the key always exists.
    auto text = [&](const char* key, pugi::xml_attribute a) {
      if (a) obj[key] = std::string(a.value());
      else if (!obj.count(key)) obj[key] = std::string();
    };
    text("name", o.attribute("name"));
    text("type", o.attribute("type") ? o.attribute("type") : o.attribute("class"));

    double x = floatAttr(o, "x", 0, where) + offset.x;
    double yFile = floatAttr(o, "y", 0, where) + offset.y;
    double w = floatAttr(o, "width", 0, where), h = floatAttr(o, "height", 0, where);
    if (w < 0 || h < 0) fail(where + ": negative size");
    // A tile object's y is the bottom of its image already; a rectangle's is its top.
    bool tileObject = bool(o.attribute("gid"));
    // Turns the file's downward y into an upward one for the lower-left corner. On a map 320
    // pixels high, a rectangle at y 32 with height 64 gets 320 - 32 - 64 = 224, while a tile
    // object at y 32 gets 288. The layer offset also points down, so it has to be added before
    // this step.
    double y = m_.pixelHeight() - yFile - (tileObject ? 0 : h);
    if (std::fabs(x) > TMXLimits::kMaxCoordinate || std::fabs(y) > TMXLimits::kMaxCoordinate)
      fail(where + ": position out of range");
    obj["x"] = x;
    obj["y"] = y;
    obj["width"] = w;
    obj["height"] = h;
    if (o.attribute("id")) obj["id"] = int(intAttr(o, "id", 0, 0, INT_MAX, where));
    // Without the flip bits the value fits a positive int. The flips are kept in the matching
    // TMXTileObject instead.
    if (tileObject) obj["gid"] = int(uint32_t(intAttr(o, "gid", 0, 0, 0xFFFFFFFFL, where)) & kTMXGidMask);
    if (o.attribute("rotation")) obj["rotation"] = floatAttr(o, "rotation", 0, where);
    return Value(std::move(obj));
  }

  TMXMapInfo& m_;
  ReadContext& ctx_;
  int order_ = 0;  // drawn elements so far, in file order
};

// Cuts the Android asset prefix off, leaving a path relative to the asset root; other paths come
// back unchanged. Searching from position 0 only matches the prefix at the start.
std::string stripAssetPrefix(const std::string& path) {
  static const std::string kPrefix = "file:///android_asset/";
  return path.rfind(kPrefix, 0) == 0 ? path.substr(kPrefix.size()) : path;
}

// Held in a function so that the string is constructed at first use, whatever the order in which
// static objects are set up. The setting is shared by the whole process and affects maps parsed
// after it changes.
std::string& referenceFolder() {
  static std::string folder;
  return folder;
}

// Relative maps resolve under the asset root. An absolute map may refer
// anywhere inside the asset root when it lies there, else inside the folder
// set by setTMXReferenceFolder, else inside its own folder.
std::string sandboxFor(const std::string& path) {
  fs::path p(path);
  if (p.is_relative()) return "";
  std::error_code ec;
  fs::path root = fs::absolute(FileUtils::assetRoot(), ec).lexically_normal();
  // The relative path begins with ".." when the map lies outside the root and is empty when the
  // two cannot be related. For root /a/b, the map /a/b/m.tmx gives m.tmx and counts as inside,
  // while /a/c/m.tmx gives ../c/m.tmx and does not.
  fs::path rel = p.lexically_normal().lexically_relative(root);
  if (!ec && !rel.empty() && *rel.begin() != "..") return root.string();
  if (!referenceFolder().empty()) return fs::absolute(referenceFolder(), ec).lexically_normal().string();
  return p.lexically_normal().parent_path().string();
}

}  // namespace

void setTMXReferenceFolder(const std::string& folder) { referenceFolder() = folder; }

std::optional<std::string> readTMXAsset(const std::string& path) {
  std::string full = FileUtils::fullPath(path);
  std::error_code ec;
  if (full.empty() || !fs::is_regular_file(full, ec)) return std::nullopt;
  auto size = fs::file_size(full, ec);
  // The size is checked before the buffer is allocated.
  if (ec || size > FileUtils::kMaxFileSize) return std::nullopt;
  // Binary mode keeps line ends untranslated, so the number of bytes read matches the file size.
  // An empty file yields an empty string rather than nullopt, and a short read counts as a
  // failure.
  std::ifstream in(full, std::ios::binary);
  std::string text(size, '\0');
  if (size && !in.read(text.data(), std::streamsize(size))) return std::nullopt;
  return text;
}

std::unique_ptr<TMXMapInfo> parseTMX(const std::string& xml, const std::string& path, const TMXFileReader& read) {
  auto map = std::make_unique<TMXMapInfo>();
  map->path = stripAssetPrefix(path);
  try {
    // Needs the stripped path set above, since the folder that references may reach is derived
    // from it. The log lines below use the path as the caller wrote it.
    ReadContext ctx{read, sandboxFor(map->path), 0, 0, {}};
    pugi::xml_document doc;
    parseXml(doc, xml, "");
    MapReader(*map, ctx).readMap(doc.document_element());
  } catch (const Fault& f) {
    logError("tile map %s: %s", path.c_str(), f.what.c_str());
    // Returning here destroys the partly filled map, so callers get a complete map or null.
    return nullptr;
  } catch (const std::exception& e) {
    // Standard exceptions, such as a failed allocation, are reported in the same way as faults in
    // the document.
    logError("tile map %s: %s", path.c_str(), e.what());
    return nullptr;
  }
  return map;
}

// The same reader is handed on to the parser for the files the map refers to, so a test can supply
// both from memory. A failed read is logged here because readers must stay silent.
std::unique_ptr<TMXMapInfo> loadTMX(const std::string& path, const TMXFileReader& read) {
  std::optional<std::string> text = read(path);
  if (!text) {
    logError("tile map %s: cannot read the file (missing, unreadable or too large)", path.c_str());
    return nullptr;
  }
  return parseTMX(*text, path, read);
}

}  // namespace eng

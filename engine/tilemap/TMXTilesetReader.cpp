// Tile sets: embedded in the map, or in .tsx files referenced by "source".
#include <algorithm>

#include "engine/tilemap/TMXReadSupport.h"

namespace eng::tmx {

namespace {

const long kSide = TMXLimits::kMaxTileSide;

// Reads a set whose data stands in the element itself, be it part of the map or the root of a tile
// set file. `file` must be the one holding the element, as image paths are resolved against it.
// firstGid is not filled in here.
TMXTilesetInfo readEmbedded(pugi::xml_node el, const std::string& file, const ReadContext& ctx) {
  TMXTilesetInfo ts;
  ts.name = el.attribute("name").value();
  std::string where = "tile set '" + ts.name + "'";
  ts.tileSize.width = float(requiredIntAttr(el, "tilewidth", 1, kSide, where));
  ts.tileSize.height = float(requiredIntAttr(el, "tileheight", 1, kSide, where));
  ts.spacing = int(intAttr(el, "spacing", 0, 0, kSide, where));
  ts.margin = int(intAttr(el, "margin", 0, 0, kSide, where));
  // Zero stands for "not declared" in both counts: tmxAtlasRect then skips the id check or works
  // out the columns from the image width.
  ts.tileCount = int(intAttr(el, "tilecount", 0, 0, TMXLimits::kMaxTilesPerSet, where));
  ts.columns = int(intAttr(el, "columns", 0, 0, TMXLimits::kMaxTilesPerSet, where));
  if (pugi::xml_node off = el.child("tileoffset"))
    ts.tileOffset = Vec2(float(floatAttr(off, "x", 0, where)), float(floatAttr(off, "y", 0, where)));
  if (pugi::xml_node image = el.child("image")) {
    ImageRef ref = readImage(image, file, ctx, where);
    ts.imagePath = ref.path;
    ts.imageSize = ref.size;
    ts.transparentColor = ref.transparent;
  }
  ts.properties = readProperties(el, where);

  long tiles = 0;
  for (pugi::xml_node t : el.children("tile")) {
    // Entries are counted, not distinct ids, so repeated ids use up the limit too.
    if (++tiles > TMXLimits::kMaxTilesPerSet) fail(where + ": too many <tile> entries");
    std::string at = where + " tile";
    uint32_t id = uint32_t(requiredIntAttr(t, "id", 0, TMXLimits::kMaxTilesPerSet - 1, at));
    // The id joins the name only once it is known to be valid, so later messages can say which
    // tile is meant.
    at += " " + std::to_string(id);
    ValueMap props = readProperties(t, at);
    if (!props.empty()) ts.tileProperties[id] = std::move(props);
    if (pugi::xml_node image = t.child("image")) {
      ImageRef ref = readImage(image, file, ctx, at);
      ts.tileImages[id] = ref.path;
      ts.tileImageSizes[id] = ref.size;
      if (ref.transparent) ts.tileImageTransparent[id] = *ref.transparent;
      // Tiled 1.9 and later: the tile shows only this part of its image.
      if (t.attribute("x") || t.attribute("y") || t.attribute("width") || t.attribute("height")) {
        const long x = intAttr(t, "x", 0, 0, 1L << 20, at), y = intAttr(t, "y", 0, 0, 1L << 20, at);
        // By default the part reaches to the image's edge: with a declared width of 128 and x = 32
        // it is 96 wide.
        const long w = intAttr(t, "width", long(ref.size.width) - x, 1, 1L << 20, at);
        const long h = intAttr(t, "height", long(ref.size.height) - y, 1, 1L << 20, at);
        ts.tileImageRects[id] = Rect(float(x), float(y), float(w), float(h));
      }
    }
  }
  return ts;
}

}  // namespace

// Follows "source" from file to file until an element holds the data itself, then returns that
// set. Each step resolves, reads and parses one file and calls this function again on its root.
TMXTilesetInfo readTileset(pugi::xml_node el, const std::string& file, ReadContext& ctx) {
  if (!el.attribute("source")) return readEmbedded(el, file, ctx);
  std::string path;
  try {
    path = resolvePath(file, el.attribute("source").value(), ctx);
  } catch (const Fault& f) {
    fail("tile set " + f.what);
  }
  std::string where = "tile set '" + path + "'";
  auto& chain = ctx.tilesetChain;
  // The chain lists only the files being read right now, so a map may use one file twice, but
  // a.tsx leading to b.tsx and back to a.tsx is caught before a.tsx is read again. Comparing
  // strings works because resolvePath normalises them.
  if (std::find(chain.begin(), chain.end(), path) != chain.end()) fail(where + " refers back to itself");
  if (int(chain.size()) >= TMXLimits::kMaxTilesetChain) fail(where + ": tile set files refer to each other too deeply");
  std::optional<std::string> text = ctx.read(path);
  if (!text) fail("cannot read " + where);
  pugi::xml_document doc;
  parseXml(doc, *text, where + ": ");
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "tileset") fail(where + ": root element is not <tileset>");
  chain.push_back(path);
  // The tile set's own path is passed on, so images in "tiles/b.tsx" are looked up from "tiles/",
  // not from the map's folder. The document must outlive this call, as root only points into it.
  TMXTilesetInfo ts = readTileset(root, path, ctx);
  // A Fault thrown above skips this and leaves the entry in place, so a context is not fit for
  // another read after one.
  chain.pop_back();
  return ts;
}

}  // namespace eng::tmx

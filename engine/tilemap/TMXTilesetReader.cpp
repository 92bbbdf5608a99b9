// Tile sets: embedded in the map, or in .tsx files referenced by "source".
#include <algorithm>

#include "engine/tilemap/TMXReadSupport.h"

namespace eng::tmx {

namespace {

const long kSide = TMXLimits::kMaxTileSide;

std::string readImage(pugi::xml_node image, const std::string& file, const ReadContext& ctx, Size* size,
                      const std::string& where) {
  if (!image.attribute("source")) fail(where + ": <image> without a source");
  size->width = float(intAttr(image, "width", 0, 0, 1L << 20, where));
  size->height = float(intAttr(image, "height", 0, 0, 1L << 20, where));
  try {
    return resolvePath(file, image.attribute("source").value(), ctx);
  } catch (const Fault& f) {
    fail(where + ": image " + f.what);
  }
}

TMXTilesetInfo readEmbedded(pugi::xml_node el, const std::string& file, const ReadContext& ctx) {
  TMXTilesetInfo ts;
  ts.name = el.attribute("name").value();
  std::string where = "tile set '" + ts.name + "'";
  ts.tileSize.width = float(requiredIntAttr(el, "tilewidth", 1, kSide, where));
  ts.tileSize.height = float(requiredIntAttr(el, "tileheight", 1, kSide, where));
  ts.spacing = int(intAttr(el, "spacing", 0, 0, kSide, where));
  ts.margin = int(intAttr(el, "margin", 0, 0, kSide, where));
  ts.tileCount = int(intAttr(el, "tilecount", 0, 0, TMXLimits::kMaxTilesPerSet, where));
  ts.columns = int(intAttr(el, "columns", 0, 0, TMXLimits::kMaxTilesPerSet, where));
  if (pugi::xml_node off = el.child("tileoffset"))
    ts.tileOffset = Vec2(float(floatAttr(off, "x", 0, where)), float(floatAttr(off, "y", 0, where)));
  if (pugi::xml_node image = el.child("image")) ts.imagePath = readImage(image, file, ctx, &ts.imageSize, where);
  ts.properties = readProperties(el, where);

  long tiles = 0;
  for (pugi::xml_node t : el.children("tile")) {
    if (++tiles > TMXLimits::kMaxTilesPerSet) fail(where + ": too many <tile> entries");
    std::string at = where + " tile";
    uint32_t id = uint32_t(requiredIntAttr(t, "id", 0, TMXLimits::kMaxTilesPerSet - 1, at));
    at += " " + std::to_string(id);
    ValueMap props = readProperties(t, at);
    if (!props.empty()) ts.tileProperties[id] = std::move(props);
    if (pugi::xml_node image = t.child("image")) {
      Size s;
      ts.tileImages[id] = readImage(image, file, ctx, &s, at);
      ts.tileImageSizes[id] = s;
    }
  }
  return ts;
}

}  // namespace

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
  if (std::find(chain.begin(), chain.end(), path) != chain.end()) fail(where + " refers back to itself");
  if (int(chain.size()) >= TMXLimits::kMaxTilesetChain) fail(where + ": tile set files refer to each other too deeply");
  std::optional<std::string> text = ctx.read(path);
  if (!text) fail("cannot read " + where);
  pugi::xml_document doc;
  parseXml(doc, *text, where + ": ");
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "tileset") fail(where + ": root element is not <tileset>");
  chain.push_back(path);
  TMXTilesetInfo ts = readTileset(root, path, ctx);
  chain.pop_back();
  return ts;
}

}  // namespace eng::tmx

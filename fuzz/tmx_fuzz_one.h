#pragma once
// One input through the TMX reader, shared by the libFuzzer target and the
// bounded run in the tile-map tests. The input is read as the map
// "fuzz/map.tmx"; the only files it can refer to are the fixed tile sets
// below. Beyond not crashing, the reader must keep its contract: a rejected
// map logs exactly one error line, an accepted one none, and every query on
// an accepted map stays in bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTileGeometry.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace eng::fuzz {

enum class TmxOutcome { Accepted, Rejected, ContractBroken };

inline std::optional<std::string> tmxFuzzFile(const std::string& path) {
  if (path == "fuzz/deco.tsx")
    return std::string(
        "<tileset name=\"deco\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">"
        "<image source=\"deco.png\" width=\"32\" height=\"32\"/>"
        "<tile id=\"0\"><properties><property name=\"kind\" value=\"deco\"/></properties></tile></tileset>");
  if (path == "fuzz/loop.tsx") return std::string("<tileset source=\"loop.tsx\"/>");
  return std::nullopt;
}

// Touches everything an accepted map offers; returns a checksum so nothing is optimised away.
inline uint64_t tmxTouch(const TMXMapInfo& m) {
  uint64_t sum = 0;
  for (const TMXLayerInfo& l : m.layers) {
    if (l.gids.size() != size_t(l.width) * size_t(l.height)) __builtin_trap();
    for (int y = -1; y <= l.height; ++y)
      for (int x = -1; x <= l.width; ++x) {
        uint32_t gid = l.gidAt(x, y);
        sum += gid;
        if (const ValueMap* p = m.propertiesForGid(gid)) sum += p->size();
        if (const TMXTilesetInfo* ts = m.tilesetForGid(gid)) {
          Rect r;
          sum += tmxAtlasRect(*ts, gid - ts->firstGid, ts->imageSize, &r);
        }
      }
  }
  for (const TMXObjectGroupInfo& g : m.objectGroups)
    for (const Value& o : g.objects) {
      const ValueMap& om = o.asValueMap();
      for (const char* k : {"x", "y", "width", "height"}) sum += uint64_t(valueAt(om, k).asInt());
      sum += valueAt(om, "name").asString().size() + valueAt(om, "type").asString().size();
    }
  for (const auto& [k, v] : m.properties) sum += k.size() + v.asString().size();
  return sum;
}

inline TmxOutcome tmxFuzzOne(const uint8_t* data, size_t size) {
  int errors = 0;
  Log::setSink([&errors](LogLevel l, const std::string&) { errors += l >= LogLevel::Error; });
  std::string xml(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<TMXMapInfo> info = parseTMX(xml, "fuzz/map.tmx", tmxFuzzFile);
  TmxOutcome out = info ? TmxOutcome::Accepted : TmxOutcome::Rejected;
  if ((info && errors != 0) || (!info && errors != 1)) out = TmxOutcome::ContractBroken;
  if (info) {
    volatile uint64_t sink = tmxTouch(*info);
    (void)sink;
    // The node over it: layers and groups by name.
    RefPtr<TMXTiledMap> map = TMXTiledMap::createWithInfo(std::move(info));
    if (!map) out = TmxOutcome::ContractBroken;
    else
      for (const auto& l : map->getLayers())
        if (map->getLayer(l->getLayerName()) == nullptr) out = TmxOutcome::ContractBroken;
  }
  AutoreleasePool::instance().drain();
  Log::setSink(nullptr);
  return out;
}

}  // namespace eng::fuzz

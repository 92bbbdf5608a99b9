/*
 * Answers lookups on a parsed map, with 0 or null for a miss. Flip bits are masked off in the GID
 * lookups, so values straight from a layer can be passed in. Returned pointers lead into the map's
 * own containers and last only as long as those stay unchanged.
 */
#include "engine/tilemap/TMXMapInfo.h"

namespace eng {

uint32_t TMXLayerInfo::gidAt(int x, int y, uint32_t* flags) const {
  uint32_t raw = 0;
  if (x >= 0 && y >= 0 && x < width && y < height) raw = gids[size_t(y) * size_t(width) + size_t(x)];
  if (flags) *flags = raw & kTMXFlipMask;
  return raw & kTMXGidMask;
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
  gid &= kTMXGidMask;
  if (gid == 0) return nullptr;
  // Relies on ascending firstGid: with sets starting at 1 and 101, GID 150 stops at 101. The tile
  // count is not consulted, so a GID beyond the last set's tiles still yields that set.
  for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it)
    if (it->firstGid <= gid) return &*it;
  return nullptr;
}

const ValueMap* TMXMapInfo::propertiesForGid(uint32_t gid) const {
  const TMXTilesetInfo* ts = tilesetForGid(gid);
  if (!ts) return nullptr;
  auto it = ts->tileProperties.find((gid & kTMXGidMask) - ts->firstGid);
  return it == ts->tileProperties.end() ? nullptr : &it->second;
}

const TMXLayerInfo* TMXMapInfo::layer(const std::string& name) const {
  for (const auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

const TMXObjectGroupInfo* TMXMapInfo::objectGroup(const std::string& name) const {
  for (const auto& g : objectGroups)
    if (g.name == name) return &g;
  return nullptr;
}

}  // namespace eng

/*
 * Copies a parsed object group into an object of its own, which needs nothing from the map info
 * afterwards, and finds objects in it by a linear search on their name.
 */
#include "engine/tilemap/TMXObjectGroup.h"

#include "engine/tilemap/TMXMapInfo.h"

namespace eng {

TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) {
  auto* g = new TMXObjectGroup();
  g->name_ = info.name;
  g->objects_ = info.objects;
  g->properties_ = info.properties;
  g->visible_ = info.visible;
  g->autorelease();
  return g;
}

const ValueMap& TMXObjectGroup::getObject(const std::string& name) const {
  // Static, so that the reference returned for a miss stays valid after the call.
  static const ValueMap kEmpty;
  for (const Value& o : objects_)
    if (valueAt(o.asValueMap(), "name").asString() == name) return o.asValueMap();
  return kEmpty;
}

}  // namespace eng

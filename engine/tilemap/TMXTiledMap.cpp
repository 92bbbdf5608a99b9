/*
 * Builds the node tree of a map from parsed map data. The create functions differ only in where
 * that data comes from, and all end in init, which adds the drawable layers as children and keeps
 * lists for lookup by name. The parsed data is shared and read-only, and the layers receive the
 * same pointer, so it must not change after loading.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include "engine/tilemap/TMXPictureLayer.h"

namespace eng {

TMXTiledMap* TMXTiledMap::create(const std::string& path) {
  std::unique_ptr<TMXMapInfo> info = loadTMX(path);
  return info ? createWithInfo(std::move(info)) : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& path) {
  std::unique_ptr<TMXMapInfo> info = parseTMX(xml, path);
  return info ? createWithInfo(std::move(info)) : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithInfo(std::shared_ptr<const TMXMapInfo> info) {
  return createAndInit<TMXTiledMap>(std::move(info));
}

// The info must be stored before the loops, since the layers are created from info_ and an index
// into it. A tile layer that can't be created fails the whole map, while a missing picture layer
// is just skipped.
bool TMXTiledMap::init(std::shared_ptr<const TMXMapInfo> info) {
  if (!Node::init() || !info) return false;
  info_ = std::move(info);
  setContentSize(Size(info_->pixelWidth(), info_->pixelHeight()));
  // Children in the file's order: tile layers, image layers, tile objects.
  for (size_t i = 0; i < info_->layers.size(); ++i) {
    TMXLayer* layer = TMXLayer::create(info_, i);
    if (!layer) return false;
    // The list holds its own reference beside the parent's, so getLayer still finds a layer that
    // was removed from the node.
    layers_.emplace_back(layer);
    addChild(layer, info_->layers[i].order, layer->getLayerName());
  }
  for (size_t i = 0; i < info_->imageLayers.size(); ++i)
    if (TMXPictureLayer* p = TMXPictureLayer::createImageLayer(info_, i)) addChild(p, info_->imageLayers[i].order);
  for (size_t i = 0; i < info_->objectGroups.size(); ++i) {
    // The group itself is not a child; what it has to draw goes into a separate picture layer,
    // added with the group's order.
    groups_.emplace_back(TMXObjectGroup::create(info_->objectGroups[i]));
    if (TMXPictureLayer* p = TMXPictureLayer::createTileObjects(info_, i)) addChild(p, info_->objectGroups[i].order);
  }
  return true;
}

// Names need not be unique: the first layer in file order wins.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
  for (const auto& l : layers_)
    if (l->getLayerName() == name) return l.get();
  return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
  for (const auto& g : groups_)
    if (g->getGroupName() == name) return g.get();
  return nullptr;
}

Value TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
  const ValueMap* props = info_->propertiesForGid(gid);
  return props ? Value(*props) : Value();
}

}  // namespace eng

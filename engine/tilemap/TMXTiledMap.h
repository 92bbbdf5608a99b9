#pragma once
// A tile map loaded from a TMX file, as a node: one TMXLayer child per tile
// layer (in file order), object groups, and properties. The node's content is
// the map's pixel size with its origin at the bottom-left.
//
//   TMXTiledMap* map = TMXTiledMap::create("TiledMaps/TownMap/misson01.tmx");
//   map->getLayer("meta")->setVisible(false);
//   const ValueMap& hero = map->getObjectGroup("hero")->getObjects()[0].asValueMap();
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace eng {

class TMXTiledMap : public Node {
 public:
  // Null (after one error line naming the file) when the map cannot be read.
  static TMXTiledMap* create(const std::string& path);
  // From TMX text; `path` resolves the references inside and names the map in messages.
  static TMXTiledMap* createWithXML(const std::string& xml, const std::string& path);
  static TMXTiledMap* createWithInfo(std::shared_ptr<const TMXMapInfo> info);
  using Node::init;
  bool init(std::shared_ptr<const TMXMapInfo> info);

  const Size& getMapSize() const { return info_->mapSize; }    // tiles
  const Size& getTileSize() const { return info_->tileSize; }  // pixels
  // Null when there is no tile layer of that name.
  TMXLayer* getLayer(const std::string& name) const;
  const std::vector<RefPtr<TMXLayer>>& getLayers() const { return layers_; }
  // Null when there is no object group of that name.
  TMXObjectGroup* getObjectGroup(const std::string& name) const;
  const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return groups_; }

  const ValueMap& getProperties() const { return info_->properties; }
  // A missing key gives a null Value (reads as "" or 0).
  const Value& getProperty(const std::string& name) const { return valueAt(info_->properties, name); }
  // The tile's properties as a ValueMap Value; a null Value when it has none.
  Value getPropertiesForGID(uint32_t gid) const;

  const TMXMapInfo& getMapInfo() const { return *info_; }

 private:
  std::shared_ptr<const TMXMapInfo> info_;
  std::vector<RefPtr<TMXLayer>> layers_;
  std::vector<RefPtr<TMXObjectGroup>> groups_;
};

}  // namespace eng

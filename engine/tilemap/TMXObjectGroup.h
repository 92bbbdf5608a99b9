#pragma once
// An object group of a tile map: its objects as value maps in file order and
// the group's own properties.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace eng {

struct TMXObjectGroupInfo;

class TMXObjectGroup : public Ref {
 public:
  static TMXObjectGroup* create(const TMXObjectGroupInfo& info);

  const std::string& getGroupName() const { return name_; }
  // ValueMaps with "name", "type", "x", "y", "width", "height" (lower-left
  // corner, map pixels, y up) and the object's properties.
  const ValueVector& getObjects() const { return objects_; }
  // The first object with this name, or an empty map.
  const ValueMap& getObject(const std::string& name) const;
  const ValueMap& getProperties() const { return properties_; }
  // A missing key gives a null Value (reads as "" or 0).
  const Value& getProperty(const std::string& name) const { return valueAt(properties_, name); }
  bool isVisible() const { return visible_; }

 private:
  TMXObjectGroup() = default;
  std::string name_;
  ValueVector objects_;
  ValueMap properties_;
  bool visible_ = true;
};

}  // namespace eng

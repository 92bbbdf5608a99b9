#pragma once
// What the tile map asks about the level's mechanisms. The mechanism manager
// installs itself while it exists; without one no tile is taken.
#include "common/QuerySlot.h"
#include "engine/core/Math.h"

class OrganQueries : public QuerySlot<OrganQueries> {
 public:
  // True when a mechanism stands right above the ground tile `tile`.
  virtual bool organStandsOn(const eng::Vec2& tile) const = 0;

 protected:
  ~OrganQueries() = default;
};

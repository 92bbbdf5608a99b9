/*
 * Makes a sprite serve as a look; a sprite that can't be created comes back as null, which
 * drawLook accepts.
 */
#include "engine/ui/Look.h"

#include "engine/graphics/Sprite.h"

namespace eng::ui {

Node* makeImageLook(const std::string& path) {
  if (path.empty()) return nullptr;
  Sprite* s = Sprite::create(path);
  if (s) s->setAnchorPoint(Vec2());
  return s;
}

}  // namespace eng::ui

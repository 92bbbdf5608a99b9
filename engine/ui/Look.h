#pragma once
// Looks: the nodes widgets draw for their states (not children of the
// widget). An image look sits at the widget's origin with anchor (0, 0).
#include <string>

#include "engine/scene/Node.h"

namespace eng::ui {

// A look showing an image file; null for an empty path.
Node* makeImageLook(const std::string& path);

}  // namespace eng::ui

#pragma once
// One rectangle of a node's space drawn as two triangles (widgets that draw
// themselves: bars, panel backgrounds).
#include "engine/core/Math.h"

namespace eng {
class Renderer;
class Texture;
}

namespace eng::ui {

// `c` tinted by a node's displayed colour and opacity.
Color4B tinted(const Color4B& c, const Color3B& displayedColor, uint8_t displayedOpacity);

// `rect` in node space; `uv` the part of the texture (x0, y0 = left, top); null texture: solid colour.
void submitQuad(Renderer& r, float globalZ, Texture* tex, const AffineTransform& nodeToWorld, const Rect& rect,
                const Rect& uv, const Color4B& c);

}  // namespace eng::ui

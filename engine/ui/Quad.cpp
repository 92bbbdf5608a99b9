/*
 * Turns a rectangle into four transformed vertices of one colour and submits them as two triangles
 * sharing the diagonal from corner 0 to corner 2.
 */
#include "engine/ui/Quad.h"

#include "engine/render/Renderer.h"

namespace eng::ui {

Color4B tinted(const Color4B& c, const Color3B& d, uint8_t opacity) {
  // Each product is divided by 255 and truncated: 200 tinted by 128 gives 25600 / 255 = 100, while
  // a factor of 255 changes nothing.
  return Color4B(uint8_t(c.r * d.r / 255), uint8_t(c.g * d.g / 255), uint8_t(c.b * d.b / 255),
                 uint8_t(c.a * opacity / 255));
}

void submitQuad(Renderer& r, float globalZ, Texture* tex, const AffineTransform& m, const Rect& rc, const Rect& uv,
                const Color4B& c) {
  if (c.a == 0 || rc.size.width <= 0 || rc.size.height <= 0) return;
  const Vec2 p[4] = {m.apply({rc.getMinX(), rc.getMinY()}), m.apply({rc.getMaxX(), rc.getMinY()}),
                     m.apply({rc.getMaxX(), rc.getMaxY()}), m.apply({rc.getMinX(), rc.getMaxY()})};
  const float u0 = uv.getMinX(), u1 = uv.getMaxX(), vTop = uv.getMinY(), vBottom = uv.getMaxY();
  // The edge with the smaller y gets vBottom, since uv counts from the top of the texture.
  const Vertex v[4] = {{p[0].x, p[0].y, c, u0, vBottom}, {p[1].x, p[1].y, c, u1, vBottom},
                       {p[2].x, p[2].y, c, u1, vTop}, {p[3].x, p[3].y, c, u0, vTop}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.submit(globalZ, tex, v, 4, idx, 6);
}

}  // namespace eng::ui

// Drawing of particle systems: one quad per particle, textured with the
// system's image or, without one, with a soft round dot (the picture of a
// twelve-sided fan whose rim fades to transparent). Quads are what the
// software renderer draws fastest.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
constexpr int kDotRim = 12;
constexpr int kDotSize = 64;

Color4B straight(const Color4F& c, float alpha) { return Color4F(c.r, c.g, c.b, alpha).toColor4B(); }

// White, with the alpha of a fan of kDotRim triangles from an opaque centre
// to a transparent rim on the unit circle: linear towards each rim edge.
Texture* softDot() {
  static RefPtr<Texture> dot = [] {
    std::vector<uint8_t> px(size_t(kDotSize) * kDotSize * 4, 255);
    const float apothem = std::cos(kPi / kDotRim);
    for (int y = 0; y < kDotSize; ++y)
      for (int x = 0; x < kDotSize; ++x) {
        const Vec2 p((x + 0.5f) * 2 / kDotSize - 1, (y + 0.5f) * 2 / kDotSize - 1);
        float edge = 0;
        for (int i = 0; i < kDotRim; ++i) {
          const float a = 2 * kPi * (float(i) + 0.5f) / kDotRim;
          edge = std::max(edge, (p.x * std::cos(a) + p.y * std::sin(a)) / apothem);
        }
        px[(size_t(y) * kDotSize + size_t(x)) * 4 + 3] = uint8_t(std::lround(255 * std::clamp(1 - edge, 0.f, 1.f)));
      }
    return RefPtr<Texture>(Renderer::instance().createTexture(kDotSize, kDotSize, px.data()));
  }();
  return dot.get();
}
}  // namespace

void ParticleSystem::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                          const Color3B& displayedColor) {
  if (live_ == 0) return;
  if (!textureLoaded_) {
    textureLoaded_ = true;
    if (!config_.texture.empty()) texture_ = TextureCache::instance().get(config_.texture);
  }
  AffineTransform toWorld;  // FREE: particles are already in world space
  if (config_.positionType == PositionType::GROUPED) toWorld = nodeToWorld;
  else if (config_.positionType == PositionType::RELATIVE) toWorld = nodeToWorld * getNodeToParentTransform().inverse();

  const float opacity = displayedOpacity / 255.f;
  const Color4F tint(displayedColor.r / 255.f, displayedColor.g / 255.f, displayedColor.b / 255.f, 1);
  const BlendFunc blend = config_.additive ? BlendFunc::ADDITIVE : BlendFunc::ALPHA_PREMULTIPLIED;
  Texture* tex = texture_ ? texture_.get() : softDot();

  // Kept between frames: drawing allocates nothing once they are large enough.
  static std::vector<Vertex> v;
  static std::vector<int> idx;
  v.clear();
  idx.clear();
  const float *x = column(X), *y = column(Y), *red = column(R), *green = column(G), *blue = column(B),
              *alpha = column(A), *size = column(SIZE), *rot = column(ROT), *scale = column(SCALE),
              *life = column(LIFE), *ttl = column(TTL);
  for (size_t k = 0; k < count_; ++k) {
    if (ttl[k] <= 0) continue;  // a hole
    const Color4F c(red[k] * tint.r, green[k] * tint.g, blue[k] * tint.b, 1);
    const Color4B col = straight(c, alphaOf(alpha[k], life[k], ttl[k]) * opacity);
    if (col.a == 0) continue;
    const float half = size[k] * scale[k] / 2;
    const float rad = degToRad(-rot[k]);
    const int base = int(v.size());
    const Vec2 pos(x[k], y[k]);
    auto corner = [&](Vec2 unit) { return toWorld.apply(pos + unit.rotated(rad) * half); };
    const Vec2 q[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
      Vec2 w = corner(q[i]);
      v.push_back({w.x, w.y, col, uv[i][0], uv[i][1]});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
  }
  if (!v.empty()) r.submit(globalZ_, tex, v.data(), int(v.size()), idx.data(), int(idx.size()), blend);
}

}  // namespace eng

// Drawing of particle systems: one quad per particle (textured), or a soft
// round dot (a triangle fan whose rim fades to transparent) without texture.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
constexpr int kDotRim = 12;

Color4B straight(const Color4F& c, float alpha) { return Color4F(c.r, c.g, c.b, alpha).toColor4B(); }

const std::vector<Vec2>& dotRim() {
  static const std::vector<Vec2> rim = [] {
    std::vector<Vec2> v;
    for (int i = 0; i < kDotRim; ++i) {
      float a = 2 * kPi * float(i) / kDotRim;
      v.push_back({std::cos(a), std::sin(a)});
    }
    return v;
  }();
  return rim;
}
}  // namespace

void ParticleSystem::draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
                          const Color3B& displayedColor) {
  if (particles_.empty()) return;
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
  const bool textured = texture_.get() != nullptr;
  const int perParticle = textured ? 4 : kDotRim + 1;
  const int perIndex = textured ? 6 : kDotRim * 3;

  std::vector<Vertex> v;
  std::vector<int> idx;
  v.reserve(particles_.size() * size_t(perParticle));
  idx.reserve(particles_.size() * size_t(perIndex));
  for (const Particle& p : particles_) {
    const Color4F c(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, 1);
    const Color4B col = straight(c, alphaOf(p) * opacity);
    if (col.a == 0) continue;
    const float half = p.size * p.scale / 2;
    const float rad = degToRad(-p.rotation);
    const int base = int(v.size());
    auto corner = [&](Vec2 unit) { return toWorld.apply(p.pos + unit.rotated(rad) * half); };
    if (textured) {
      const Vec2 q[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
      for (int i = 0; i < 4; ++i) {
        Vec2 w = corner(q[i]);
        v.push_back({w.x, w.y, col, uv[i][0], uv[i][1]});
      }
      for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    } else {
      Vec2 centre = toWorld.apply(p.pos);
      v.push_back({centre.x, centre.y, col, 0, 0});
      for (const Vec2& rim : dotRim()) {
        Vec2 w = corner(rim);
        v.push_back({w.x, w.y, Color4B(col.r, col.g, col.b, 0), 0, 0});
      }
      for (int i = 0; i < kDotRim; ++i) {
        idx.push_back(base);
        idx.push_back(base + 1 + i);
        idx.push_back(base + 1 + (i + 1) % kDotRim);
      }
    }
  }
  if (!v.empty()) r.submit(globalZ_, texture_.get(), v.data(), int(v.size()), idx.data(), int(idx.size()), blend);
}

}  // namespace eng

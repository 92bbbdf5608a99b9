/*
 * Records where the head has been and draws the path as a ribbon that fades with age.
 * setPosition() only notes the head; update() ages, drops and adds points; draw() makes two
 * vertices from each point. update() has to run between moves for them to leave a trace, which is
 * why initWith() schedules it.
 */
#include "engine/graphics/MotionStreak.h"

#include <vector>

#include "engine/graphics/Geometry.h"

namespace eng {

MotionStreak* MotionStreak::create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                   const std::string& texturePath) {
  Texture* t = texturePath.empty() ? nullptr : TextureCache::instance().get(texturePath);
  return create(fadeTime, minSeg, strokeWidth, color, t);
}

MotionStreak* MotionStreak::create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                   Texture* texture) {
  auto* s = new MotionStreak();
  if (!s->initWith(fadeTime, minSeg, strokeWidth, color, texture)) {
    delete s;
    return nullptr;
  }
  s->autorelease();
  return s;
}

bool MotionStreak::initWith(float fadeTime, float minSeg, float strokeWidth, const Color3B& color, Texture* texture) {
  if (!Node::init()) return false;
  // draw() divides by the fade time, so it must stay above zero.
  fade_ = std::max(fadeTime, 1e-3f);
  minSeg_ = std::max(minSeg, 0.f);
  stroke_ = strokeWidth;
  texture_ = texture;
  setColor(color);
  // At most one point a frame lives for the fade time: the memory is taken once.
  points_.reserve(size_t(fade_ * 60.f) + 4);
  scheduleUpdate();
  return true;
}

bool MotionStreak::restart(float fadeTime, float minSeg, float strokeWidth, const Color3B& color, Texture* texture) {
  // Tested before anything is touched, so a refused restart leaves the streak as it was.
  if (getParent()) return false;
  // Resets what initWith() does not set. Clearing keeps the vector's memory for the next run.
  points_.clear();
  head_ = Vec2();
  hasHead_ = false;
  blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  return initWith(fadeTime, minSeg, strokeWidth, color, texture);
}

void MotionStreak::setPosition(const Vec2& p) {
  head_ = p;
  // Until a first position arrives update() adds no point, so no ribbon starts from (0, 0).
  hasHead_ = true;
}

void MotionStreak::reset() { points_.clear(); }

void MotionStreak::update(float dt) {
  // Ageing comes before adding, so a new point is drawn at age 0.
  for (Point& p : points_) p.age += dt;
  // Points are stored oldest first, so the faded ones are all at the front and go in one erase.
  size_t faded = 0;
  while (faded < points_.size() && points_[faded].age >= fade_) ++faded;
  points_.erase(points_.begin(), points_.begin() + std::ptrdiff_t(faded));
  // The floor of 1e-3 keeps a resting head from piling up points that have no direction between
  // them, even with a minimum segment of 0.
  if (hasHead_ && (points_.empty() || points_.back().pos.distance(head_) >= std::max(minSeg_, 1e-3f)))
    points_.push_back({head_, 0});
}

void MotionStreak::draw(Renderer& r, const AffineTransform& m, uint8_t opacity, const Color3B& color) {
  const int n = int(points_.size());
  if (n < 2 || stroke_ <= 0 || opacity == 0) return;
  static std::vector<Vertex> v;
  static std::vector<int> idx;
  v.clear();
  idx.clear();
  const float hw = stroke_ / 2;
  for (int i = 0; i < n; ++i) {
    const Vec2& p = points_[size_t(i)].pos;
    // Takes the direction from the neighbours on both sides, which smooths bends; the first and
    // last points use themselves in place of the one they lack.
    Vec2 d = points_[size_t(std::min(i + 1, n - 1))].pos - points_[size_t(std::max(i - 1, 0))].pos;
    d = d.getNormalized();
    Vec2 normal(-d.y, d.x);
    float life = std::clamp(1 - points_[size_t(i)].age / fade_, 0.f, 1.f);
    // White, because the node's colour comes in as the tint. Age 0.1 of a fade time of 0.4 leaves
    // a life of 0.75 and alpha 191.
    Color4B c(255, 255, 255, uint8_t(std::lround(255 * life)));
    // 0 at the oldest point and 1 at the newest; the check for two points above keeps the divisor
    // from being zero.
    float t = float(i) / float(n - 1);
    Vec2 a = p + normal * hw, b = p - normal * hw;
    v.push_back({a.x, a.y, c, 0, t});
    v.push_back({b.x, b.y, c, 1, t});
    if (i > 0) {
      // First vertex of this point's pair. For i = 1 the triangles are 0, 1, 3 and 0, 3, 2,
      // joining it to the pair before.
      int k = 2 * i;
      idx.insert(idx.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
    }
  }
  submitMesh(r, globalZ_, m, v.data(), int(v.size()), idx.data(), int(idx.size()), texture_.get(), blend_,
             literalColors(blend_), opacity, color);
}

}  // namespace eng

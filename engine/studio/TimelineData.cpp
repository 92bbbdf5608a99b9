/*
 * Turns a track's keyframes into values. sampleTrack finds the keys around a frame and mixes them
 * through the ease of the earlier one, while markMovingFrames walks the same keys ahead of time
 * and records the frames where that mix can change. Both split the properties the same way into
 * those that jump at keys and those that glide, so a change to that list belongs in both.
 * parseEaseName supplies the eases from their written names.
 */
#include "engine/studio/TimelineData.h"

#include <algorithm>
#include <cstring>

namespace eng {

// Maps the share of the way between two keys to the share of the value change to apply. HOLD gives
// 0, so the earlier key's value stays until the next key's own frame.
float KeyEase::apply(float t) const {
  switch (type) {
    case Type::LINEAR: return t;
    case Type::HOLD: return 0.f;
    case Type::CURVE: return easeValue(kind, t, param);
  }
  return t;
}

const AnimationInfo* TimelineData::findAnimation(const std::string& name) const {
  for (const auto& a : animations)
    if (a.name == name) return &a;
  return nullptr;
}

// The track must have at least one key, because keys.front() is read without a check.
void sampleTrack(const Track& t, int frame, float out[3], const std::string** image, size_t* keyHint) {
  const auto& keys = t.keys;
  // First key after `frame`.
  std::vector<Keyframe>::const_iterator next;
  // The hint serves only while its key is not after the frame; after a jump back the binary search
  // takes over. With keys at 0, 10 and 20, hint 1 and frame 20, the walk ends at key 2.
  if (keyHint && *keyHint < keys.size() && keys[*keyHint].frame <= frame) {
    size_t k = *keyHint;
    while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
    *keyHint = k;
    next = keys.begin() + std::ptrdiff_t(k + 1);
  } else {
    // Searching for the first key strictly after the frame makes a key that lies exactly on the
    // frame count as the earlier one.
    next = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const Keyframe& k) { return f < k.frame; });
    if (keyHint) *keyHint = next == keys.begin() ? 0 : size_t(next - keys.begin() - 1);
  }
  const Keyframe& a = next == keys.begin() ? keys.front() : *(next - 1);
  if (image) *image = &a.image;
  const bool discrete = t.property == TrackProperty::VISIBLE || t.property == TrackProperty::IMAGE ||
                        t.property == TrackProperty::Z;
  if (next == keys.begin() || next == keys.end() || discrete) {
    std::copy(a.v, a.v + 3, out);
    return;
  }
  const Keyframe& b = *next;
  if (a.v[0] == b.v[0] && a.v[1] == b.v[1] && a.v[2] == b.v[2]) {  // a still stretch: no easing to work out
    std::copy(a.v, a.v + 3, out);
    return;
  }
  // Never divides by zero: a.frame <= frame < b.frame here. Keys at 10 (value 0) and 20 (value
  // 100) give 0.5 at frame 15, so 50 when linear.
  const float t01 = float(frame - a.frame) / float(b.frame - a.frame);
  const float e = a.ease.apply(t01);
  for (int i = 0; i < 3; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * e;
}

void markMovingFrames(Track& t) {
  t.moving.clear();
  // Joins spans that overlap or touch, which keeps the list sorted and short: 0..10 then 10..20
  // becomes 0..20, while a span from 12 after 0..10 starts a new entry.
  auto add = [&](int first, int last) {
    if (!t.moving.empty() && first <= t.moving.back().last + 1) t.moving.back().last = std::max(t.moving.back().last, last);
    else t.moving.push_back({first, last});
  };
  const bool discrete = t.property == TrackProperty::VISIBLE || t.property == TrackProperty::IMAGE ||
                        t.property == TrackProperty::Z;
  for (size_t i = 1; i < t.keys.size(); ++i) {
    const Keyframe &a = t.keys[i - 1], &b = t.keys[i];
    // Added without comparing values, since an IMAGE key holds its value in `image`, not in v.
    if (discrete) add(b.frame, b.frame);
    else if (a.v[0] == b.v[0] && a.v[1] == b.v[1] && a.v[2] == b.v[2]) continue;  // still
    else if (a.ease.type == KeyEase::Type::HOLD) add(b.frame, b.frame);
    else add(a.frame, b.frame);  // the first frame too: an ease need not start at exactly 0
  }
  t.movingMarked = true;
}

bool parseEaseName(const std::string& name, KeyEase& out) {
  struct Named {
    const char* name;
    KeyEase::Type type;
    EaseKind kind;
    float param;
  };
  using T = KeyEase::Type;
  static const Named table[] = {
      {"linear", T::LINEAR, EaseKind::In, 0},
      {"hold", T::HOLD, EaseKind::In, 0},
      {"quad-in", T::CURVE, EaseKind::In, 2},
      {"quad-out", T::CURVE, EaseKind::Out, 2},
      {"quad-in-out", T::CURVE, EaseKind::InOut, 2},
      {"cubic-in", T::CURVE, EaseKind::In, 3},
      {"cubic-out", T::CURVE, EaseKind::Out, 3},
      {"cubic-in-out", T::CURVE, EaseKind::InOut, 3},
      {"sine-in", T::CURVE, EaseKind::SineIn, 0},
      {"sine-out", T::CURVE, EaseKind::SineOut, 0},
      {"sine-in-out", T::CURVE, EaseKind::SineInOut, 0},
      {"expo-in", T::CURVE, EaseKind::ExponentialIn, 0},
      {"expo-out", T::CURVE, EaseKind::ExponentialOut, 0},
      {"expo-in-out", T::CURVE, EaseKind::ExponentialInOut, 0},
      {"back-in", T::CURVE, EaseKind::BackIn, 0},
      {"back-out", T::CURVE, EaseKind::BackOut, 0},
      {"back-in-out", T::CURVE, EaseKind::BackInOut, 0},
      {"elastic-in", T::CURVE, EaseKind::ElasticIn, 0},
      {"elastic-out", T::CURVE, EaseKind::ElasticOut, 0},
      {"elastic-in-out", T::CURVE, EaseKind::ElasticInOut, 0},
      {"bounce-in", T::CURVE, EaseKind::BounceIn, 0},
      {"bounce-out", T::CURVE, EaseKind::BounceOut, 0},
      {"bounce-in-out", T::CURVE, EaseKind::BounceInOut, 0},
  };
  for (const Named& n : table) {
    if (std::strcmp(name.c_str(), n.name) == 0) {
      out.type = n.type;
      out.kind = n.kind;
      // A 0 in a CURVE row stands for the default of its kind; the quad and cubic rows keep their
      // 2 and 3.
      out.param = n.type == T::CURVE && n.param == 0 ? defaultEaseParam(n.kind) : n.param;
      return true;
    }
  }
  return false;
}

}  // namespace eng

// A convex fan of one colour filled as one shape covers exactly the pixels
// its triangles cover one by one; other sets of triangles are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/SpanBlit.h"

using namespace eng;

namespace {

constexpr int W = 96, H = 72;

struct Fan {
  std::vector<TriangleCorner> corners;  // three a triangle
  std::vector<const TriangleCorner*> tris() const {
    std::vector<const TriangleCorner*> t;
    for (size_t k = 0; k + 3 <= corners.size(); k += 3) t.push_back(&corners[k]);
    return t;
  }
};

// `sides` triangles round (cx, cy) over `sweep` radians (closed when that is
// a full turn or more), or (`fromRim`) the fan of the rim's polygon from its
// first corner. `inner` pulls every other rim corner in (a star).
Fan fan(float cx, float cy, float rx, float ry, int sides, float sweep, bool ccw, Color4B c, bool fromRim = false,
        float inner = 1) {
  const bool closed = sweep >= 6.28f;
  const int points = closed ? sides : sides + 1;
  std::vector<TriangleCorner> rim;
  for (int k = 0; k < points; ++k) {
    const float a = float(k) * sweep / float(sides) * (ccw ? 1.f : -1.f), s = k % 2 ? inner : 1.f;
    rim.push_back({int(cx + s * rx * std::cos(a)), int(cy + s * ry * std::sin(a)), c});
  }
  Fan f;
  if (fromRim) {
    for (int k = 1; k + 1 < points; ++k) f.corners.insert(f.corners.end(), {rim[0], rim[size_t(k)], rim[size_t(k + 1)]});
    return f;
  }
  const TriangleCorner centre{int(cx), int(cy), c};
  for (int k = 0; k < sides; ++k)
    f.corners.insert(f.corners.end(), {centre, rim[size_t(k)], rim[size_t(k + 1) % size_t(points)]});
  return f;
}

std::vector<uint32_t> backdrop() {
  std::vector<uint32_t> px(W * H);
  for (int k = 0; k < W * H; ++k) px[size_t(k)] = 0xFF000000u | uint32_t(k * 2654435761u >> 8 & 0xFFFFFF);
  return px;
}

TEST(FanFill, CoversWhatItsTrianglesCover) {
  const IntRect clip{0, 0, W, H}, part{10, 6, 60, 50};
  Fan twiceCorner = fan(40.f, 30.f, 28.f, 22.f, 10, 6.2832f, true, {200, 90, 30, 255});
  twiceCorner.corners.insert(twiceCorner.corners.begin() + 3,
                             {twiceCorner.corners[0], twiceCorner.corners[2], twiceCorner.corners[2]});
  Fan quad;  // two triangles sharing a diagonal, the second starting at its far end
  quad.corners = {{20, 10, {90, 200, 255, 120}}, {12, 60, {90, 200, 255, 120}}, {40, 60, {90, 200, 255, 120}},
                  {40, 60, {90, 200, 255, 120}}, {30, 10, {90, 200, 255, 120}}, {20, 10, {90, 200, 255, 120}}};
  const struct {
    Fan f;
    SpanMode mode;
    const IntRect* clip;
  } cases[] = {
      {fan(40.3f, 30.7f, 30.f, 24.f, 12, 6.2832f, true, {200, 90, 30, 255}), SpanMode::COPY, &clip},
      {fan(40.3f, 30.7f, 30.f, 24.f, 12, 6.2832f, false, {20, 200, 90, 140}), SpanMode::BLEND, &clip},
      {fan(10.f, 70.f, 40.f, 40.f, 9, 6.2832f, true, {90, 20, 200, 77}), SpanMode::ADD, &clip},  // past the edges
      {fan(50.5f, 35.5f, 45.f, 40.f, 12, 6.2832f, true, {250, 250, 10, 200}), SpanMode::BLEND, &part},
      {fan(60.f, 20.f, 30.f, 15.f, 5, 3.1416f, false, {10, 10, 240, 180}), SpanMode::BLEND, &clip},  // half: open
      {fan(48.f, 36.f, 30.f, 30.f, 7, 6.2832f, true, {120, 60, 0, 255}, true), SpanMode::COPY, &clip},  // from a corner
      {fan(48.f, 36.f, 30.f, 20.f, 5, 6.2832f, false, {0, 160, 60, 90}, true), SpanMode::BLEND, &clip},
      {twiceCorner, SpanMode::BLEND, &clip},
      {quad, SpanMode::BLEND, &clip},
  };
  for (const auto& c : cases) {
    const auto tris = c.f.tris();
    std::vector<uint32_t> one = backdrop(), each = backdrop();
    const PixelView a{one.data(), W, W, H}, b{each.data(), W, W, H};
    ASSERT_TRUE(fillFan(a, *c.clip, tris.data(), int(tris.size()), c.mode)) << tris.size();
    for (const TriangleCorner* t : tris) fillTriangle(b, *c.clip, t, c.mode);
    EXPECT_EQ(one, each) << tris.size() << " triangles";
    EXPECT_NE(one, backdrop());
  }
}

TEST(FanFill, RefusesWhatIsNoConvexFanOfOneColour) {
  Fan star = fan(48, 36, 30, 30, 10, 6.2832f, true, {255, 0, 0, 255}, false, 0.3f);
  Fan twice = fan(48, 36, 30, 30, 16, 12.5664f, true, {255, 0, 0, 255});  // round twice
  Fan colours = fan(48, 36, 30, 30, 12, 6.2832f, true, {255, 0, 0, 255});
  colours.corners[7].color = {0, 255, 0, 255};
  Fan dented = fan(40.3f, 30.7f, 25.f, 18.f, 34, 6.2832f, true, {255, 0, 0, 255});  // whole pixels break its curve
  Fan apart = fan(48, 36, 30, 30, 12, 6.2832f, true, {255, 0, 0, 255});
  apart.corners[7].x += 1;  // does not start where the one before ends
  for (const Fan* f : {&star, &twice, &colours, &dented, &apart}) {
    const auto tris = f->tris();
    std::vector<uint32_t> px = backdrop();
    EXPECT_FALSE(fillFan({px.data(), W, W, H}, {0, 0, W, H}, tris.data(), int(tris.size()), SpanMode::BLEND));
    EXPECT_EQ(px, backdrop());
  }
}

}  // namespace

// Large shapes drawn from a baked picture must look exactly like the same
// triangles drawn directly, and follow every change of colour or outline;
// draws that cannot change a pixel are dropped, and only those.
#include <algorithm>

#include "render_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

struct Mesh {
  std::vector<Vertex> v;
  std::vector<int> idx;
};

// A frame big enough for shapes worth a picture (64x64 pixels or more).
class BakedTest : public RenderTest {
 protected:
  static constexpr int BW = 200, BH = 150;
  void SetUp() override {
    RenderTest::SetUp();
    r().shutdown();
    ASSERT_TRUE(r().initOffscreen(BW, BH));
    r().setDesignResolution(Size(BW, BH), ResolutionPolicy::EXACT_FIT);
  }
  // The frame: an opaque backdrop, then the mesh, directly or from `pic`.
  std::vector<uint8_t> frame(const Mesh& m, BakedPicture* pic) {
    r().beginFrame({0, 0, 0, 255});
    quad(r(), 0, Rect(0, 0, BW, BH), {30, 70, 110, 255});
    if (pic)
      EXPECT_TRUE(r().submitBaked(1, *pic, m.v.data(), int(m.v.size()), m.idx.data(), int(m.idx.size()), {255, 255, 255, 255}));
    else
      r().submit(1, nullptr, m.v.data(), int(m.v.size()), m.idx.data(), int(m.idx.size()));
    r().endFrame();
    int w = 0, h = 0;
    return r().readPixels(&w, &h);
  }
  // The largest channel difference between two frames.
  static int maxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int d = 0;
    for (size_t k = 0; k < a.size(); ++k) d = std::max(d, std::abs(int(a[k]) - int(b[k])));
    return d;
  }
};

// A hexagon fan: opaque red centre, rim colours and alphas all different.
Mesh hexagon(float cx, float cy) {
  Mesh m;
  m.v.push_back({cx, cy, {220, 40, 40, 255}, 0, 0});
  const float dx[6] = {60, 30, -30, -60, -30, 30}, dy[6] = {0, 50, 50, 0, -50, -50};
  for (int k = 0; k < 6; ++k)
    m.v.push_back({cx + dx[k], cy + dy[k], {uint8_t(40 * k), uint8_t(200 - 30 * k), 90, uint8_t(k % 2 ? 255 : 120)}, 0, 0});
  for (int k = 0; k < 6; ++k) m.idx.insert(m.idx.end(), {0, 1 + k, 1 + (k + 1) % 6});
  return m;
}

// An opaque block under a band that fades out upwards (opaque rows copied, the rest blended).
Mesh block(float x, float y) {
  Mesh m;
  const Color4B solid{250, 200, 30, 255}, faint{250, 200, 30, 40};
  m.v = {{x, y, solid, 0, 0}, {x + 90, y, solid, 0, 0}, {x + 90, y + 60, solid, 0, 0}, {x, y + 60, solid, 0, 0},
         {x + 90, y + 90, faint, 0, 0}, {x, y + 90, faint, 0, 0}};
  m.idx = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
  return m;
}

// The same, `w` wide from x (edge to edge of the frame, or just inside it).
Mesh band(float x, float y, float w) {
  Mesh m = block(x, y);
  for (Vertex& v : m.v)
    if (v.x > x) v.x = x + w;
  return m;
}

// The picture keeps 8-bit straight colours and is blended once more: a few
// levels of rounding where translucent colours run across a large shape.
constexpr int kRounding = 4;

TEST_F(BakedTest, PictureMatchesDirectDrawingAndFollowsChanges) {
  struct Case {
    const char* name;
    Mesh mesh;
  };
  const Case cases[] = {{"hexagon", hexagon(100, 75)},
                        {"block", block(40, 20)},
                        {"past both edges", band(-10.5f, 20, BW + 21)},
                        {"just inside the edges", band(0.5f, 20, BW - 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BakedPicture pic;
    Mesh m = c.mesh;
    EXPECT_LE(maxDiff(frame(m, &pic), frame(m, nullptr)), kRounding);
    const Texture* first = pic.target ? pic.target->texture() : nullptr;
    ASSERT_NE(first, nullptr);

    // Moved by whole pixels: the same picture, in its new place.
    for (Vertex& v : m.v) v.x += 7, v.y -= 3;
    EXPECT_LE(maxDiff(frame(m, &pic), frame(m, nullptr)), kRounding);
    EXPECT_EQ(pic.target->texture(), first);

    // Another colour, then another outline: drawn again.
    m.v[1].color = {10, 250, 10, 200};
    EXPECT_LE(maxDiff(frame(m, &pic), frame(m, nullptr)), kRounding);
    m.v[2].x += 12;
    m.v[2].y += 9;
    EXPECT_LE(maxDiff(frame(m, &pic), frame(m, nullptr)), kRounding);
  }
}

TEST_F(BakedTest, SmallShapesAndTargetsAreLeftToTheCaller) {
  Mesh tiny;
  tiny.v = {{10, 10, {255, 0, 0, 255}, 0, 0}, {30, 10, {255, 0, 0, 255}, 0, 0}, {30, 30, {255, 0, 0, 255}, 0, 0}};
  tiny.idx = {0, 1, 2};
  BakedPicture pic;
  r().beginFrame();
  EXPECT_FALSE(r().submitBaked(0, pic, tiny.v.data(), 3, tiny.idx.data(), 3, {255, 255, 255, 255}));
  Mesh big = hexagon(100, 75);
  RefPtr<RenderTarget> t = RenderTarget::create(BW, BH);
  r().beginTarget(t.get(), Color4B{0, 0, 0, 0}, Size());
  EXPECT_FALSE(r().submitBaked(0, pic, big.v.data(), int(big.v.size()), big.idx.data(), int(big.idx.size()), {255, 255, 255, 255}));
  r().endTarget();
  r().endFrame();
  EXPECT_FALSE(pic.target);
}

TEST_F(RenderTest, DrawsThatChangeNoPixelAreSkipped) {
  struct Case {
    const char* name;
    BlendFunc blend;
    VertexColors colors;
    Color4B color;
    bool drawn;
  };
  const Case cases[] = {
      {"over, alpha 0", BlendFunc::ALPHA_PREMULTIPLIED, VertexColors::STRAIGHT, {255, 255, 255, 0}, false},
      {"straight over, alpha 0", BlendFunc::ALPHA_NON_PREMULTIPLIED, VertexColors::STRAIGHT, {255, 255, 255, 0}, false},
      {"added, alpha 0", BlendFunc::ADDITIVE, VertexColors::STRAIGHT, {255, 255, 255, 0}, false},
      {"over, alpha 1", BlendFunc::ALPHA_PREMULTIPLIED, VertexColors::STRAIGHT, {255, 255, 255, 1}, true},
      {"added, alpha 1", BlendFunc::ADDITIVE, VertexColors::STRAIGHT, {255, 255, 255, 1}, true},
      {"glow, alpha 0", BlendFunc::ALPHA_PREMULTIPLIED, VertexColors::PREMULTIPLIED, {120, 60, 0, 0}, true},
      {"replace, alpha 0", BlendFunc::DISABLE, VertexColors::STRAIGHT, {255, 255, 255, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r().beginFrame({0, 0, 0, 255});
    quad(r(), 0, Rect(0, 0, W, H), c.color, c.blend, nullptr, c.colors);
    r().endFrame();
    EXPECT_EQ(r().drawCallsLastFrame(), c.drawn ? 1 : 0);
  }
  // One vertex visible is enough to draw.
  r().beginFrame({0, 0, 0, 255});
  Vertex v[3] = {{0, 0, {255, 255, 255, 0}, 0, 0}, {W, 0, {255, 255, 255, 0}, 0, 0}, {0, H, {255, 255, 255, 255}, 0, 0}};
  int idx[3] = {0, 1, 2};
  r().submit(0, nullptr, v, 3, idx, 3);
  r().endFrame();
  EXPECT_EQ(r().drawCallsLastFrame(), 1);
  EXPECT_GT(frameAt(1, H - 3).r, 150);
}

}  // namespace

namespace {

TEST_F(RenderTest, WhatAnOpaqueRectangleCoversIsNotDrawn) {
  struct Case {
    const char* name;
    Rect cover;
    int drawCalls;
    Pixel atLeftEdge;
  };
  const Pixel red{100, 0, 0, 255}, blue{0, 0, 200, 255};
  const Case cases[] = {
      {"the whole frame", Rect(0, 0, W, H), 2, blue},
      {"past the frame", Rect(-5, -5, W + 10, H + 10), 2, blue},
      {"all but a column", Rect(1, 0, W - 1, H), 3, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r().beginFrame({0, 0, 0, 255});
    quad(r(), 0, Rect(0, 0, W, H), {200, 0, 0, 128});
    quad(r(), 1, c.cover, {0, 0, 200, 255});
    quad(r(), 2, Rect(20, 20, 10, 10), {0, 200, 0, 100});
    r().endFrame();
    EXPECT_EQ(r().drawCallsLastFrame(), c.drawCalls);
    EXPECT_TRUE(near(frameAt(0, 5), c.atLeftEdge));
    EXPECT_TRUE(near(frameAt(40, 5), blue));
    EXPECT_TRUE(near(frameAt(25, 25), Pixel{0, 78, 122, 255}, 3));
  }
  // A translucent rectangle hides nothing.
  r().beginFrame({0, 0, 0, 255});
  quad(r(), 0, Rect(0, 0, W, H), {200, 0, 0, 255});
  quad(r(), 1, Rect(0, 0, W, H), {0, 0, 200, 254});
  r().endFrame();
  EXPECT_EQ(r().drawCallsLastFrame(), 2);
}

}  // namespace

// Blend pairs and global-z order, read back from the pixels.
#include "render_fixture.h"

namespace eng::test {
namespace {

using F = BlendFactor;

struct BlendCase {
  const char* name;
  BlendFunc blend;
  VertexColors colors;
  Color4B src;
  Pixel want;  // over a (100, 100, 100) background
};

const BlendCase kBlendCases[] = {
    {"premultiplied over", BlendFunc::ALPHA_PREMULTIPLIED, VertexColors::STRAIGHT, {255, 0, 0, 128}, {178, 50, 50, 255}},
    {"non-premultiplied over", BlendFunc::ALPHA_NON_PREMULTIPLIED, VertexColors::STRAIGHT, {255, 0, 0, 128}, {178, 50, 50, 255}},
    {"additive", BlendFunc::ADDITIVE, VertexColors::STRAIGHT, {100, 50, 0, 128}, {150, 125, 100, 255}},
    {"disable copies", BlendFunc::DISABLE, VertexColors::STRAIGHT, {10, 20, 30, 255}, {10, 20, 30, 255}},
    {"multiply", {F::DST_COLOR, F::ZERO}, VertexColors::STRAIGHT, {128, 255, 0, 255}, {50, 100, 0, 255}},
    {"zero one draws nothing", {F::ZERO, F::ONE}, VertexColors::STRAIGHT, {255, 255, 255, 255}, {100, 100, 100, 255}},
    // Premultiplied colours: rgb is what is added, alpha what is covered.
    {"premultiplied colour", BlendFunc::ALPHA_PREMULTIPLIED, VertexColors::PREMULTIPLIED, {64, 0, 0, 128}, {114, 50, 50, 255}},
    {"glow: rgb above alpha", BlendFunc::ALPHA_PREMULTIPLIED, VertexColors::PREMULTIPLIED, {128, 204, 204, 26}, {218, 255, 255, 255}},
    {"one one adds", {F::ONE, F::ONE}, VertexColors::PREMULTIPLIED, {50, 60, 70, 128}, {150, 160, 170, 255}},
    // Pairs SDL lacks go through the CPU composite: the frame is opaque, so
    // ONE_MINUS_DST_ALPHA keeps nothing of the source.
    {"one minus dst alpha", {F::ONE_MINUS_DST_ALPHA, F::ONE}, VertexColors::STRAIGHT, {255, 255, 255, 255}, {100, 100, 100, 255}},
    {"src colour times dst colour", {F::ZERO, F::ONE_MINUS_SRC_COLOR}, VertexColors::STRAIGHT, {255, 0, 128, 255}, {0, 100, 50, 255}},
};

// Both ways of cutting a rectangle into triangles (SDL's software renderer
// treats some as fill-rects), solid and through a white texture.
TEST_F(RenderTest, BlendPairsComposite) {
  uint8_t whitePx[4] = {255, 255, 255, 255};
  Texture* white = r().createTexture(1, 1, whitePx);
  const int layouts[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}};
  for (const BlendCase& c : kBlendCases)
    for (const auto& idx : layouts)
      for (Texture* t : {static_cast<Texture*>(nullptr), white}) {
        SCOPED_TRACE(::testing::Message() << c.name << (t ? ", textured" : "") << ", layout " << idx[2]);
        r().beginFrame({100, 100, 100, 255});
        Vertex v[4] = {{8, 8, c.src, 0, 1}, {24, 8, c.src, 1, 1}, {24, 24, c.src, 1, 0}, {8, 24, c.src, 0, 0}};
        r().submit(0, t, v, 4, idx, 6, c.blend, c.colors);
        r().endFrame();
        EXPECT_TRUE(near(frameAt(16, 16), c.want, 3));
        EXPECT_TRUE(near(frameAt(30, 30), {100, 100, 100, 255}));
      }
}

// A texture drawn with two blend modes in one frame keeps each mode.
TEST_F(RenderTest, OneTextureTwoBlendModes) {
  uint8_t white[4 * 4 * 4];
  std::fill(std::begin(white), std::end(white), 255);
  Texture* t = r().createTexture(4, 4, white);
  r().beginFrame({100, 100, 100, 255});
  quad(r(), 0, Rect(0, 0, 8, 8), {0, 0, 255, 128}, BlendFunc::ALPHA_PREMULTIPLIED, t);
  quad(r(), 0, Rect(16, 0, 8, 8), {0, 0, 100, 255}, BlendFunc::ADDITIVE, t);
  r().endFrame();
  EXPECT_TRUE(near(frameAt(4, 4), {50, 50, 178, 255}));
  EXPECT_TRUE(near(frameAt(20, 4), {100, 100, 200, 255}));
}

TEST_F(RenderTest, GlobalZSortsStablyAtFlush) {
  r().beginFrame({0, 0, 0, 255});
  // Submitted front first; the higher global z must still end on top.
  quad(r(), 5, Rect(0, 0, 20, 20), {255, 0, 0, 255});
  quad(r(), -1, Rect(10, 10, 20, 20), {0, 255, 0, 255});
  // Equal z: submission (scene) order holds.
  quad(r(), 2, Rect(40, 0, 20, 20), {0, 0, 255, 255});
  quad(r(), 2, Rect(50, 10, 10, 10), {255, 255, 0, 255});
  quad(r(), 2, Rect(52, 12, 4, 4), {0, 255, 255, 255});
  r().endFrame();
  EXPECT_TRUE(near(frameAt(15, 15), {255, 0, 0, 255}));
  EXPECT_TRUE(near(frameAt(25, 25), {0, 255, 0, 255}));
  EXPECT_TRUE(near(frameAt(45, 5), {0, 0, 255, 255}));
  EXPECT_TRUE(near(frameAt(58, 18), {255, 255, 0, 255}));
  EXPECT_TRUE(near(frameAt(53, 13), {0, 255, 255, 255}));
}

TEST_F(RenderTest, BadIndicesAreDroppedWithOneLogLine) {
  Vertex v[3] = {{0, 0, {255, 255, 255, 255}, 0, 0}, {10, 0, {}, 0, 0}, {0, 10, {}, 0, 0}};
  int idx[3] = {0, 1, 7};
  r().beginFrame({0, 0, 0, 255});
  r().submit(0, nullptr, v, 3, idx, 3);
  r().submit(0, nullptr, v, 3, idx, 3);
  r().endFrame();
  EXPECT_TRUE(near(frameAt(1, 1), {0, 0, 0, 255}));
  EXPECT_EQ(logs.size(), 1u);
}

// The help guide: soft holes ({ONE, ZERO}) in a target cleared transparent,
// then a dark layer with {ONE_MINUS_DST_ALPHA, ZERO} that stays out of them.
TEST_F(RenderTest, HolesPunchedOutOfADarkLayer) {
  constexpr int S = 16;
  std::vector<uint8_t> hole(S * S * 4);  // white, alpha 255 at the centre falling to 0 at the rim
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float d = std::hypot(x + 0.5f - S / 2.f, y + 0.5f - S / 2.f) / (S / 2.f);
      uint8_t* p = &hole[(y * S + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(255 * std::clamp(1.f - d, 0.f, 1.f));
    }
  Texture* holeTex = r().createTexture(S, S, hole.data());
  RenderTarget* rt = RenderTarget::create(W, H);

  r().beginTarget(rt, Color4B{0, 0, 0, 0}, Size());
  quad(r(), 0, Rect(8, 8, 32, 32), {255, 255, 255, 255}, BlendFunc::DISABLE, holeTex);
  quad(r(), 0, Rect(0, 0, W, H), {0, 0, 0, 220}, {F::ONE_MINUS_DST_ALPHA, F::ZERO});
  r().endTarget();

  EXPECT_LE(targetAt(rt, 24, 24).a, 20);                        // hole centre: open
  EXPECT_TRUE(near(targetAt(rt, 50, 40), {0, 0, 0, 220}));      // away from the hole: dark
  int mid = targetAt(rt, 24 + 8, 24).a;                         // half way out: partly dark
  EXPECT_GT(mid, 60);
  EXPECT_LT(mid, 170);

  // Over the scene: the hole shows what is under it.
  r().beginFrame({255, 255, 255, 255});
  Texture* t = rt->texture();
  float x0 = 0, y0 = 0, x1 = W, y1 = H;  // target rows are stored bottom first
  Color4B c{255, 255, 255, 255};
  Vertex v[4] = {{x0, y0, c, 0, 0}, {x1, y0, c, 1, 0}, {x1, y1, c, 1, 1}, {x0, y1, c, 0, 1}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  r().submit(0, t, v, 4, idx, 6);
  r().endFrame();
  EXPECT_GE(frameAt(24, 24).r, 225);
  EXPECT_TRUE(near(frameAt(50, 40), {35, 35, 35, 255}));
}

}  // namespace
}  // namespace eng::test

// The off-screen frame leaves out what later opaque pictures paint over (the
// rows of a draw at its ends that lie under them, the columns of a wide
// picture's rows) and a picture's transparent border; what shows stays as
// SDL draws it.
#include "render_fixture.h"

namespace eng::test {
namespace {

class HiddenDrawTest : public FrameCompareTest {
 protected:
  // A w x h picture, top row first: rows from `opaqueFrom` down opaque, the
  // ones above a soft ramp; the last `clearCols` columns and the first
  // `border` rows and columns transparent.
  Texture* layer(int w, int h, int opaqueFrom, int clearCols = 0, int border = 0) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &px[size_t(y * w + x) * 4];
        int a = y >= opaqueFrom ? 255 : 20 + 200 * y / std::max(1, opaqueFrom);
        if (x >= w - clearCols || x < border || y < border) a = 0;
        p[0] = uint8_t(40 + x), p[1] = uint8_t(200 - y), p[2] = uint8_t(x * y % 256), p[3] = uint8_t(a);
      }
    return r().createTexture(w, h, px.data());
  }
};

TEST_F(HiddenDrawTest, WhatShowsIsDrawnAsSdlDrawsIt) {
  RefPtr<Texture> hill = layer(FW, 60, 30);         // opaque below its row 30
  RefPtr<Texture> edged = layer(FW, 40, 0, 1);      // opaque but for its last column
  RefPtr<Texture> dot = layer(24, 24, 8);
  RefPtr<Texture> framed = layer(40, 30, 10, 0, 6);  // a transparent border
  RefPtr<Texture> block = layer(8, 8, 0);
  // Upright from a render target (drawn mirrored): opaque in the lower half of what shows.
  RefPtr<RenderTarget> rt = RenderTarget::create(100, 40);
  r().beginTarget(rt.get(), {0, 0, 0, 0}, Size(100, 40));
  quad(r(), 0, Rect(0, 0, 100, 20), {30, 160, 90, 255});
  quad(r(), 0, Rect(0, 20, 100, 20), {160, 30, 90, 120});
  r().endTarget();
  const Color4B white{255, 255, 255, 255};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  auto scene = [&] {
    quad(r(), 0, Rect(0, 0, FW, FH), {40, 80, 120, 255});
    // Under the hill: across its soft top and its body, wholly under its body, a solid fan.
    quad(r(), 1, Rect(10, 10, 30, 40), white, BlendFunc::ALPHA_PREMULTIPLIED, dot.get());
    quad(r(), 1, Rect(60, 2, 24, 20), white, BlendFunc::ADDITIVE, dot.get());
    Vertex fan[4] = {{90, 5, {250, 200, 30, 200}, 0, 0}, {130, 8, {250, 200, 30, 90}, 0, 0},
                     {125, 45, {250, 200, 30, 90}, 0, 0}, {95, 40, {250, 200, 30, 200}, 0, 0}};
    r().submit(1, nullptr, fan, 4, idx, 6);
    // Under the edged strip's last column, and under a faded or narrower cover.
    quad(r(), 1, Rect(150, 70, 10, 30), {255, 40, 40, 255});
    quad(r(), 1, Rect(20, 95, 100, 20), white, BlendFunc::ALPHA_PREMULTIPLIED, dot.get());
    quad(r(), 1, Rect(120, 100, 30, 12), {40, 255, 40, 255});
    // A wide picture with an opaque block over the middle of some of its rows.
    quad(r(), 1, Rect(0, 28, FW, 50), {255, 230, 200, 255}, BlendFunc::ALPHA_PREMULTIPLIED, dot.get());
    quad(r(), 1, Rect(0, 35, FW, 30), white, BlendFunc::ADDITIVE, framed.get());
    quad(r(), 2, Rect(40, 40, 80, 30), white, BlendFunc::ALPHA_PREMULTIPLIED, block.get());
    quad(r(), 2, Rect(0, 0, FW, 60), white, BlendFunc::ALPHA_PREMULTIPLIED, hill.get());
    quad(r(), 2, Rect(0, 60, FW, 40), white, BlendFunc::ALPHA_PREMULTIPLIED, edged.get());
    quad(r(), 2, Rect(0, 100, FW, 20), {255, 255, 255, 200}, BlendFunc::ALPHA_PREMULTIPLIED, hill.get());
    Vertex up[4] = {{0, 90, white, 0, 0}, {100, 90, white, 1, 0}, {100, 120, white, 1, 1}, {0, 120, white, 0, 1}};
    r().submit(2, rt->texture(), up, 4, idx, 6);
    // Pictures with a transparent border, blended, added and scaled, over what was drawn.
    quad(r(), 3, Rect(100, 20, 40, 30), white, BlendFunc::ALPHA_PREMULTIPLIED, framed.get());
    quad(r(), 3, Rect(5, 50, 70, 45), {255, 200, 160, 230}, BlendFunc::ALPHA_PREMULTIPLIED, framed.get());
    quad(r(), 3, Rect(80, 60, 33, 25), white, BlendFunc::ADDITIVE, framed.get());
  };
  const auto sdl = frame(scene, false), ours = frame(scene, true);
  // SDL blends a solid triangle through a scratch surface with a rounding of its own.
  EXPECT_LE(maxDiff(sdl, ours), 4);
  // A sprite wholly under the hill's body is not drawn at all.
  const int calls = r().drawCallsLastFrame();
  frame(
      [&] {
        scene();
        quad(r(), 1, Rect(30, 2, 40, 25), white, BlendFunc::ALPHA_PREMULTIPLIED, dot.get());
      },
      true);
  EXPECT_EQ(r().drawCallsLastFrame(), calls);
}

// Opaque pictures side by side over a wide one (pillars over the sky): each
// row of the wide picture leaves out every one of their columns, and draws
// the gaps between them.
TEST_F(HiddenDrawTest, PicturesSideBySideHideTheirColumns) {
  r().shutdown();
  ASSERT_TRUE(r().initOffscreen(400, 100));
  r().setDesignResolution(Size(400, 100), ResolutionPolicy::EXACT_FIT);
  RefPtr<Texture> sky = layer(24, 24, 8), pillar = layer(16, 16, 0, 0, 0), soft = layer(16, 16, 4);
  const Color4B white{255, 255, 255, 255};
  auto scene = [&] {
    quad(r(), 0, Rect(0, 0, 400, 100), {40, 80, 120, 255});
    quad(r(), 1, Rect(0, 0, 400, 90), {255, 230, 200, 255}, BlendFunc::ALPHA_PREMULTIPLIED, sky.get());
    quad(r(), 1, Rect(0, 10, 400, 60), white, BlendFunc::ADDITIVE, sky.get());
    // Five apart (one more than a row keeps), two touching, one soft-topped.
    const float xs[] = {10, 85, 155, 230, 300};
    for (float x : xs) quad(r(), 2, Rect(x, 5, 66, 70 + x / 20), white, BlendFunc::ALPHA_PREMULTIPLIED, pillar.get());
    quad(r(), 2, Rect(151, 20, 66, 50), white, BlendFunc::ALPHA_PREMULTIPLIED, pillar.get());
    quad(r(), 3, Rect(40, 30, 300, 40), white, BlendFunc::ALPHA_PREMULTIPLIED, soft.get());
  };
  const auto sdl = frame(scene, false), ours = frame(scene, true);
  EXPECT_LE(maxDiff(sdl, ours), 2);
}

}  // namespace
}  // namespace eng::test

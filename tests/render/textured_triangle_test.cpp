// Rotated and skewed textured triangles in the off-screen frame (blades in
// flight, spinning particles): the triangle filler gives SDL's pixels.
#include <cmath>

#include "render_fixture.h"

namespace eng::test {
namespace {

class TexturedTriangleTest : public FrameCompareTest {
 protected:
  // A w x h picture with soft alpha and colour ramps, transparent at the left.
  Texture* blade(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &px[size_t(y * w + x) * 4];
        p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(255 - y * 255 / h), p[2] = uint8_t((x * 7 + y * 13) % 256);
        p[3] = uint8_t(x < 3 ? 0 : std::min(255, 30 + x * 9));
      }
    return r().createTexture(w, h, px.data());
  }
  // A w x h quad turned by `degrees` about (cx, cy), UVs [u0, u1] x [0, 1].
  void turned(float z, Texture* t, float cx, float cy, float w, float h, float degrees, Color4B c, BlendFunc b,
              float u0 = 0, float u1 = 1) {
    const float a = degrees * 3.14159265f / 180.f, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float x, float y) { return Vec2(cx + x * cs - y * sn, cy + x * sn + y * cs); };
    const Vec2 p[4] = {at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)};
    Vertex v[4] = {{p[0].x, p[0].y, c, u0, 1}, {p[1].x, p[1].y, c, u1, 1}, {p[2].x, p[2].y, c, u1, 0},
                   {p[3].x, p[3].y, c, u0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r().submit(z, t, v, 4, idx, 6, b);
  }
};

TEST_F(TexturedTriangleTest, RotatedSpritesAreSdlsPixels) {
  RefPtr<Texture> t = blade(128, 24), dot = blade(16, 16);
  const Color4B white{255, 255, 255, 255};
  const BlendFunc mul{BlendFactor::DST_COLOR, BlendFactor::ZERO};
  auto scene = [&] {
    quad(r(), 0, Rect(0, 0, FW, FH), {40, 80, 120, 255});
    // Angles of every quarter and either winding; enlarged, shrunk, tinted, faded,
    // added, multiplied and copied; past the frame's edges; part of a picture.
    const struct {
      float cx, cy, w, h, deg;
      Color4B c;
      BlendFunc b;
    } cases[] = {
        {80, 60, 128, 24, 33, white, BlendFunc::ALPHA_PREMULTIPLIED},
        {40, 30, 90, 18, 101.5f, {255, 200, 120, 180}, BlendFunc::ALPHA_PREMULTIPLIED},
        {120, 90, 150, 30, -47, white, BlendFunc::ADDITIVE},
        {20, 100, 60, 40, 200, {90, 255, 255, 255}, mul},
        {150, 20, 70, 14, 290, white, BlendFunc::DISABLE},
        {100, 30, 12.5f, 9.3f, 17, {255, 128, 64, 90}, BlendFunc::ADDITIVE},
    };
    float z = 1;
    for (const auto& k : cases) turned(z++, t.get(), k.cx, k.cy, k.w, k.h, k.deg, k.c, k.b);
    turned(z++, t.get(), 60, 80, 50, 20, 61, white, BlendFunc::ALPHA_PREMULTIPLIED, 0.25f, 0.75f);
    turned(z++, dot.get(), 130, 55, 24, 24, 45, white, BlendFunc::ADDITIVE, 1, 0);  // mirrored
    // A skewed strip of four triangles.
    Vertex s[6] = {{10, 10, white, 0, 1}, {40, 14, white, 0.5f, 1}, {75, 5, white, 1, 1},
                   {18, 40, white, 0, 0}, {46, 47, white, 0.5f, 0}, {70, 36, white, 1, 0}};
    const int si[12] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    r().submit(z++, t.get(), s, 6, si, 12);
  };
  const auto sdl = frame(scene, false), ours = frame(scene, true);
  EXPECT_EQ(maxDiff(sdl, ours), 0);
}

}  // namespace
}  // namespace eng::test

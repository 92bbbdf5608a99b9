// The span blitter against a plain per-pixel model of SDL's software blits
// (nearest sampling in 16.16 steps, their integer arithmetic), and the renderer's frames with it against
// the same frames drawn by SDL alone, including after a picture it reads
// from has changed.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/SpanBlit.h"
#include "engine/render/SpanPixels.h"
#include "render_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// ---------------------------------------------------------------- the blitter

uint32_t argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
int ch(uint32_t p, int shift) { return int(p >> shift) & 0xFF; }

// What SDL's software blitters compute for one pixel: the colour multiplied
// into the texel, then blended, each step divided by 255 and truncated; its
// one-to-one untinted blend shifts by 8 instead (`fast`).
uint32_t modelPixel(uint32_t s, uint32_t d, Color4B m, SpanMode mode, bool fast) {
  const int sa = ch(s, 24) * m.a / 255, sc[3] = {ch(s, 16) * m.r / 255, ch(s, 8) * m.g / 255, ch(s, 0) * m.b / 255};
  const int dc[3] = {ch(d, 16), ch(d, 8), ch(d, 0)}, da = ch(d, 24);
  int out[3], oa = da;
  if ((mode == SpanMode::BLEND || mode == SpanMode::ADD) && sa == 0) return d;
  if (mode == SpanMode::BLEND && fast && sa == 255) return s;
  for (int c = 0; c < 3; ++c) {
    switch (mode) {
      case SpanMode::COPY: out[c] = sc[c], oa = sa; break;
      case SpanMode::BLEND:
        if (fast) {
          out[c] = dc[c] + (sc[c] - dc[c]) * sa / 256 - ((sc[c] - dc[c]) * sa % 256 < 0 ? 1 : 0);
          oa = sa + da * (255 - sa) / 256;
        } else {
          out[c] = sc[c] * sa / 255 + dc[c] * (255 - sa) / 255, oa = sa + da * (255 - sa) / 255;
        }
        break;
      case SpanMode::ADD: out[c] = std::min(255, dc[c] + sc[c] * sa / 255); break;
      case SpanMode::MOD: out[c] = sc[c] * dc[c] / 255; break;
    }
  }
  return argb(oa, out[0], out[1], out[2]);
}

void modelBlit(const PixelView& dst, const IntRect& clip, const PixelView& src, const SpanQuad& q, SpanMode mode) {
  const int64_t incx = (int64_t(q.src.w) << 16) / q.dst.w, incy = (int64_t(q.src.h) << 16) / q.dst.h;
  // A mirrored picture is scaled first, then mirrored, then blended one to one.
  const bool fast = (q.dst.w == q.src.w && q.dst.h == q.src.h) || q.flipX || q.flipY;
  const bool plain = fast && q.modulate == Color4B(255, 255, 255, 255);
  for (int j = 0; j < q.dst.h; ++j) {
    const int y = q.dst.y + j;
    if (y < clip.y || y >= clip.y + clip.h) continue;
    const int sy = int((incy / 2 + (q.flipY ? q.dst.h - 1 - j : j) * incy) >> 16);
    for (int i = 0; i < q.dst.w; ++i) {
      const int x = q.dst.x + i;
      if (x < clip.x || x >= clip.x + clip.w) continue;
      const int sx = int((incx / 2 + (q.flipX ? q.dst.w - 1 - i : i) * incx) >> 16);
      const uint32_t s = src.row(q.src.y + sy)[q.src.x + sx];
      dst.row(y)[x] = modelPixel(s, dst.row(y)[x], q.modulate, mode, plain);
    }
  }
}

struct BlitCase {
  const char* name;
  SpanMode mode;
  IntRect dst, src;
  bool flipX, flipY;
  Color4B modulate;
};

// Both forms of a row: eight pixels a step where the machine has AVX2, and
// four (or one) everywhere.
class SpanBlitForms : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { span::setWideRows(GetParam()); }
  void TearDown() override { span::setWideRows(true); }
};
INSTANTIATE_TEST_SUITE_P(Rows, SpanBlitForms, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? std::string("wide") : std::string("narrow"); });

TEST_P(SpanBlitForms, MatchesThePerPixelModelOfEveryModeScaleAndClip) {
  // A 23x17 texture with every alpha from clear to opaque and varied colours.
  constexpr int SW = 23, SH = 17, DW = 61, DH = 43;
  std::vector<uint32_t> tex(SW * SH), base(DW * DH);
  for (int y = 0; y < SH; ++y)
    for (int x = 0; x < SW; ++x) {
      const int a = (x * 37 + y * 11) % 7 == 0 ? 0 : (x * 255 / (SW - 1) + y * 60) % 256;
      tex[size_t(y * SW + x)] = argb(a, (x * 11) % 256, (y * 15) % 256, (x * y * 7) % 256);
    }
  for (int k = 0; k < DW * DH; ++k) base[size_t(k)] = argb(k % 3 ? 255 : 90, (k * 5) % 256, (k * 3) % 256, (k * 13) % 256);
  const PixelView src{tex.data(), SW, SW, SH};
  const IntRect clip{2, 3, DW - 5, DH - 4};
  const BlitCase cases[] = {
      {"copy, one to one", SpanMode::COPY, {5, 4, SW, SH}, {0, 0, SW, SH}, false, false, {255, 255, 255, 255}},
      {"copy, tinted and enlarged", SpanMode::COPY, {0, 0, 50, 40}, {0, 0, SW, SH}, false, false, {255, 176, 160, 255}},
      {"blend, one to one", SpanMode::BLEND, {7, 9, SW, SH}, {0, 0, SW, SH}, false, false, {255, 255, 255, 255}},
      {"blend, faded, part of the texture", SpanMode::BLEND, {3, 2, 13, 9}, {4, 3, 13, 9}, false, false, {255, 255, 255, 150}},
      {"blend, tinted, enlarged past the clip", SpanMode::BLEND, {-9, -6, 80, 57}, {0, 0, SW, SH}, false, false, {128, 38, 17, 90}},
      {"blend, nearly transparent soft dot", SpanMode::BLEND, {1, 1, 58, 40}, {0, 0, SW, SH}, false, false, {200, 220, 255, 2}},
      {"blend, shrunk and mirrored", SpanMode::BLEND, {10, 6, 11, 7}, {0, 0, SW, SH}, true, true, {255, 255, 255, 255}},
      {"add, enlarged", SpanMode::ADD, {4, 4, 47, 31}, {0, 0, SW, SH}, false, false, {104, 206, 255, 200}},
      {"add, mirrored across", SpanMode::ADD, {0, 5, SW, SH}, {0, 0, SW, SH}, true, false, {255, 255, 255, 255}},
      {"multiply", SpanMode::MOD, {6, 2, 30, 35}, {2, 1, 19, 15}, false, true, {255, 128, 64, 255}},
  };
  for (const BlitCase& c : cases) {
    std::vector<uint32_t> got = base, want = base;
    const SpanQuad q{c.dst, c.src, c.flipX, c.flipY, c.modulate};
    spanBlit({got.data(), DW, DW, DH}, clip, src, q, c.mode);
    modelBlit({want.data(), DW, DW, DH}, clip, src, q, c.mode);
    int worst = 0, changed = 0;
    for (size_t k = 0; k < got.size(); ++k) {
      for (int s = 0; s < 32; s += 8) worst = std::max(worst, std::abs(ch(got[k], s) - ch(want[k], s)));
      changed += got[k] != base[k];
    }
    EXPECT_LE(worst, 1) << c.name;
    EXPECT_GT(changed, 0) << c.name;
    for (int y = 0; y < DH; ++y)  // nothing outside the clip
      for (int x = 0; x < DW; ++x)
        if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h) {
          ASSERT_EQ(got[size_t(y * DW + x)], base[size_t(y * DW + x)]) << c.name << " at " << x << "," << y;
        }
  }
}

// A picture with an opaque body under a soft top (a hill): each row's opaque
// run is copied, the rest blended, as the model blends all of it.
TEST_P(SpanBlitForms, CopiesEachRowsOpaqueRunAndBlendsTheRest) {
  constexpr int SW = 90, SH = 30, DW = 100, DH = 40;
  std::vector<uint32_t> tex(SW * SH), base(DW * DH);
  for (int y = 0; y < SH; ++y)
    for (int x = 0; x < SW; ++x) {
      const bool body = y >= 10 && x >= 3 + y % 5 && x < SW - 2 - y % 7;
      const int a = body ? 255 : (x * 7 + y * 13) % 256;
      tex[size_t(y * SW + x)] = argb(a, (x * 3) % 256, (y * 8) % 256, (x + y) % 256);
    }
  for (int k = 0; k < DW * DH; ++k) base[size_t(k)] = argb(255, (k * 5) % 256, (k * 3) % 256, (k * 13) % 256);
  std::vector<int32_t> runs;
  PixelView src{tex.data(), SW, SW, SH};
  findOpaqueRuns(src, runs);
  EXPECT_EQ(runs[2 * 12], 3 + 12 % 5);
  EXPECT_EQ(runs[2 * 12 + 1], SW - 2 - 12 % 7);
  for (int y = 0; y < SH; ++y) {  // every row: the longest run, the first of equal ones
    int best = 0, from = 0;
    for (int x = 0, start = 0; x <= SW; ++x)
      if (x == SW || (tex[size_t(y * SW + x)] >> 24) != 255) {
        if (x - start > best) best = x - start, from = start;
        start = x + 1;
      }
    EXPECT_EQ(runs[2 * size_t(y)], from) << y;
    EXPECT_EQ(runs[2 * size_t(y) + 1], from + best) << y;
  }
  src.opaque = runs.data();
  const IntRect clip{0, 0, DW, DH};
  for (const SpanQuad& q : {SpanQuad{{4, 5, SW, SH}, {0, 0, SW, SH}}, SpanQuad{{-20, 3, 70, 20}, {10, 6, 70, 20}},
                            SpanQuad{{30, 12, SW, SH}, {0, 0, SW, SH}}}) {
    std::vector<uint32_t> got = base, want = base;
    spanBlit({got.data(), DW, DW, DH}, clip, src, q, SpanMode::BLEND);
    modelBlit({want.data(), DW, DW, DH}, clip, src, q, SpanMode::BLEND);
    int worst = 0;
    for (size_t k = 0; k < got.size(); ++k)
      for (int s = 0; s < 32; s += 8) worst = std::max(worst, std::abs(ch(got[k], s) - ch(want[k], s)));
    EXPECT_LE(worst, 1) << q.dst.x << "," << q.dst.y;
  }
}

// ---------------------------------------------------------------- the renderer

class SpanFrameTest : public FrameCompareTest {
 protected:
  // A 20x12 RGBA picture with soft alpha and a colour ramp.
  Texture* picture() {
    std::vector<uint8_t> px(20 * 12 * 4);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) {
        uint8_t* p = &px[size_t(y * 20 + x) * 4];
        p[0] = uint8_t(x * 12), p[1] = uint8_t(255 - y * 20), p[2] = uint8_t(x * y), p[3] = uint8_t(x < 2 ? 0 : 40 + x * 10);
      }
    return r().createTexture(20, 12, px.data());
  }
};

// Every draw the blitter takes over, on an opaque backdrop: as SDL draws it,
// to within a few levels.
TEST_F(SpanFrameTest, FramesMatchSdlsOwnDrawing) {
  RefPtr<Texture> t = picture();
  RefPtr<RenderTarget> rt = RenderTarget::create(40, 30);
  r().beginTarget(rt.get(), {0, 0, 0, 0}, Size(40, 30));
  quad(r(), 0, Rect(4, 4, 30, 20), {200, 90, 30, 255});
  quad(r(), 0, Rect(10, 8, 25, 20), {20, 90, 230, 140});
  r().endTarget();
  auto scene = [&] {
    quad(r(), 0, Rect(0, 0, FW, FH), {40, 80, 120, 255});
    quad(r(), 1, Rect(3, 5, 20, 12), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED, t.get());
    quad(r(), 1, Rect(30, 10, 67, 41), {255, 176, 160, 180}, BlendFunc::ALPHA_PREMULTIPLIED, t.get());
    quad(r(), 1, Rect(-15, 60, 90, 70), {128, 38, 17, 60}, BlendFunc::ALPHA_PREMULTIPLIED, t.get());
    quad(r(), 2, Rect(100, 20, 50, 33), {104, 206, 255, 200}, BlendFunc::ADDITIVE, t.get());
    quad(r(), 2, Rect(60, 70, 40, 24), {255, 255, 255, 255}, BlendFunc{BlendFactor::DST_COLOR, BlendFactor::ZERO},
         t.get());
    quad(r(), 3, Rect(120, 80, 60, 60), {255, 255, 255, 255}, BlendFunc::DISABLE, t.get());
    quad(r(), 3, Rect(5, 85, 40, 30), {255, 255, 255, 200}, BlendFunc::ALPHA_PREMULTIPLIED, rt->texture());
    // Mirrored: u runs from 1 to 0.
    Color4B c{255, 255, 255, 255};
    Vertex v[4] = {{70, 40, c, 1, 1}, {110, 40, c, 0, 1}, {110, 64, c, 0, 0}, {70, 64, c, 1, 0}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    r().submit(4, t.get(), v, 4, idx, 6);
    // A render target shown upright (v runs from 1 to 0) and shrunk by a
    // ratio that is not whole: SDL scales, then mirrors.
    Vertex w[4] = {{112, 2, c, 0, 0}, {142, 2, c, 1, 0}, {142, 24.5f, c, 1, 1}, {112, 24.5f, c, 0, 1}};
    r().submit(5, rt->texture(), w, 4, idx, 6);
    Vertex m[4] = {{130, 40, c, 1, 0}, {145, 40, c, 0, 0}, {145, 49, c, 0, 1}, {130, 49, c, 1, 1}};
    r().submit(5, t.get(), m, 4, idx, 6);
  };
  const auto sdl = frame(scene, false), ours = frame(scene, true);
  EXPECT_LE(maxDiff(sdl, ours), 2);
  EXPECT_GE(r().drawCallsLastFrame(), 9);
}

// A picture drawn from a render target follows the target's changes (the
// blitter keeps a copy of its pixels).
TEST_F(SpanFrameTest, ARedrawnTargetIsDrawnAsItIsNow) {
  RefPtr<RenderTarget> rt = RenderTarget::create(32, 32);
  auto fill = [&](Color4B c) {
    r().beginTarget(rt.get(), {0, 0, 0, 0}, Size(32, 32));
    quad(r(), 0, Rect(0, 0, 32, 32), c);
    r().endTarget();
  };
  auto scene = [&] { quad(r(), 0, Rect(10, 10, 64, 64), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED, rt->texture()); };
  fill({220, 30, 30, 255});
  frame(scene, true);
  EXPECT_TRUE(near(frameAt(40, 40), {220, 30, 30, 255}));
  fill({30, 30, 220, 255});
  frame(scene, true);
  EXPECT_TRUE(near(frameAt(40, 40), {30, 30, 220, 255}));
  // Drawn into without a clear: the old picture under the new rectangle.
  r().beginTarget(rt.get(), std::nullopt, Rect(0, 0, 32, 32));
  quad(r(), 0, Rect(0, 0, 16, 32), {30, 220, 30, 255});
  r().endTarget();
  frame(scene, true);
  EXPECT_TRUE(near(frameAt(20, 40), {30, 220, 30, 255}));
  EXPECT_TRUE(near(frameAt(60, 40), {30, 30, 220, 255}));
}

}  // namespace

namespace {

// A picture copied over the whole frame (the sky) hides the clear and every
// draw under it: they are left out, and what is drawn over it still shows.
TEST_F(SpanFrameTest, DrawsUnderAFullFrameCopiedPictureAreLeftOut) {
  std::vector<uint8_t> blue(8 * 8 * 4);
  for (size_t k = 0; k < blue.size(); k += 4) blue[k] = 20, blue[k + 1] = 40, blue[k + 2] = 200, blue[k + 3] = 255;
  RefPtr<Texture> sky = r().createTexture(8, 8, blue.data());
  auto scene = [&] {
    quad(r(), 0, Rect(10, 10, 30, 30), {220, 30, 30, 200});
    quad(r(), 1, Rect(0, 0, FW, FH), {255, 255, 255, 255}, BlendFunc::DISABLE, sky.get());
    quad(r(), 2, Rect(50, 50, 20, 20), {30, 220, 30, 255});
  };
  frame(scene, true);
  EXPECT_EQ(r().drawCallsLastFrame(), 2);
  EXPECT_TRUE(near(frameAt(20, 20), {20, 40, 200, 255}));
  EXPECT_TRUE(near(frameAt(60, 60), {30, 220, 30, 255}));
  // With letter-box bars the picture covers the design area only: the bars are cleared black.
  r().setDesignResolution(Size(FW, FH / 2), ResolutionPolicy::SHOW_ALL);
  auto wide = [&] { quad(r(), 0, Rect(0, 0, FW, FH / 2), {255, 255, 255, 255}, BlendFunc::DISABLE, sky.get()); };
  frame(wide, true);
  int w = 0, h = 0;
  auto px = r().readPixels(&w, &h);
  EXPECT_TRUE(near(at(px, w, FW / 2, 2), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(px, w, FW / 2, FH / 2), {20, 40, 200, 255}));
}

}  // namespace

namespace {

// A glow's fan of 23 triangles around (cx, cy), flattened to 0.7 of its height.
void fan(float z, float cx, float cy, float radius, Color4B centre, Color4B rim, BlendFunc blend, bool ccw) {
  std::vector<Vertex> v{{cx, cy, centre, 0, 0}};
  std::vector<int> idx;
  constexpr int kSides = 23;
  for (int k = 0; k < kSides; ++k) {
    const float a = float(k) * 6.2831853f / kSides * (ccw ? 1.f : -1.f);
    v.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a) * 0.7f, rim, 0, 0});
  }
  for (int k = 0; k < kSides; ++k) idx.insert(idx.end(), {0, 1 + k, 1 + (k + 1) % kSides});
  Renderer::instance().submit(z, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()), blend);
}

// Solid triangles (a glow's fan with its rim faded out, both windings,
// corners off the frame and between pixels, added, blended and written,
// rectangles made of two triangles) cover the pixels SDL covers, in its
// colours, to the level.
TEST_F(SpanFrameTest, SolidTrianglesMatchSdlsOwnDrawing) {
  auto scene = [&] {
    quad(r(), 0, Rect(0, 0, FW, FH), {40, 80, 120, 255});
    fan(1, 50.3f, 60.7f, 41.f, {158, 240, 255, 87}, {158, 240, 255, 0}, BlendFunc::ALPHA_PREMULTIPLIED, true);
    fan(2, 140.f, 20.f, 45.f, {255, 224, 128, 30}, {255, 224, 128, 30}, BlendFunc::ALPHA_PREMULTIPLIED, false);
    fan(3, 90.f, 90.f, 30.5f, {200, 60, 20, 200}, {20, 60, 200, 40}, BlendFunc::ADDITIVE, true);
    fan(3, 20.f, 100.f, 25.f, {255, 90, 16, 255}, {255, 90, 16, 255}, BlendFunc::ALPHA_PREMULTIPLIED, true);  // opaque: written
    fan(3, 130.f, 95.f, 22.f, {30, 200, 60, 255}, {90, 40, 200, 255}, BlendFunc::DISABLE, false);
    fan(5, 75.3f, 30.6f, 6.4f, {240, 200, 40, 160}, {40, 200, 240, 90}, BlendFunc::ALPHA_PREMULTIPLIED, true);  // tiny
    fan(5, 150.f, 110.f, 180.f, {90, 20, 200, 60}, {90, 20, 200, 60}, BlendFunc::ALPHA_PREMULTIPLIED, true);  // huge
    quad(r(), 4, Rect(-3.5f, 20.25f, 60.6f, 10.5f), {110, 104, 96, 150});
    quad(r(), 4, Rect(100.5f, 50.5f, 30.f, 30.f), {250, 20, 20, 90}, BlendFunc::ADDITIVE);
  };
  const auto sdl = frame(scene, false), ours = frame(scene, true);
  EXPECT_EQ(maxDiff(sdl, ours), 0);
}

}  // namespace

namespace {

// A large picture at a steady fade is drawn from a faded copy from its
// second frame on; the copy follows the picture when it is drawn again.
TEST_F(SpanFrameTest, ASteadilyFadedPictureLooksTheSameFromItsCopy) {
  RefPtr<RenderTarget> rt = RenderTarget::create(40, 30);
  auto paint = [&](Color4B a, Color4B b) {
    r().beginTarget(rt.get(), {0, 0, 0, 0}, Size(40, 30));
    quad(r(), 0, Rect(0, 0, 40, 30), a);
    quad(r(), 0, Rect(8, 6, 20, 14), b);
    r().endTarget();
  };
  auto scene = [&] {
    quad(r(), 0, Rect(0, 0, FW, FH), {40, 80, 120, 255});
    quad(r(), 1, Rect(-70, -90, 300, 300), {255, 255, 255, 150}, BlendFunc::ALPHA_PREMULTIPLIED, rt->texture());
  };
  paint({200, 90, 30, 255}, {20, 200, 90, 120});
  const auto sdl = frame(scene, false);
  for (int k = 0; k < 3; ++k) EXPECT_LE(maxDiff(sdl, frame(scene, true)), 2) << "frame " << k;
  paint({30, 30, 220, 255}, {250, 250, 250, 200});
  const auto sdl2 = frame(scene, false);
  EXPECT_GT(maxDiff(sdl, sdl2), 50);
  EXPECT_LE(maxDiff(sdl2, frame(scene, true)), 2);
}

}  // namespace

namespace {

// A render target of solid triangles only is filled by the triangle filler:
// its pixels are SDL's, whether cleared transparent or opaque, drawn over what
// it held, or covered by a gradient first (the background strip's ground).
TEST_F(SpanFrameTest, SolidTrianglesInATargetMatchSdlsOwnDrawing) {
  constexpr int TW = 90, TH = 40;
  RefPtr<RenderTarget> rt = RenderTarget::create(TW, TH);
  auto gradient = [](float z, Rect rc, Color4B bottom, Color4B top, BlendFunc blend) {
    const float x0 = rc.getMinX(), y0 = rc.getMinY(), x1 = rc.getMaxX(), y1 = rc.getMaxY();
    Vertex v[4] = {{x0, y0, bottom, 0, 0}, {x1, y0, bottom, 0, 0}, {x1, y1, top, 0, 0}, {x0, y1, top, 0, 0}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    Renderer::instance().submit(z, nullptr, v, 4, idx, 6, blend);
  };
  auto shapes = [&] {
    fan(1, 30.3f, 20.7f, 28.f, {158, 240, 255, 87}, {158, 240, 255, 0}, BlendFunc::ALPHA_PREMULTIPLIED, true);
    fan(2, 80.f, 10.f, 35.f, {200, 60, 20, 200}, {20, 60, 200, 40}, BlendFunc::ADDITIVE, false);
    fan(3, 60.f, 30.f, 14.5f, {30, 200, 60, 255}, {90, 40, 200, 255}, BlendFunc::DISABLE, true);
    fan(3, 10.f, 5.f, 60.f, {90, 20, 200, 60}, {90, 20, 200, 60}, BlendFunc::ALPHA_PREMULTIPLIED, true);  // past the edges
    gradient(4, Rect(-3.5f, 20.25f, 60.6f, 10.5f), {110, 104, 96, 150}, {10, 200, 96, 40}, BlendFunc::ALPHA_PREMULTIPLIED);
  };
  struct Case {
    const char* name;
    std::optional<Color4B> clear;
    bool ground;  // an opaque gradient over all of it first
  };
  const Case cases[] = {
      {"clear transparent", Color4B{0, 0, 0, 0}, false},
      {"clear opaque", Color4B{40, 80, 120, 255}, false},
      {"kept contents", std::nullopt, false},
      {"covered by the ground", Color4B{0, 0, 0, 0}, true},
  };
  auto fill = [&](const Case& c, bool blitter) {
    r().setSpanBlitter(false);  // the same picture under both
    r().beginTarget(rt.get(), Color4B{200, 30, 60, 255}, Size(TW, TH));
    fan(0, 45.f, 20.f, 30.f, {250, 250, 20, 255}, {20, 250, 250, 120}, BlendFunc::DISABLE, true);
    r().endTarget();
    r().setSpanBlitter(blitter);
    r().beginTarget(rt.get(), c.clear, Rect(0, 0, TW, TH));
    if (c.ground) gradient(0, Rect(0, 0, TW, TH), {14, 7, 8, 255}, {26, 12, 12, 255}, BlendFunc::ALPHA_PREMULTIPLIED);
    shapes();
    r().endTarget();
  };
  auto read = [&] {
    int w = 0, h = 0;
    return r().readTexturePixels(rt->texture(), &w, &h);
  };
  auto paint = [&](const Case& c, bool blitter) {
    fill(c, blitter);
    return read();
  };
  for (const Case& c : cases) {
    const auto sdl = paint(c, false), ours = paint(c, true);
    EXPECT_EQ(maxDiff(sdl, ours), 0) << c.name;
  }
  // The filled target is drawn as it now is (its copy is the picture), by
  // the blitter and by SDL (which gets the picture when it first draws it).
  auto scene = [&] { quad(r(), 0, Rect(10, 10, TW, TH), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED, rt->texture()); };
  paint(cases[1], false);
  const auto sdl = frame(scene, false);
  paint(cases[1], true);
  EXPECT_LE(maxDiff(sdl, frame(scene, true)), 2);
  fill(cases[1], true);
  EXPECT_EQ(maxDiff(sdl, frame(scene, false)), 0);
  // SDL drawing into it without a clear draws over that picture.
  const std::vector<uint8_t> white(4 * 4 * 4, 255);
  RefPtr<Texture> img = r().createTexture(4, 4, white.data());
  auto stamp = [&] {
    r().beginTarget(rt.get(), std::nullopt, Rect(0, 0, TW, TH));
    quad(r(), 0, Rect(0, 0, 8, 8), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED, img.get());
    r().endTarget();
    return read();
  };
  fill(cases[1], false);
  const auto bySdl = stamp();
  fill(cases[1], true);
  EXPECT_EQ(maxDiff(bySdl, stamp()), 0);
  EXPECT_EQ(at(bySdl, TW, 2, 2).g, 255);
}

}  // namespace

#pragma once
// Shared set-up for renderer tests: an off-screen renderer with the design
// size equal to the output (one unit per pixel), captured log lines, and
// helpers to draw quads and read pixels in design coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace eng::test {

struct Pixel {
  int r, g, b, a;
};

inline void PrintTo(const Pixel& p, std::ostream* os) { *os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")"; }

// Each channel within `tol` of the expected one.
inline ::testing::AssertionResult near(Pixel got, Pixel want, int tol = 2) {
  if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol &&
      std::abs(got.a - want.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                       << ") want (" << want.r << "," << want.g << "," << want.b << ","
                                       << want.a << ")";
}

// Pixel of an RGBA8 buffer, row `y` from the top.
inline Pixel at(const std::vector<uint8_t>& px, int w, int x, int y) {
  const uint8_t* p = px.data() + (size_t(y) * w + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A quad with corners (x0, y0) - (x1, y1), texture coordinates 0..1 (v = 0 at the top).
inline void quad(Renderer& r, float z, Rect rc, Color4B c, BlendFunc b = BlendFunc::ALPHA_PREMULTIPLIED,
                 Texture* t = nullptr, VertexColors vc = VertexColors::STRAIGHT) {
  float x0 = rc.getMinX(), y0 = rc.getMinY(), x1 = rc.getMaxX(), y1 = rc.getMaxY();
  Vertex v[4] = {{x0, y0, c, 0, 1}, {x1, y0, c, 1, 1}, {x1, y1, c, 1, 0}, {x0, y1, c, 0, 0}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  r.submit(z, t, v, 4, idx, 6, b, vc);
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setSink([this](LogLevel l, const std::string& m) {
      if (l >= LogLevel::Warn) logs.push_back(m);
    });
    ASSERT_TRUE(r().initOffscreen(W, H));
    r().setDesignResolution(Size(W, H), ResolutionPolicy::EXACT_FIT);
  }
  void TearDown() override {
    r().shutdown();
    AutoreleasePool::instance().drain();
    Log::setSink(nullptr);
  }
  static Renderer& r() { return Renderer::instance(); }

  // Frame pixel at design point (x, y) (bottom-left origin, one unit per pixel).
  Pixel frameAt(float x, float y) {
    int w = 0, h = 0;
    auto px = r().readPixels(&w, &h);
    return at(px, w, int(x), h - 1 - int(y));
  }
  // Render-target pixel at target point (x, y) (stored bottom row first).
  Pixel targetAt(RenderTarget* t, int x, int y) {
    int w = 0, h = 0;
    auto px = r().readTexturePixels(t->texture(), &w, &h);
    return at(px, w, x, y);
  }

  static constexpr int W = 64, H = 48;
  std::vector<std::string> logs;
};

// A 160x120 off-screen frame drawn with the span blitter or by SDL alone,
// to compare the two.
class FrameCompareTest : public RenderTest {
 protected:
  static constexpr int FW = 160, FH = 120;
  void SetUp() override {
    RenderTest::SetUp();
    r().shutdown();
    ASSERT_TRUE(r().initOffscreen(FW, FH));
    r().setDesignResolution(Size(FW, FH), ResolutionPolicy::EXACT_FIT);
  }
  void TearDown() override {
    r().setSpanBlitter(true);
    RenderTest::TearDown();
  }
  template <class Draw>
  std::vector<uint8_t> frame(const Draw& draw, bool blitter) {
    r().setSpanBlitter(blitter);
    r().beginFrame({0, 0, 0, 255});
    draw();
    r().endFrame();
    int w = 0, h = 0;
    return r().readPixels(&w, &h);
  }
  static int maxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 256;
    int d = 0;
    for (size_t k = 0; k < a.size(); ++k) d = std::max(d, std::abs(int(a[k]) - int(b[k])));
    return d;
  }
};

}  // namespace eng::test

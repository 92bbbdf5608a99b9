// Design -> output mapping of both resolution policies, and the touch
// conversion back, for the phone shapes the game meets.
#include "engine/render/ViewMapping.h"

#include "render_fixture.h"

namespace eng::test {
namespace {

struct Case {
  int outW, outH;
  ResolutionPolicy policy;
  Vec2 pixel;   // window pixel, top-left origin
  Vec2 design;  // expected design point, bottom-left origin
};

const Case kCases[] = {
    // 16:9 fills the window either way: scale 1.5.
    {1920, 1080, ResolutionPolicy::SHOW_ALL, {0, 0}, {0, 720}},
    {1920, 1080, ResolutionPolicy::SHOW_ALL, {960, 540}, {640, 360}},
    {1920, 1080, ResolutionPolicy::EXACT_FIT, {1920, 1080}, {1280, 0}},
    // 2560x1080 shown whole: scale 1.5, bars of 320 px left and right.
    {2560, 1080, ResolutionPolicy::SHOW_ALL, {320, 1080}, {0, 0}},
    {2560, 1080, ResolutionPolicy::SHOW_ALL, {2240, 0}, {1280, 720}},
    {2560, 1080, ResolutionPolicy::SHOW_ALL, {1280, 540}, {640, 360}},
    {2560, 1080, ResolutionPolicy::SHOW_ALL, {0, 540}, {-213.333f, 360}},  // in the bar
    // 2160x1080 stretched: x scale 1.6875, y scale 1.5.
    {2160, 1080, ResolutionPolicy::EXACT_FIT, {1080, 540}, {640, 360}},
    {2160, 1080, ResolutionPolicy::EXACT_FIT, {2160, 0}, {1280, 720}},
    {2160, 1080, ResolutionPolicy::EXACT_FIT, {168.75f, 1005}, {100, 50}},
    // The same screen shown whole: bars of 120 px.
    {2160, 1080, ResolutionPolicy::SHOW_ALL, {120, 1080}, {0, 0}},
    {2560, 1080, ResolutionPolicy::EXACT_FIT, {2560, 540}, {1280, 360}},
};

TEST(ViewMapping, WindowPixelsMapToDesignUnderBothPolicies) {
  for (const Case& c : kCases) {
    ViewMapping m = ViewMapping::forScreen(Size(1280, 720), Size(float(c.outW), float(c.outH)), c.policy);
    Vec2 d = m.toDesign(c.pixel);
    SCOPED_TRACE(::testing::Message() << c.outW << "x" << c.outH << " policy " << int(c.policy) << " pixel "
                                      << c.pixel.x << "," << c.pixel.y);
    EXPECT_NEAR(d.x, c.design.x, 0.01);
    EXPECT_NEAR(d.y, c.design.y, 0.01);
    Vec2 back = m.toPixel(d);
    EXPECT_NEAR(back.x, c.pixel.x, 0.01);
    EXPECT_NEAR(back.y, c.pixel.y, 0.01);
  }
}

TEST(ViewMapping, ShowAllViewportIsCentred) {
  ViewMapping m = ViewMapping::forScreen(Size(1280, 720), Size(2560, 1080), ResolutionPolicy::SHOW_ALL);
  EXPECT_FLOAT_EQ(m.viewport.origin.x, 320);
  EXPECT_FLOAT_EQ(m.viewport.size.width, 1920);
  EXPECT_FLOAT_EQ(m.viewport.size.height, 1080);
  ViewMapping tall = ViewMapping::forScreen(Size(1280, 720), Size(1280, 1024), ResolutionPolicy::SHOW_ALL);
  EXPECT_FLOAT_EQ(tall.viewport.origin.y, 152);
}

TEST(ViewMapping, RendererConvertsTouchesOfItsOutput) {
  Renderer& r = Renderer::instance();
  for (const Case& c : kCases) {
    ASSERT_TRUE(r.initOffscreen(c.outW, c.outH));
    r.setDesignResolution(Size(1280, 720), c.policy);
    Vec2 d = r.windowToDesign(c.pixel);
    EXPECT_NEAR(d.x, c.design.x, 0.01) << c.outW << "x" << c.outH;
    EXPECT_NEAR(d.y, c.design.y, 0.01) << c.outW << "x" << c.outH;
  }
  r.shutdown();
}

// A design rectangle lands where the mapping says; the bars stay black.
TEST_F(RenderTest, ShowAllDrawsInsideTheLetterBox) {
  ASSERT_TRUE(r().initOffscreen(256, 90));  // 128x72 design shown whole: scale 1.25, bars of 48 px
  r().setDesignResolution(Size(128, 72), ResolutionPolicy::SHOW_ALL);
  r().beginFrame({0, 0, 255, 255});
  quad(r(), 0, Rect(0, 0, 16, 8), {255, 0, 0, 255});          // bottom-left corner
  quad(r(), 0, Rect(-40, 60, 400, 12), {0, 255, 0, 255});     // wider than the design area
  r().endFrame();
  int w = 0, h = 0;
  auto px = r().readPixels(&w, &h);
  ASSERT_EQ(w, 256);
  EXPECT_TRUE(near(at(px, w, 49, 88), {255, 0, 0, 255}));   // design (0.8, 1.6)
  EXPECT_TRUE(near(at(px, w, 70, 80), {0, 0, 255, 255}));   // clear colour above it
  EXPECT_TRUE(near(at(px, w, 20, 80), {0, 0, 0, 255}));     // left bar
  EXPECT_TRUE(near(at(px, w, 20, 5), {0, 0, 0, 255}));      // bar: the wide quad is clipped
  EXPECT_TRUE(near(at(px, w, 100, 5), {0, 255, 0, 255}));
  EXPECT_TRUE(near(at(px, w, 230, 5), {0, 0, 0, 255}));     // right bar
}

TEST_F(RenderTest, ExactFitStretchesEachAxis) {
  ASSERT_TRUE(r().initOffscreen(200, 50));
  r().setDesignResolution(Size(100, 100), ResolutionPolicy::EXACT_FIT);
  r().beginFrame({0, 0, 0, 255});
  quad(r(), 0, Rect(50, 50, 50, 50), {255, 255, 255, 255});  // top-right quarter
  r().endFrame();
  int w = 0, h = 0;
  auto px = r().readPixels(&w, &h);
  EXPECT_TRUE(near(at(px, w, 101, 1), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at(px, w, 199, 24), {255, 255, 255, 255}));
  EXPECT_TRUE(near(at(px, w, 98, 1), {0, 0, 0, 255}));
  EXPECT_TRUE(near(at(px, w, 101, 26), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng::test

// Render targets: own coordinates, virtual size, nesting, bottom-first storage.
#include "render_fixture.h"

namespace eng::test {
namespace {

// The whole of a target's texture as a quad at `rc`, upright.
void drawTarget(Renderer& r, RenderTarget* t, Rect rc) {
  float x0 = rc.getMinX(), y0 = rc.getMinY(), x1 = rc.getMaxX(), y1 = rc.getMaxY();
  Color4B c{255, 255, 255, 255};
  // v is 0 at the rectangle's lowest y because a target stores its bottom row first; swapping the
  // v values would turn the picture over.
  Vertex v[4] = {{x0, y0, c, 0, 0}, {x1, y0, c, 1, 0}, {x1, y1, c, 1, 1}, {x0, y1, c, 0, 1}};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  r.submit(0, t->texture(), v, 4, idx, 6);
}

TEST_F(RenderTest, TargetStartsTransparentAndStoresBottomRowFirst) {
  RenderTarget* t = RenderTarget::create(8, 4);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->texture()->isRenderTarget());
  EXPECT_TRUE(near(targetAt(t, 3, 3), {0, 0, 0, 0}));
  // An empty Size leaves one unit per pixel, so the 8x1 quad fills row 0 alone. Stored top first,
  // the red would land in row 3.
  r().beginTarget(t, Color4B{0, 0, 0, 0}, Size());
  quad(r(), 0, Rect(0, 0, 8, 1), {255, 0, 0, 255});  // the bottom unit row
  r().endTarget();
  EXPECT_TRUE(near(targetAt(t, 5, 0), {255, 0, 0, 255}));
  EXPECT_TRUE(near(targetAt(t, 5, 1), {0, 0, 0, 0}));
}

TEST_F(RenderTest, VirtualSizeMapsDesignUnitsOntoTheTarget) {
  RenderTarget* t = RenderTarget::create(32, 16);
  // 128x64 design units onto 32x16 pixels: a quarter.
  r().beginTarget(t, Color4B{0, 0, 0, 255}, Size(128, 64));
  // Divided by 4, the quad covers pixels x 16 to 31 and y 8 to 15; the checks below sit inside two
  // opposite corners, then just left of it and just below it.
  quad(r(), 0, Rect(64, 32, 64, 32), {0, 255, 0, 255});
  r().endTarget();
  EXPECT_TRUE(near(targetAt(t, 17, 9), {0, 255, 0, 255}));
  EXPECT_TRUE(near(targetAt(t, 31, 15), {0, 255, 0, 255}));
  EXPECT_TRUE(near(targetAt(t, 15, 9), {0, 0, 0, 255}));
  EXPECT_TRUE(near(targetAt(t, 17, 7), {0, 0, 0, 255}));

  // A design rectangle with an origin: the strip y in [100, 116) of the scene.
  r().beginTarget(t, Color4B{0, 0, 0, 255}, Rect(0, 100, 32, 16));
  // The origin is subtracted at a scale of 1, so the quad's top edge at y 104 falls on pixel row
  // 4: row 3 is the last blue one.
  quad(r(), 0, Rect(0, 0, 32, 104), {0, 0, 255, 255});
  r().endTarget();
  EXPECT_TRUE(near(targetAt(t, 4, 3), {0, 0, 255, 255}));
  EXPECT_TRUE(near(targetAt(t, 4, 4), {0, 0, 0, 255}));
}

TEST_F(RenderTest, KeepingContentsWithoutAClear) {
  RenderTarget* t = RenderTarget::create(8, 8);
  // A pass with no draws must still carry out its clear, as the next pass relies on the red it
  // leaves.
  r().beginTarget(t, Color4B{255, 0, 0, 255}, Size());
  r().endTarget();
  r().beginTarget(t, std::nullopt, Rect());
  quad(r(), 0, Rect(0, 0, 4, 8), {0, 0, 255, 255});
  r().endTarget();
  EXPECT_TRUE(near(targetAt(t, 1, 1), {0, 0, 255, 255}));
  EXPECT_TRUE(near(targetAt(t, 6, 1), {255, 0, 0, 255}));
}

TEST_F(RenderTest, TargetsNest) {
  RenderTarget* outer = RenderTarget::create(32, 32);
  RenderTarget* inner = RenderTarget::create(8, 8);
  r().beginFrame({0, 0, 0, 255});
  quad(r(), 0, Rect(0, 0, 4, 4), {0, 0, 255, 255});  // frame content, drawn at the frame's end
  r().beginTarget(outer, Color4B{0, 255, 0, 255}, Size());
  EXPECT_EQ(r().targetDepth(), 1);
  r().beginTarget(inner, Color4B{255, 0, 0, 255}, Size());
  EXPECT_EQ(r().targetDepth(), 2);
  quad(r(), 0, Rect(0, 0, 4, 8), {255, 255, 0, 255});
  r().endTarget();
  drawTarget(r(), inner, Rect(16, 16, 8, 8));  // the finished inner target, inside the outer
  r().endTarget();
  EXPECT_EQ(r().targetDepth(), 0);
  drawTarget(r(), outer, Rect(32, 0, 32, 32));
  r().endFrame();

  EXPECT_TRUE(near(targetAt(outer, 5, 5), {0, 255, 0, 255}));
  // The inner target sits at (16, 16), so this is its pixel (1, 1), in the yellow left half, and
  // (22, 17) is its pixel (6, 1), still the red clear.
  EXPECT_TRUE(near(targetAt(outer, 17, 17), {255, 255, 0, 255}));
  EXPECT_TRUE(near(targetAt(outer, 22, 17), {255, 0, 0, 255}));
  EXPECT_TRUE(near(frameAt(1, 1), {0, 0, 255, 255}));
  // The outer target is shown 32 to the right, so this is its pixel (22, 17), red from the inner
  // one. The next check is its (17, 30), above the inner picture's top edge at 24.
  EXPECT_TRUE(near(frameAt(32 + 22, 17), {255, 0, 0, 255}));
  EXPECT_TRUE(near(frameAt(32 + 17, 30), {0, 255, 0, 255}));
}

TEST_F(RenderTest, TargetOutsideAFrameAndUnbalancedEnd) {
  RenderTarget* t = RenderTarget::create(4, 4);
  r().beginTarget(t, Color4B{9, 8, 7, 255}, Size());
  r().endTarget();
  EXPECT_TRUE(near(targetAt(t, 2, 2), {9, 8, 7, 255}));
  r().endTarget();  // nothing open: a warning, no harm
  // The count covers the whole test, so the balanced pair outside a frame must log nothing.
  EXPECT_EQ(logs.size(), 1u);
}

TEST(RenderTargetHeadless, KeepsItsSizeWithoutARenderer) {
  Renderer::instance().shutdown();
  RefPtr<RenderTarget> t = RenderTarget::create(16, 8);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->texture()->width(), 16);
  // With no renderer, begin, draw and end must still return and leave the depth at 0.
  Renderer::instance().beginTarget(t.get(), Color4B{0, 0, 0, 0}, Size());
  quad(Renderer::instance(), 0, Rect(0, 0, 4, 4), {255, 0, 0, 255});
  Renderer::instance().endTarget();
  EXPECT_EQ(Renderer::instance().targetDepth(), 0);
  AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace eng::test

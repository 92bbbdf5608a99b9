// A window whose renderer is SDL's software one (the dummy video driver
// gives no other) draws its frame as the headless host does and shows it.
#include <SDL.h>

#include <functional>

#include "render_fixture.h"

namespace eng::test {
namespace {

constexpr int WW = 320, WH = 180;

// Tinted and scaled pictures, a blended fan and letter-box bars: draws where
// SDL's own blitters land a level or two off the span blitter's pixels.
void scene(Renderer& r, Texture* t) {
  quad(r, 0, Rect(0, 0, 160, 100), {40, 80, 120, 255});
  quad(r, 1, Rect(5, 7, 61, 37), {255, 176, 160, 180}, BlendFunc::ALPHA_PREMULTIPLIED, t);
  quad(r, 1, Rect(70, 20, 83, 45), {104, 206, 255, 200}, BlendFunc::ADDITIVE, t);
  Vertex fan[6] = {{110, 60, {255, 220, 90, 200}, 0, 0}, {150, 60, {255, 120, 30, 0}, 0, 0},
                   {130, 85, {255, 120, 30, 0}, 0, 0},   {95, 88, {255, 120, 30, 0}, 0, 0},
                   {75, 62, {255, 120, 30, 0}, 0, 0},    {112, 33, {255, 120, 30, 0}, 0, 0}};
  int idx[15] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1};
  r.submit(2, nullptr, fan, 6, idx, 15, BlendFunc::ALPHA_PREMULTIPLIED);
}

Texture* picture(Renderer& r) {
  std::vector<uint8_t> px(20 * 12 * 4);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) {
      uint8_t* p = &px[size_t(y * 20 + x) * 4];
      p[0] = uint8_t(x * 12), p[1] = uint8_t(255 - y * 20), p[2] = uint8_t(x * y), p[3] = uint8_t(40 + x * 10);
    }
  return r.createTexture(20, 12, px.data());
}

std::vector<uint8_t> drawFrame(Renderer& r) {
  r.setDesignResolution(Size(160, 100), ResolutionPolicy::SHOW_ALL);  // bars of 16 px either side
  RefPtr<Texture> t = picture(r);
  r.beginFrame({200, 0, 200, 255});
  scene(r, t.get());
  r.endFrame();
  int w = 0, h = 0;
  auto px = r.readPixels(&w, &h);
  EXPECT_EQ(w, WW);
  EXPECT_EQ(h, WH);
  return px;
}

TEST(SoftwareWindow, ShowsThePixelsOfTheHeadlessFrame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Renderer& r = Renderer::instance();
  ASSERT_TRUE(r.initOffscreen(WW, WH));
  const std::vector<uint8_t> headless = drawFrame(r);
  r.shutdown();

  SDL_Window* win = SDL_CreateWindow("test", 0, 0, WW, WH, SDL_WINDOW_HIDDEN);
  ASSERT_NE(win, nullptr) << SDL_GetError();
  ASSERT_TRUE(r.initWindow(win));
  SDL_RendererInfo info;
  ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(win), &info), 0);
  ASSERT_TRUE(info.flags & SDL_RENDERER_SOFTWARE) << info.name;
  EXPECT_EQ(r.outputSize(), Size(WW, WH));
  const std::vector<uint8_t> windowed = drawFrame(r);
  ASSERT_EQ(windowed.size(), headless.size());
  EXPECT_TRUE(windowed == headless);
  EXPECT_TRUE(near(at(windowed, WW, 4, 90), {0, 0, 0, 255}));  // a bar

  // What the window shows: its surface, which the software renderer presents.
  SDL_Surface* shown = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(win), SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(shown, nullptr) << SDL_GetError();
  ASSERT_EQ(shown->w, WW);
  int worst = 0;
  for (int y = 0; y < WH; ++y)
    for (int x = 0; x < WW * 4; ++x)
      if (x % 4 != 3)
        worst = std::max(worst, std::abs(int(static_cast<uint8_t*>(shown->pixels)[y * shown->pitch + x]) -
                                         int(headless[size_t(y * WW * 4 + x)])));
  EXPECT_EQ(worst, 0);
  SDL_FreeSurface(shown);

  // A smaller window shows a smaller frame from the same renderer, with its
  // render targets' pictures kept.
  RefPtr<RenderTarget> rt = RenderTarget::create(8, 8);
  r.beginTarget(rt.get(), {10, 200, 30, 255}, Size(8, 8));
  r.endTarget();
  SDL_SetWindowSize(win, 200, 100);
  SDL_PumpEvents();
  r.beginFrame();
  r.endFrame();
  EXPECT_EQ(r.outputSize(), Size(200, 100));
  int tw = 0, th = 0;
  auto kept = r.readTexturePixels(rt->texture(), &tw, &th);
  ASSERT_EQ(tw, 8);
  EXPECT_TRUE(near(at(kept, tw, 3, 3), {10, 200, 30, 255}));
  r.shutdown();
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace eng::test

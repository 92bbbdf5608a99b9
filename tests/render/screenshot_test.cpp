// Screenshots: a real PNG of the last finished frame.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

TEST_F(RenderTest, ScreenshotWritesThePngOfTheLastFrame) {
  // The process id keeps test runs going on at the same time from writing the same file.
  fs::path png = fs::temp_directory_path() / ("velmora_shot_" + std::to_string(::getpid()) + ".png");
  r().beginFrame({10, 20, 30, 255});
  quad(r(), 0, Rect(0, 0, 8, 8), {250, 0, 0, 255});
  r().endFrame();
  r().beginFrame({200, 200, 200, 255});  // a frame under way does not count
  // This green covers the whole frame, so a screenshot taken from the unfinished frame would fail
  // both pixel checks below.
  quad(r(), 0, Rect(0, 0, W, H), {0, 255, 0, 255});
  ASSERT_TRUE(r().saveScreenshot(png.string()));
  r().endFrame();

  // Binary mode matters because the signature holds line-end bytes, which a text stream may
  // translate on some platforms.
  std::ifstream in(png, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  SDL_Surface* s = IMG_Load(png.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, W);
  EXPECT_EQ(s->h, H);
  // The loaded surface may have another pixel layout; RGBA32 puts the bytes in r, g, b, a order on
  // any machine, as px reads them.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  auto* p = static_cast<uint8_t*>(c->pixels);
  auto px = [&](int x, int y) { uint8_t* q = p + y * c->pitch + x * 4; return Pixel{q[0], q[1], q[2], q[3]}; };
  // Image rows run top first while design y runs up, so the quad at the design's bottom is found 3
  // rows from the image's end.
  EXPECT_TRUE(near(px(2, H - 3), {250, 0, 0, 255}));
  EXPECT_TRUE(near(px(30, 10), {10, 20, 30, 255}));
  SDL_FreeSurface(c);
  SDL_FreeSurface(s);
  fs::remove(png);
}

TEST_F(RenderTest, ScreenshotToABadPathLogsAndFails) {
  // A finished frame exists, which leaves the path as the reason for the failure.
  r().beginFrame();
  r().endFrame();
  EXPECT_FALSE(r().saveScreenshot("/nonexistent-dir/x/shot.png"));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("/nonexistent-dir/x/shot.png"), std::string::npos);
}

TEST(ScreenshotHeadless, NoRendererNoScreenshot) {
  Renderer::instance().shutdown();
  EXPECT_FALSE(Renderer::instance().saveScreenshot("/tmp/never.png"));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

// The window host: with the dummy video driver the window still gets a
// renderer, and the last presented frame can be read back.
TEST(WindowHost, ScreenshotOfThePresentedFrame) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* win = SDL_CreateWindow("test", 0, 0, 320, 180, SDL_WINDOW_HIDDEN);
  ASSERT_NE(win, nullptr) << SDL_GetError();
  Renderer& r = Renderer::instance();
  ASSERT_TRUE(r.initWindow(win));
  // 320x180 has the same shape as 160x90, so the scale is 2 with no bars, and the 10x10 quad
  // becomes 20x20 pixels in the bottom left corner.
  r.setDesignResolution(Size(160, 90), ResolutionPolicy::SHOW_ALL);
  EXPECT_EQ(r.outputSize(), Size(320, 180));
  r.beginFrame({0, 0, 80, 255});
  quad(r, 0, Rect(0, 0, 10, 10), {255, 128, 0, 255});
  r.endFrame();
  int w = 0, h = 0;
  auto px = r.readPixels(&w, &h);
  ASSERT_EQ(w, 320);
  EXPECT_TRUE(near(at(px, w, 3, h - 3), {255, 128, 0, 255}));
  EXPECT_TRUE(near(at(px, w, 100, 100), {0, 0, 80, 255}));
  // At a scale of 2 the window's centre (160, 90) comes back as the design's centre (80, 45).
  Vec2 d = r.windowToDesign(Vec2(160, 90));
  EXPECT_NEAR(d.x, 80, 0.01);
  EXPECT_NEAR(d.y, 45, 0.01);
  fs::path png = fs::temp_directory_path() / ("velmora_win_" + std::to_string(::getpid()) + ".png");
  EXPECT_TRUE(r.saveScreenshot(png.string()));
  EXPECT_GT(fs::file_size(png), 100u);
  fs::remove(png);
  // The renderer draws into the window and the window needs the video subsystem, so they are taken
  // down in that order.
  r.shutdown();
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  AutoreleasePool::instance().drain();
}

}  // namespace
}  // namespace eng::test

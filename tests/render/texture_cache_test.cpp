// Images by path: loaded, cached, and a placeholder for missing or broken ones.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"
#include "engine/core/FileUtils.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

class TextureCacheTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    oldRoot = FileUtils::assetRoot();
    root = fs::temp_directory_path() / ("velmora_tex_" + std::to_string(::getpid()));
    fs::create_directories(root / "img");
    FileUtils::setAssetRoot(root.string());
    TextureCache::instance().clear();
  }
  void TearDown() override {
    TextureCache::instance().clear();
    FileUtils::setAssetRoot(oldRoot);
    fs::remove_all(root);
    RenderTest::TearDown();
  }
  std::string oldRoot;
  fs::path root;
};

TEST_F(TextureCacheTest, LoadsAPngOnceAndDrawsIt) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* p = static_cast<uint8_t*>(s->pixels);
  for (int i = 0; i < 6; ++i) {
    p[i * 4 + 0] = 0; p[i * 4 + 1] = 200; p[i * 4 + 2] = 50; p[i * 4 + 3] = 255;
  }
  p[0] = 255; p[1] = 0; p[2] = 0;  // top-left pixel red
  ASSERT_EQ(IMG_SavePNG(s, (root / "img/a.png").c_str()), 0);
  SDL_FreeSurface(s);

  Texture* t = TextureCache::instance().get("img/a.png");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(TextureCache::instance().isPlaceholder(t));
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  EXPECT_EQ(TextureCache::instance().get("img/a.png"), t);
  int w = 0, h = 0;
  auto px = r().readTexturePixels(t, &w, &h);
  EXPECT_TRUE(near(at(px, w, 0, 0), {255, 0, 0, 255}));
  EXPECT_TRUE(near(at(px, w, 2, 1), {0, 200, 50, 255}));

  r().beginFrame({0, 0, 0, 255});
  quad(r(), 0, Rect(0, 0, 30, 20), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED, t);
  r().endFrame();
  EXPECT_TRUE(near(frameAt(2, 18), {255, 0, 0, 255}));   // top-left texel at the quad's top-left
  EXPECT_TRUE(near(frameAt(25, 2), {0, 200, 50, 255}));
  EXPECT_TRUE(logs.empty());
}

TEST_F(TextureCacheTest, MissingOrBrokenImagesGiveThePlaceholderAndOneLine) {
  { std::ofstream(root / "img/broken.png") << "not a png at all"; }
  for (const char* path : {"img/missing.png", "img/broken.png"}) {
    SCOPED_TRACE(path);
    logs.clear();
    Texture* t = TextureCache::instance().get(path);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(TextureCache::instance().isPlaceholder(t));
    EXPECT_EQ(t->width(), 8);
    EXPECT_EQ(t->height(), 8);
    EXPECT_EQ(TextureCache::instance().get(path), t);  // cached: no second line
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(path), std::string::npos);
  }
  r().beginFrame({0, 0, 0, 255});
  quad(r(), 0, Rect(0, 0, 8, 8), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED,
       TextureCache::instance().get("img/missing.png"));
  r().endFrame();
  EXPECT_TRUE(near(frameAt(4, 4), {255, 0, 255, 255}));
}

TEST_F(TextureCacheTest, TexturesSurviveARendererRestart) {
  uint8_t px[4] = {1, 2, 3, 255};
  RefPtr<Texture> t = r().createTexture(1, 1, px);
  ASSERT_NE(t->sdlTexture(), nullptr);
  r().shutdown();
  EXPECT_EQ(t->sdlTexture(), nullptr);
  ASSERT_TRUE(r().initOffscreen(W, H));
  r().setDesignResolution(Size(W, H), ResolutionPolicy::EXACT_FIT);
  r().beginFrame({0, 0, 0, 255});
  quad(r(), 0, Rect(0, 0, 4, 4), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED, t.get());
  r().endFrame();
  EXPECT_TRUE(near(frameAt(1, 1), {1, 2, 3, 255}));
}

}  // namespace
}  // namespace eng::test

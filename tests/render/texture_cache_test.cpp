// Images by path: loaded, cached, and a placeholder for missing or broken ones.
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "render_fixture.h"
#include "engine/core/FileUtils.h"
#include "engine/render/ImageLimits.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// A valid one-bit grey PNG of any size, all black: a few kilobytes on disk
// for an image of gigabytes once decoded. Rows are deflated as they are made.
void writeBlankPng(const fs::path& file, uint32_t w, uint32_t h) {
  std::ofstream out(file, std::ios::binary);
  // PNG stores its numbers big-endian, so the bytes are taken from the top down whatever the
  // host's order: 9000 is 0x2328 and comes out as 00 00 23 28.
  auto be = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  // The length field counts the data alone, while the CRC covers the four type letters and the
  // data. IHDR therefore says 13 (two sizes of four bytes and five single bytes) but is summed
  // over 17.
  auto chunk = [&](const char* type, const std::string& data) {
    std::string body = std::string(type, 4) + data;
    out << be(uint32_t(data.size())) << body
        << be(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  };
  out << "\x89PNG\r\n\x1a\n";
  chunk("IHDR", be(w) + be(h) + std::string{1, 0, 0, 0, 0});  // depth 1, grey
  z_stream z{};
  deflateInit(&z, 1);
  // A PNG row is one filter byte and then the pixels packed eight to a byte, rounded up: 9000
  // pixels take 1 + 1125 = 1126 bytes. The same zeroed row is fed in for every y, so memory use
  // does not grow with the height.
  std::vector<uint8_t> row(1 + (w + 7) / 8, 0), buf(1 << 16);
  std::string idat;
  // The loop takes one turn more than there are rows. The last turn, y == h, offers no input and
  // passes Z_FINISH, which makes zlib write out what it still holds and close the stream.
  for (uint32_t y = 0; y <= h; ++y) {
    z.next_in = row.data();
    z.avail_in = y < h ? uInt(row.size()) : 0;
    // A completely filled output buffer may mean that deflate has more to give, so it is called
    // again until it leaves some room. Stopping after one call could lose compressed bytes.
    do {
      z.next_out = buf.data();
      z.avail_out = uInt(buf.size());
      deflate(&z, y < h ? Z_NO_FLUSH : Z_FINISH);
      idat.append(reinterpret_cast<char*>(buf.data()), buf.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk("IDAT", idat);
  chunk("IEND", "");
}

class TextureCacheTest : public RenderTest {
 protected:
  // The process id in the folder name keeps test runs going on side by side out of each other's
  // files. The cache is cleared after the root changes because it is keyed by relative path: an
  // "img/a.png" from an earlier test would otherwise be returned.
  void SetUp() override {
    RenderTest::SetUp();
    oldRoot = FileUtils::assetRoot();
    root = fs::temp_directory_path() / ("velmora_tex_" + std::to_string(::getpid()));
    fs::create_directories(root / "img");
    FileUtils::setAssetRoot(root.string());
    TextureCache::instance().clear();
  }
  // Undoes SetUp in reverse order: the cached textures go first, then the asset root is put back
  // before its folder is deleted, and the base fixture is torn down last.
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
  // The six pixels of the 3 x 2 surface can be indexed in one run because a row of three 4-byte
  // pixels is 12 bytes, which needs no padding.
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
  // The 30 x 20 quad shows 3 x 2 texels, so each covers 10 x 10 units. Design y counts upwards:
  // (2, 18) falls in texel (0, 0), the red one, and (25, 2) in texel (2, 1).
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

TEST_F(TextureCacheTest, ImagesBeyondTheSizeLimitsAreRefusedBeforeDecoding) {
  struct Case {
    uint32_t w, h;
  };
  // Too wide for a texture; within the side but over the pixel budget; the
  // 30000 x 30000 file that used to take gigabytes and crash the flush.
  for (Case c : {Case{9000, 2}, Case{5000, 5000}, Case{30000, 30000}}) {
    std::string path = "img/huge_" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
    SCOPED_TRACE(path);
    writeBlankPng(root / path, c.w, c.h);
    logs.clear();
    Texture* t = TextureCache::instance().get(path);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(TextureCache::instance().isPlaceholder(t));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find(path), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("too large"), std::string::npos) << logs[0];
    // Drawing with the returned texture takes the frame through its flush as well, so a refused
    // image has to leave something that can be drawn.
    r().beginFrame({0, 0, 0, 255});
    quad(r(), 0, Rect(0, 0, 8, 8), {255, 255, 255, 255}, BlendFunc::ALPHA_PREMULTIPLIED, t);
    r().endFrame();
  }
  // At the limit of a side, a thin strip loads.
  writeBlankPng(root / "img/strip.png", uint32_t(kMaxImageSide), 2);
  // The limit is inclusive: a width of exactly kMaxImageSide loads without a log line, and the
  // height of 2 keeps the pixel total small.
  logs.clear();
  Texture* strip = TextureCache::instance().get("img/strip.png");
  EXPECT_FALSE(TextureCache::instance().isPlaceholder(strip));
  EXPECT_EQ(strip->width(), kMaxImageSide);
  EXPECT_TRUE(logs.empty());
}

TEST_F(TextureCacheTest, TexturesSurviveARendererRestart) {
  uint8_t px[4] = {1, 2, 3, 255};
  RefPtr<Texture> t = r().createTexture(1, 1, px);
  ASSERT_NE(t->sdlTexture(), nullptr);
  // Shutdown drops the SDL texture, but the RefPtr keeps the Texture object. The draw after the
  // restart then has to build a new SDL texture from pixels kept outside the old renderer.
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

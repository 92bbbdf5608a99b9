// Tiled's own tmxrasterizer reads our fixture maps and draws what our reader
// reads from them. Skips when the tool is not installed.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "tmx_image_check.h"
#include "tmx_test_support.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

const char* kRasterizer = "/usr/bin/tmxrasterizer";

// The parameter is the encoding part of the fixture's file name, so "zlib" runs the test on
// town_zlib.tmx.
class TmxRasterizerTest : public TmxTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Encodings, TmxRasterizerTest, ::testing::Values("csv", "xml", "base64", "zlib", "gzip"));

TEST_P(TmxRasterizerTest, TiledDrawsWhatWeRead) {
  if (!fs::exists(kRasterizer)) GTEST_SKIP() << "tmxrasterizer is not installed (Debian package tiled)";
  std::string name = std::string("town_") + GetParam() + ".tmx";
  // The process id and the encoding in the name keep parallel runs from overwriting each other's
  // picture.
  fs::path out = fs::temp_directory_path() / ("velmora_tmx_" + std::to_string(::getpid()) + "_" + GetParam() + ".png");
  // The offscreen platform lets the Qt tool run without a display. Only "background" is drawn,
  // since the tile object on cell (2, 2) would cover a tile that showsLayer checks.
  std::string cmd = "QT_QPA_PLATFORM=offscreen " + std::string(kRasterizer) + " --no-smoothing --show-layer background '" +
                    kTmxData + "/" + name + "' '" + out.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  SDL_Surface* loaded = IMG_Load(out.string().c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 fixes the byte order in memory as R, G, B, A, whatever the PNG loaded as; px below
  // relies on it.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  fs::remove(out);
  ASSERT_NE(s, nullptr);

  auto map = loadTMX(name);
  ASSERT_TRUE(map);
  EXPECT_EQ(s->w, int(map->pixelWidth()));
  EXPECT_EQ(s->h, int(map->pixelHeight()));
  PixelAt px = [s](int x, int y) {
    // pitch is the row length in bytes and may include padding, so it can't be replaced by w * 4.
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
  };
  // Cells with GID 0 must be fully transparent here, not black as in the off-screen renderer's
  // frame.
  EXPECT_TRUE(showsLayer(*map, *map->layer("background"), px, Rgba{0, 0, 0, 0}));
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace eng::test

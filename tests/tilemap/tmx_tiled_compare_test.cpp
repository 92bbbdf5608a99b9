// `velmora --view` against Tiled's own tmxrasterizer, pixel by pixel, over the
// Tiled-style maps of tests/tilemap/data/tiled (make_tiled_maps.py): every
// encoding, both kinds of tile set from a sibling folder, flips, a transparent
// colour, layer opacity and offsets, group layers, tile objects and image
// layers. Skips when Tiled is not installed (Debian package tiled).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace {

namespace fs = std::filesystem;

const char* kRasterizer = "/usr/bin/tmxrasterizer";
const std::string kTiled = VELMORA_SOURCE "/tests/tilemap/data/tiled";

// RGBA32 pixels of a PNG; null when it cannot be read.
SDL_Surface* loadRgba(const fs::path& p) {
  SDL_Surface* s = IMG_Load(p.c_str());
  if (!s) return nullptr;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

const uint8_t* at(SDL_Surface* s, int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; }

// tmxrasterizer widens its picture by the largest layer offset each way;
// the margins it adds on the left and at the top.
eng::Vec2 offsetMargins(const eng::TMXMapInfo& info) {
  eng::Vec2 m;
  auto widen = [&m](eng::Vec2 o) { m = eng::Vec2(std::max(m.x, -o.x), std::max(m.y, -o.y)); };
  for (const auto& l : info.layers) widen(l.offset);
  for (const auto& l : info.imageLayers) widen(l.offset);
  for (const auto& g : info.objectGroups) widen(g.offset);
  return m;
}

class TiledCompare : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(Maps, TiledCompare,
                         ::testing::Values("encoding_csv", "encoding_xml", "encoding_base64", "encoding_zlib",
                                           "encoding_gzip", "collection", "opacity_offsets", "objects_images"));

TEST_P(TiledCompare, TheViewerDrawsWhatTiledDraws) {
  if (!fs::exists(kRasterizer)) GTEST_SKIP() << "tmxrasterizer is not installed (Debian package tiled)";
  const std::string map = kTiled + "/maps/" + GetParam() + ".tmx";
  const fs::path dir = fs::temp_directory_path() / ("velmora_tiled_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path theirs = dir / (std::string(GetParam()) + "_tiled.png"), ours = dir / (std::string(GetParam()) + "_ours.png");
  const std::string tiled = "QT_QPA_PLATFORM=offscreen " + std::string(kRasterizer) + " --no-smoothing '" + map + "' '" +
                            theirs.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(tiled.c_str()), 0) << tiled;
  const std::string view = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" VELMORA_BIN "' --view '" + map +
                           "' --asset-root '" + kTiled + "' --screenshot '" + ours.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(view.c_str()), 0) << view;

  SDL_Surface* t = loadRgba(theirs);
  SDL_Surface* o = loadRgba(ours);
  ASSERT_TRUE(t && o) << IMG_GetError();
  // The viewer fits the map's pixel rectangle into 85 % of 1280 or 80 % of
  // 720, at most 4 times, centred.
  auto info = [&] {
    eng::setTMXReferenceFolder(kTiled);
    auto i = eng::loadTMX(map);
    eng::setTMXReferenceFolder("");
    return i;
  }();
  ASSERT_TRUE(info);
  const float w = info->pixelWidth(), h = info->pixelHeight();
  const float scale = std::min({1280 * 0.85f / w, 720 * 0.8f / h, 4.f});
  const eng::Vec2 margin = offsetMargins(*info);
  const float x0 = 640 - (w / 2 + margin.x) * scale, y0 = 360 - (h / 2 + margin.y) * scale;
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < t->h; ++y) {
    for (int x = 0; x < t->w; ++x) {
      const uint8_t* a = at(t, x, y);  // over the viewer's black
      const int ox = int(x0 + (float(x) + 0.5f) * scale), oy = int(y0 + (float(y) + 0.5f) * scale);
      static const uint8_t kBlack[4] = {0, 0, 0, 255};
      const uint8_t* b = ox >= 0 && oy >= 0 && ox < o->w && oy < o->h ? at(o, ox, oy) : kBlack;
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(a[c] * a[3] / 255 - b[c]) <= 12;
      if (same) continue;
      if (++wrong <= 5)
        first << " (" << x << "," << y << "): tiled " << int(a[0]) << "," << int(a[1]) << "," << int(a[2]) << ","
              << int(a[3]) << " ours " << int(b[0]) << "," << int(b[1]) << "," << int(b[2]) << ";";
    }
  }
  // Edges may round to the neighbouring pixel; nothing else may differ.
  EXPECT_LE(wrong, t->w * t->h / 200) << wrong << " pixels differ, first:" << first.str() << " (pictures in " << dir << ")";
  SDL_FreeSurface(t);
  SDL_FreeSurface(o);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace

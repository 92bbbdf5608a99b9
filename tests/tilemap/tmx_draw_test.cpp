// Drawing: visible tile layers draw their tiles from the tile-set images,
// flipped as their GIDs say; hidden layers draw nothing.
#include <cmath>

#include "engine/core/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tmx_image_check.h"
#include "tmx_test_support.h"

namespace eng::test {
namespace {

class TmxDrawTest : public TmxTest {
 protected:
  void SetUp() override {
    TmxTest::SetUp();
    TextureCache::instance().clear();
    if (!Renderer::instance().initOffscreen(128, 96)) GTEST_SKIP() << "no off-screen renderer";
    Renderer::instance().setDesignResolution(Size(128, 96), ResolutionPolicy::EXACT_FIT);
  }
  void TearDown() override {
    Renderer::instance().shutdown();
    TextureCache::instance().clear();
    TmxTest::TearDown();
  }
  PixelAt draw(Node* n) {
    Renderer& r = Renderer::instance();
    r.beginFrame(Color4B(0, 0, 0, 255));
    n->visit(r, VisitState{});
    r.endFrame();
    int w = 0, h = 0;
    pixels_ = r.readPixels(&w, &h);
    return [this, w](int x, int y) {
      const uint8_t* p = pixels_.data() + (size_t(y) * w + x) * 4;
      return Rgba{p[0], p[1], p[2], p[3]};
    };
  }
  std::vector<uint8_t> pixels_;
};

TEST_F(TmxDrawTest, DrawsTheVisibleLayersWithTheirFlips) {
  RefPtr<TMXTiledMap> map = TMXTiledMap::create("town_csv.tmx");
  ASSERT_TRUE(map);
  const TMXMapInfo& info = map->getMapInfo();
  const Rgba black{0, 0, 0, 255};
  EXPECT_TRUE(showsLayer(info, *info.layer("background"), draw(map.get()), black));
  EXPECT_TRUE(errors.empty()) << errors[0];

  // The hidden meta layer, once shown, draws over the background.
  map->getLayer("background")->setVisible(false);
  map->getLayer("meta")->setVisible(true);
  EXPECT_TRUE(showsLayer(info, *info.layer("meta"), draw(map.get()), black));
}

// A map of one solid tile everywhere, scaled onto frames whose pixels do not
// divide the tiles evenly (a wide phone stretched, a 4:3 tablet letter-boxed,
// the town's ground on such screens): every pixel of the map shows the tile,
// none the clear colour between two tiles.
TEST(TmxSeamTest, NoGapBetweenSolidTilesAtAnyScale) {
  struct Case {
    int w, h;
    ResolutionPolicy policy;
  };
  const Case cases[] = {{585, 270, ResolutionPolicy::EXACT_FIT},   // 2340x1080 / 4
                        {256, 192, ResolutionPolicy::SHOW_ALL},    // 1024x768 / 4
                        {480, 270, ResolutionPolicy::EXACT_FIT},   // 1920x1080 / 4
                        {333, 187, ResolutionPolicy::EXACT_FIT}};  // nothing divides
  std::string csv;
  for (int k = 0; k < 10 * 6; ++k) csv += k ? ",1" : "1";
  const std::string xml = tinyMap(
      "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" columns=\"2\">"
      "<image source=\"tiles.png\" width=\"64\" height=\"64\"/></tileset>"
      "<layer name=\"background\" width=\"10\" height=\"6\"><data encoding=\"csv\">" + csv + "</data></layer>",
      "width=\"10\" height=\"6\"");
  const std::string oldRoot = FileUtils::assetRoot();
  FileUtils::setAssetRoot(kTmxData);
  TextureCache::instance().clear();
  for (const Case& c : cases) {
    Renderer& r = Renderer::instance();
    if (!r.initOffscreen(c.w, c.h)) GTEST_SKIP() << "no off-screen renderer";
    r.setDesignResolution(Size(320, 192), c.policy);
    {
      RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(xml, "solid.tmx");
      ASSERT_TRUE(map);
      r.beginFrame(Color4B(255, 0, 255, 255));
      map->visit(r, VisitState{});
      r.endFrame();
    }
    const Vec2 lo = r.designToOutput(Vec2(0, 192)), hi = r.designToOutput(Vec2(320, 0));
    int w = 0, h = 0;
    const std::vector<uint8_t> px = r.readPixels(&w, &h);
    int gaps = 0, firstX = -1, firstY = -1;
    for (int y = int(std::ceil(lo.y)); y < int(hi.y); ++y)
      for (int x = int(std::ceil(lo.x)); x < int(hi.x); ++x) {
        const uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
        if (p[0] == 255 && p[1] == 0 && p[2] == 255 && ++gaps == 1) firstX = x, firstY = y;
      }
    EXPECT_EQ(gaps, 0) << c.w << "x" << c.h << ": first gap pixel at (" << firstX << ", " << firstY << ")";
    r.shutdown();
    AutoreleasePool::instance().drain();
  }
  TextureCache::instance().clear();
  FileUtils::setAssetRoot(oldRoot);
}

}  // namespace
}  // namespace eng::test

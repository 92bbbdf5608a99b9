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
  // The tile object of "decor" stands on cell (2, 2), over the layers.
  PixelAt all = draw(map.get());
  EXPECT_TRUE(close(all(2 * 32 + 16, 2 * 32 + 16), fixtureColour(5)));
  Node* decor = map->getChildByName("decor");
  ASSERT_NE(decor, nullptr);
  decor->setVisible(false);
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

// A 4 x 3 map of 32 px cells over the fixture image tiles.png (red, green /
// blue, yellow tiles of 32 px), with the given tile sets and CSV cells.
std::string inlineMap(const std::string& tilesets, const std::string& csv) {
  return "<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"32\" tileheight=\"32\">" + tilesets +
         "<layer name=\"l\" width=\"4\" height=\"3\"><data encoding=\"csv\">" + csv + "</data></layer></map>";
}

TEST_F(TmxDrawTest, TransparentColoursAndSubRectanglesShowAsTiledShowsThem) {
  // The atlas with red as its transparent colour; an image collection whose
  // tiles show parts of the same image (Tiled 1.9's x, y, width, height).
  const std::string sets =
      "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"4\" columns=\"2\">"
      "<image source=\"tiles.png\" trans=\"#c82828\" width=\"64\" height=\"64\"/></tileset>"
      "<tileset firstgid=\"5\" name=\"c\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"2\" columns=\"0\">"
      "<tile id=\"0\" x=\"32\" y=\"32\" width=\"32\" height=\"32\"><image source=\"tiles.png\" width=\"64\" height=\"64\"/></tile>"
      "<tile id=\"1\" x=\"0\" y=\"32\" width=\"32\" height=\"32\"><image source=\"tiles.png\" width=\"64\" height=\"64\"/></tile>"
      "</tileset>";
  RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(inlineMap(sets, "1,2,5,6,\n0,0,0,0,\n0,0,0,0"), "inline.tmx");
  ASSERT_TRUE(map) << errors[0];
  PixelAt px = draw(map.get());
  const Rgba black{0, 0, 0, 255};
  EXPECT_TRUE(close(px(16, 16), black));               // red, the transparent colour: not drawn
  EXPECT_TRUE(close(px(2, 2), {255, 255, 255, 255}));  // its white mark stays
  EXPECT_TRUE(close(px(48, 16), fixtureColour(2)));    // green
  EXPECT_TRUE(close(px(80, 16), fixtureColour(4)));    // the bottom-right quarter: yellow, not the whole image
  EXPECT_TRUE(close(px(112, 16), fixtureColour(3)));   // the bottom-left quarter: blue
  EXPECT_TRUE(errors.empty()) << errors[0];
}

}  // namespace
}  // namespace eng::test

// Drawing: visible tile layers draw their tiles from the tile-set images,
// flipped as their GIDs say; hidden layers draw nothing.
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

}  // namespace
}  // namespace eng::test

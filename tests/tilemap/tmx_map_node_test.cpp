// The map as a node: the queries the game makes of it.
#include "engine/tilemap/TMXTiledMap.h"
#include "tmx_test_support.h"

namespace eng::test {
namespace {

TEST_F(TmxTest, AMapNodeAnswersTheGamesQueries) {
  RefPtr<TMXTiledMap> map = TMXTiledMap::create("town_zlib.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getMapSize(), Size(4, 3));
  EXPECT_EQ(map->getTileSize(), Size(32, 32));
  EXPECT_EQ(map->getContentSize(), Size(128, 96));
  EXPECT_EQ(map->getProperty("title").asString(), "test town");
  EXPECT_EQ(map->getProperty("nothing").asInt(), 0);

  // Layers are children in file order, named after the layer; "meta" starts hidden.
  TMXLayer* bg = map->getLayer("background");
  TMXLayer* meta = map->getLayer("meta");
  ASSERT_TRUE(bg && meta);
  EXPECT_EQ(map->getChildByName("background"), bg);
  EXPECT_LT(bg->getLocalZOrder(), meta->getLocalZOrder());
  EXPECT_TRUE(bg->isVisible());
  EXPECT_FALSE(meta->isVisible());
  meta->setVisible(true);
  EXPECT_TRUE(meta->isVisible());
  EXPECT_EQ(bg->getLayerSize(), Size(4, 3));
  EXPECT_EQ(bg->getContentSize(), Size(128, 96));
  EXPECT_EQ(map->getLayer("nothing"), nullptr);

  // GIDs by (column, row from the top); anything outside the layer reads 0.
  EXPECT_EQ(bg->getTileGIDAt(Vec2(3, 0)), 5u);
  EXPECT_EQ(bg->getTileGIDAt(Vec2(0, 2)), 1u);
  uint32_t flags = 0;
  EXPECT_EQ(bg->getTileGIDAt(Vec2(3, 1), &flags), 3u);
  EXPECT_EQ(flags, kTMXFlippedHorizontally);
  for (Vec2 outside : {Vec2(-1, 0), Vec2(0, -1), Vec2(4, 0), Vec2(0, 3), Vec2(39, 2), Vec2(-0.5f, 0),
                       Vec2(1e30f, 1), Vec2(std::nanf(""), 0)})
    EXPECT_EQ(bg->getTileGIDAt(outside), 0u) << outside.x << "," << outside.y;

  // Tile properties by GID as a ValueMap; a GID without properties gives a null Value.
  EXPECT_EQ(map->getPropertiesForGID(1).asValueMap().at("AudioMsg").asString(), "stone");
  EXPECT_TRUE(map->getPropertiesForGID(4).isNull());
  EXPECT_TRUE(map->getPropertiesForGID(999).asValueMap().empty());

  // Object groups by name.
  TMXObjectGroup* props = map->getObjectGroup("propsPos");
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props->getProperty("SwordsTime").asString(), "5|6|7");
  EXPECT_EQ(props->getProperty("nothing").asString(), "");
  ASSERT_EQ(props->getObjects().size(), 2u);
  EXPECT_EQ(valueAt(props->getObjects()[1].asValueMap(), "type").asString(), "swords");
  EXPECT_FLOAT_EQ(valueAt(map->getObjectGroup("hero")->getObject("player"), "y").asFloat(), 32);
  EXPECT_EQ(map->getObjectGroup("boss"), nullptr);
}

TEST_F(TmxTest, AMapThatCannotBeReadGivesNullAndOneLine) {
  EXPECT_EQ(TMXTiledMap::create("TiledMaps/TownMap/misson99.tmx"), nullptr);
  EXPECT_EQ(TMXTiledMap::createWithXML("<map", "inline.tmx"), nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("TiledMaps/TownMap/misson99.tmx"), std::string::npos);
  EXPECT_NE(errors[1].find("inline.tmx"), std::string::npos);
}

TEST_F(TmxTest, ALayerOffsetMovesItsNode) {
  RefPtr<TMXTiledMap> map = TMXTiledMap::createWithXML(
      tinyMap(csvLayer("l", "0,0,0,0", "offsetx=\"5\" offsety=\"7\"")), "offset.tmx");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->getLayer("l")->getPosition(), Vec2(5, -7));  // file offsets point down
}

}  // namespace
}  // namespace eng::test

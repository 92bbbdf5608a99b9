// Reading TMX files: every layer encoding gives the same map, with typed
// properties, objects in bottom-left coordinates, external tile sets and
// flip bits.
#include "tmx_test_support.h"

namespace eng::test {
namespace {

// One set of expectations runs against five files that differ in how their layer data is stored,
// so a decoder that disagrees with the others fails under its own parameter.
class TmxEncodingTest : public TmxTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Encodings, TmxEncodingTest, ::testing::Values("csv", "xml", "base64", "zlib", "gzip"));

TEST_P(TmxEncodingTest, ReadsTheWholeMap) {
  auto map = loadTMX(std::string("town_") + GetParam() + ".tmx");
  ASSERT_TRUE(map);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(map->mapSize, Size(4, 3));
  EXPECT_EQ(map->tileSize, Size(32, 32));

  // Tiles: rows counted from the top, flip bits masked off but still reported.
  const TMXLayerInfo* bg = map->layer("background");
  ASSERT_NE(bg, nullptr);
  EXPECT_TRUE(bg->visible);
  // want[0] is the top row. GID 5 lies in the second tile set, whose firstGid is 5, so it is that
  // set's tile 0.
  const uint32_t want[3][4] = {{0, 0, 0, 5}, {2, 0, 0, 3}, {1, 1, 2, 4}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bg->gidAt(x, y), want[y][x]) << x << "," << y;
  // The same variable serves both calls on purpose: after H | D from cell (3, 2), cell (2, 2) must
  // report V alone, so gidAt has to overwrite the flags, not OR into them.
  uint32_t flags = 0;
  EXPECT_EQ(bg->gidAt(3, 2, &flags), 4u);
  EXPECT_EQ(flags, kTMXFlippedHorizontally | kTMXFlippedDiagonally);
  EXPECT_EQ(bg->gidAt(2, 2, &flags), 2u);
  EXPECT_EQ(flags, kTMXFlippedVertically);
  EXPECT_TRUE(valueAt(bg->properties, "solid").asBool());

  // A hidden layer is still read in full; visibility is only a flag on it.
  const TMXLayerInfo* meta = map->layer("meta");
  ASSERT_NE(meta, nullptr);
  EXPECT_FALSE(meta->visible);
  EXPECT_EQ(meta->gidAt(1, 1), 4u);

  // Map properties, typed; a multi-line string kept whole.
  EXPECT_EQ(valueAt(map->properties, "level").getType(), Value::Type::INTEGER);
  EXPECT_EQ(valueAt(map->properties, "level").asInt(), 1);
  EXPECT_EQ(valueAt(map->properties, "title").asString(), "test town");
  EXPECT_EQ(valueAt(map->properties, "note").asString(), "line one\nline two");
  EXPECT_EQ(valueAt(map->properties, "missing").asString(), "");

  // Tile properties by GID, across the embedded and the external tile set.
  const ValueMap* stone = map->propertiesForGid(1);
  ASSERT_NE(stone, nullptr);
  EXPECT_EQ(valueAt(*stone, "AudioMsg").asString(), "stone");
  EXPECT_EQ(valueAt(*stone, "hard").asInt(), 3);
  EXPECT_TRUE(valueAt(*stone, "slippery").asBool());
  EXPECT_FLOAT_EQ(valueAt(*stone, "friction").asFloat(), 0.5f);
  // Colour and file properties arrive as plain strings, with the colour's alpha digits still in
  // front.
  EXPECT_EQ(valueAt(*stone, "tint").asString(), "#ff00ff00");
  EXPECT_EQ(valueAt(*stone, "sound").asString(), "sfx/step.wav");
  EXPECT_EQ(valueAt(*map->propertiesForGid(2), "AudioMsg").asString(), "grass");
  // A tile without properties gives a null pointer, not an empty map, so callers must check before
  // they dereference.
  EXPECT_EQ(map->propertiesForGid(3), nullptr);
  // The lookup ignores flip bits: a raw GID of 5 with the vertical flag finds the same properties
  // as 5.
  EXPECT_EQ(valueAt(*map->propertiesForGid(5 | kTMXFlippedVertically), "kind").asString(), "deco");

  ASSERT_EQ(map->tilesets.size(), 2u);
  EXPECT_EQ(map->tilesets[0].imagePath, "tiles.png");
  EXPECT_EQ(valueAt(map->tilesets[0].properties, "set").asString(), "terrain");
  EXPECT_EQ(map->tilesets[1].name, "deco");
  EXPECT_EQ(map->tilesets[1].firstGid, 5u);
  EXPECT_EQ(map->tilesets[1].imagePath, "deco.png");
}

// The group must exist, as the pointer is not checked; at() throws on an index past the end. The
// result is held by reference, so the map must stay alive while it is used.
const ValueMap& object(const TMXMapInfo& m, const std::string& group, size_t i) {
  return m.objectGroup(group)->objects.at(i).asValueMap();
}

TEST_F(TmxTest, ObjectsHaveTheirLowerLeftCornerInBottomLeftPixels) {
  auto map = loadTMX("town_csv.tmx");
  ASSERT_TRUE(map);
  // Map 96 px high; the hero rectangle's top is 22 px below the map top, 42 px tall.
  const ValueMap& hero = object(*map, "hero", 0);
  EXPECT_EQ(valueAt(hero, "name").asString(), "player");
  EXPECT_EQ(valueAt(hero, "type").asString(), "start");
  EXPECT_FLOAT_EQ(valueAt(hero, "x").asFloat(), 32);
  // The file's y points down to the top edge, so the lower edge is the map height minus top minus
  // height: 96 - 22 - 42 = 32.
  EXPECT_FLOAT_EQ(valueAt(hero, "y").asFloat(), 96 - 22 - 42);
  EXPECT_FLOAT_EQ(valueAt(hero, "width").asFloat(), 32);
  EXPECT_FLOAT_EQ(valueAt(hero, "height").asFloat(), 42);

  // "type" from the type attribute or the newer class attribute; group properties; file order.
  const TMXObjectGroupInfo* props = map->objectGroup("propsPos");
  ASSERT_EQ(props->objects.size(), 2u);
  EXPECT_EQ(valueAt(object(*map, "propsPos", 0), "type").asString(), "recover");
  EXPECT_EQ(valueAt(object(*map, "propsPos", 1), "type").asString(), "swords");
  EXPECT_EQ(valueAt(object(*map, "propsPos", 1), "name").asString(), "");
  // The reader keeps the separators and leaves any splitting to the caller.
  EXPECT_EQ(valueAt(props->properties, "RecoverTime").asString(), "10|20|9");

  // Object properties join the value map; they never replace the geometry.
  const ValueMap& platform = object(*map, "elevatorOrgan", 0);
  const ValueMap& trigger = object(*map, "elevatorOrgan", 1);
  EXPECT_EQ(valueAt(platform, "name").asString(), "platform");
  EXPECT_EQ(valueAt(platform, "ani").asString(), "band");
  EXPECT_EQ(valueAt(platform, "steps").asInt(), 3);
  // "ani" is set on the platform only; reading it as empty here shows that one object's properties
  // don't carry over to the next.
  EXPECT_EQ(valueAt(trigger, "ani").asString(), "");
  EXPECT_FLOAT_EQ(valueAt(trigger, "x").asFloat(), 100);

  // A tile object's file y is already its bottom edge.
  const ValueMap& deco = object(*map, "decor", 0);
  EXPECT_EQ(valueAt(deco, "gid").asInt(), 5);
  // Only the flip of the axis applies, with no height subtracted: a result of 0 means the file's y
  // is 96, the map's full height.
  EXPECT_FLOAT_EQ(valueAt(deco, "y").asFloat(), 0);

  EXPECT_EQ(map->objectGroup("boss"), nullptr);
}

TEST_F(TmxTest, GroupLayersAreFlattenedWithTheirOffsetsAndVisibility) {
  // Two nested groups, to show how values combine on the way down: offsets add, opacities
  // multiply, and a hidden outer group hides what is inside it.
  std::string xml = tinyMap(
      "<group name=\"g\" offsetx=\"10\" offsety=\"4\" visible=\"0\" opacity=\"0.5\">"
      "  <group name=\"inner\" offsetx=\"1\">" +
      csvLayer("deep", "1,0,0,1", "opacity=\"0.5\"") +
      "    <objectgroup name=\"things\"><object x=\"0\" y=\"0\" width=\"8\" height=\"8\"/></objectgroup>"
      "  </group>"
      "</group>" +
      csvLayer("top", "0,0,0,0"));
  auto map = parseTMX(xml, "g.tmx");
  ASSERT_TRUE(map);
  // The groups leave no entries of their own; just "deep" and "top" remain, in file order.
  ASSERT_EQ(map->layers.size(), 2u);
  EXPECT_EQ(map->layers[0].name, "deep");
  EXPECT_FALSE(map->layers[0].visible);
  // 0.5 from the outer group times 0.5 from the layer; the inner group sets none and counts as 1.
  EXPECT_FLOAT_EQ(map->layers[0].opacity, 0.25f);
  // x is 10 + 1 and y is 4 + 0. The offset keeps the file's downward y here; the map node negates
  // it when it places the layer.
  EXPECT_EQ(map->layers[0].offset, Vec2(11, 4));
  EXPECT_TRUE(map->layers[1].visible);
  const ValueMap& thing = map->objectGroup("things")->objects[0].asValueMap();
  // Objects have the group offset folded into their coordinates: x is 0 + 11, and y is 64 - 4 - 8
  // = 52 in a map 64 px high.
  EXPECT_FLOAT_EQ(valueAt(thing, "x").asFloat(), 11);
  EXPECT_FLOAT_EQ(valueAt(thing, "y").asFloat(), 64 - 4 - 8);
}

TEST_F(TmxTest, ExternalTileSetsResolveRelativeToTheFileThatNamesThem) {
  // The key is the path the reader must ask for: "sets/a.tsx" taken from the directory of
  // maps/level.tmx.
  MemoryFiles fs;
  fs.files["maps/sets/a.tsx"] =
      "<tileset name=\"a\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">"
      "<image source=\"../../art/a.png\" width=\"32\" height=\"32\"/></tileset>";
  std::string xml = tinyMap("<tileset firstgid=\"1\" source=\"sets/a.tsx\"/>" + csvLayer("l", "1,1,1,1"));
  auto map = parseTMX(xml, "maps/level.tmx", fs.reader());
  ASSERT_TRUE(map) << (errors.empty() ? "" : errors[0]);
  // The image path starts from the tile set's directory, not the map's: from maps/sets, the two
  // ".." steps lead back to the root, leaving art/a.png.
  EXPECT_EQ(map->tilesets[0].imagePath, "art/a.png");
}

}  // namespace
}  // namespace eng::test

// Bad maps give no map and exactly one error line naming the file and the fault.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tmx_test_support.h"

namespace eng::test {
namespace {

// Feeds broken maps to the TMX parser and checks that each gives no map and one error line with
// the map's name and the expected fault. Small helpers build the XML fragments, two tables pair
// each input with a piece of its message, and a parameterised test runs through each table. Inline
// maps and tile-set references are served from memory. The last tests go through loadTMX and real
// files, to check which folders a map may refer to.
std::string layerB64(const std::string& payload, const std::string& compression = "") {
  // With no compression given the attribute is left out altogether. The payload goes in as it
  // stands, so callers compress and encode it first.
  std::string c = compression.empty() ? "" : " compression=\"" + compression + "\"";
  return "<layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"base64\"" + c + ">" + payload +
         "</data></layer>";
}

std::string tileset(const std::string& attrs, const std::string& body = "") {
  return "<tileset " + attrs + ">" + body + "</tileset>";
}

std::string objectGroup(const std::string& objectAttrs) {
  return "<objectgroup name=\"g\"><object " + objectAttrs + "/></objectgroup>";
}

std::string property(const std::string& attrs) {
  return "<properties><property " + attrs + "/></properties>";
}

struct BadCase {
  // Also becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string xml;
  // Searched for anywhere in the line, so it should be specific enough not to match the message of
  // another fault.
  const char* fault;  // part of the expected message
};

// GoogleTest finds this by argument type and prints the case's name in place of a dump of the
// struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// These constants are initialised from top to bottom and kZlib is made from kFourGids, so their
// order matters. They also have to stand above the code that builds the table from them.
const std::string kGood = tinyMap(csvLayer("l", "1,2,3,4"));
const std::string kFourGids = gidBytes({1, 2, 3, 4});
const std::string kZlib = zlibOf(kFourGids);
const std::string kTs = "firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\"";

// Each entry aims at one fault, with the rest of the map sound, so that the expected message is
// the one that comes up. The 2 x 2 layers need 4 tiles, so lists of 3 and 5 test both sides of the
// limit. In "absurd_area" the complaint is about the product of the sides: 65536 x 65536 is 2^32
// cells. "csv_gid_overflow" uses a number that does not fit in 32 bits.
std::vector<BadCase> badCases() {
  // "tileset_past_last_gid" starts at 268435450 and has 16 tiles, so its last GID would be
  // 268435465, above the 28-bit limit of 268435455. "base64_partial_gid" cuts 16 bytes to 15,
  // which leaves the fourth GID incomplete. "zlib_far_too_short" declares 2000 x 2000 tiles, or
  // 16,000,000 bytes of GIDs, for a payload that unpacks to 16.
  return {
      {"empty", "", "XML error"},
      {"not_xml", "hello", "XML error"},
      {"truncated_xml", kGood.substr(0, kGood.size() / 2), "XML error"},
      {"wrong_root", "<tileset/>", "root element is not <map>"},
      {"missing_width", tinyMap("", "height=\"2\""), "missing attribute width"},
      {"width_not_a_number", tinyMap("", "width=\"abc\" height=\"2\""), "width 'abc' is not a whole number"},
      {"absurd_width", tinyMap("", "width=\"100000000\" height=\"2\""), "width 100000000 is out of range"},
      {"absurd_area", tinyMap("", "width=\"65536\" height=\"65536\""), "too large"},
      {"negative_height", tinyMap("", "width=\"2\" height=\"-3\""), "height -3 is out of range"},
      {"zero_tile_width",
       "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"0\" tileheight=\"32\"/>",
       "tilewidth 0 is out of range"},
      {"isometric", "<map orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"32\" tileheight=\"32\"/>",
       "orientation 'isometric'"},
      {"infinite", tinyMap("", "width=\"2\" height=\"2\" infinite=\"1\""), "infinite maps"},
      {"csv_too_short", tinyMap(csvLayer("l", "1,2,3")), "holds 3 tiles, the layer needs 4"},
      {"csv_too_long", tinyMap(csvLayer("l", "1,2,3,4,5")), "longer than the layer"},
      {"csv_garbage", tinyMap(csvLayer("l", "1,x,3,4")), "bad CSV"},
      {"csv_empty_field", tinyMap(csvLayer("l", "1,,3,4")), "bad CSV"},
      {"csv_gid_overflow", tinyMap(csvLayer("l", "1,2,3,99999999999")), "GID out of range"},
      {"xml_tiles_short",
       tinyMap("<layer name=\"l\" width=\"2\" height=\"2\"><data><tile gid=\"1\"/></data></layer>"),
       "holds 1 tiles"},
      {"xml_tile_bad_gid",
       tinyMap("<layer name=\"l\" width=\"2\" height=\"2\"><data><tile gid=\"-1\"/><tile/><tile/><tile/></data></layer>"),
       "gid -1 is out of range"},
      {"no_data", tinyMap("<layer name=\"l\" width=\"2\" height=\"2\"/>"), "layer 'l': no <data>"},
      {"absurd_layer",
       tinyMap("<layer name=\"l\" width=\"100000000\" height=\"2\"><data encoding=\"csv\">1</data></layer>"),
       "layer 'l': width 100000000 is out of range"},
      {"unknown_encoding",
       tinyMap("<layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"hex\">00</data></layer>"),
       "encoding 'hex' is not supported"},
      {"chunked", tinyMap("<layer name=\"l\"><data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data></layer>"),
       "chunked"},
      {"bad_base64", tinyMap(layerB64("@@@@")), "bad base64"},
      {"base64_misplaced_padding", tinyMap(layerB64("AQ==AAAA")), "bad base64"},
      {"base64_wrong_length", tinyMap(layerB64(base64Of(gidBytes({1, 2, 3})))), "holds 3 tiles"},
      {"base64_partial_gid", tinyMap(layerB64(base64Of(kFourGids.substr(0, 15)))), "whole number of GIDs"},
      {"bad_zlib", tinyMap(layerB64(base64Of("this is not zlib data"), "zlib")), "bad zlib"},
      {"truncated_zlib", tinyMap(layerB64(base64Of(kZlib.substr(0, kZlib.size() - 6)), "zlib")), "truncated"},
      {"zlib_too_long", tinyMap(layerB64(base64Of(zlibOf(gidBytes({1, 2, 3, 4, 5}))), "zlib")), "longer"},
      {"zlib_too_short", tinyMap(layerB64(base64Of(zlibOf(gidBytes({1, 2}))), "zlib")), "holds 2 tiles"},
      {"zlib_far_too_short",
       tinyMap("<layer name=\"l\" width=\"2000\" height=\"2000\"><data encoding=\"base64\" compression=\"zlib\">" +
                   base64Of(kZlib) + "</data></layer>",
               "width=\"2000\" height=\"2000\""),
       "too short for the layer"},
      {"zlib_labelled_gzip", tinyMap(layerB64(base64Of(kZlib), "gzip")), "bad gzip"},
      {"zstd", tinyMap(layerB64(base64Of(kZlib), "zstd")), "compression 'zstd' is not supported"},
      {"csv_compressed",
       tinyMap("<layer name=\"l\" width=\"2\" height=\"2\"><data encoding=\"csv\" compression=\"zlib\">1,2,3,4</data></layer>"),
       "cannot be compressed"},
      {"property_bad_int", tinyMap(property("name=\"n\" type=\"int\" value=\"abc\"")), "property 'n': 'abc' is not an int"},
      {"property_int_overflow", tinyMap(property("name=\"n\" type=\"int\" value=\"9999999999\"")), "is not an int"},
      {"property_bad_float", tinyMap(property("name=\"n\" type=\"float\" value=\"1.5x\"")), "is not a float"},
      {"property_nan", tinyMap(property("name=\"n\" type=\"float\" value=\"nan\"")), "is not a float"},
      {"property_bad_bool", tinyMap(property("name=\"n\" type=\"bool\" value=\"maybe\"")), "is not a bool"},
      {"property_bad_colour", tinyMap(property("name=\"n\" type=\"color\" value=\"red\"")), "is not a colour"},
      {"property_unknown_type", tinyMap(property("name=\"n\" type=\"vector\" value=\"1\"")), "unknown type 'vector'"},
      {"property_without_name", tinyMap(property("value=\"1\"")), "has no name"},
      {"tileset_no_firstgid", tinyMap(tileset("name=\"t\" tilewidth=\"32\" tileheight=\"32\"")), "missing attribute firstgid"},
      {"tileset_no_tile_width", tinyMap(tileset("firstgid=\"1\" name=\"t\" tileheight=\"32\"")), "tile set 't': missing attribute tilewidth"},
      {"tileset_past_last_gid", tinyMap(tileset("firstgid=\"268435450\" name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"16\"")), "run past the largest GID"},
      {"tileset_image_without_source", tinyMap(tileset(kTs, "<image width=\"64\" height=\"64\"/>")), "<image> without a source"},
      {"tileset_image_climbs_out", tinyMap(tileset(kTs, "<image source=\"../../../etc/x.png\"/>")), "leads out of the asset folder"},
      {"tileset_image_absolute", tinyMap(tileset(kTs, "<image source=\"/etc/x.png\"/>")), "is absolute"},
      {"tileset_tile_bad_id", tinyMap(tileset(kTs, "<tile id=\"-2\"/>")), "id -2 is out of range"},
      {"object_nan", tinyMap(objectGroup("x=\"nan\" y=\"0\"")), "x 'nan' is not a number"},
      {"object_far_away", tinyMap(objectGroup("x=\"1e20\" y=\"0\"")), "out of range"},
      {"object_negative_size", tinyMap(objectGroup("x=\"0\" y=\"0\" width=\"-5\"")), "negative size"},
      {"bad_visible", tinyMap(csvLayer("l", "1,2,3,4", "visible=\"perhaps\"")), "visible 'perhaps' is not 0 or 1"},
  };
}

// TmxTest brings the collected error lines and the parameter interface brings GetParam(), so that
// table tests and plain tests share one set-up.
class TmxBadInputTest : public TmxTest, public ::testing::WithParamInterface<BadCase> {};

// Naming the tests after their cases lets a single one be picked with a filter, and keeps the
// names steady when entries are added in between.
INSTANTIATE_TEST_SUITE_P(Cases, TmxBadInputTest, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TmxBadInputTest, GivesNoMapAndOneLine) {
  // A reader with no files: these maps must fail on their own text, not on something found on
  // disk.
  MemoryFiles none;
  auto map = parseTMX(GetParam().xml, "maps/bad.tmx", none.reader());
  EXPECT_FALSE(map);
  // Stops the test when the count is wrong, because the lines below index the first entry. A
  // second line for the same fault fails as well.
  ASSERT_EQ(errors.size(), 1u);
  // The file name is the one passed to parseTMX. No such file exists, and the name serves for
  // messages and for resolving references.
  EXPECT_NE(errors[0].find("tile map maps/bad.tmx: "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().fault), std::string::npos) << errors[0];
}

// The control for the table: the sound map that "truncated_xml" cuts in half parses without an
// error, so that case fails because of the cut.
TEST_F(TmxTest, TheGoodMapOfTheTableIsGood) {
  EXPECT_TRUE(parseTMX(kGood, "maps/bad.tmx"));
  EXPECT_TRUE(errors.empty());
}

// Tile-set files that refer to each other, or that cannot be found.
struct RefCase {
  const char* name;
  // Path to content, as the reader serves them. The paths start at the asset root, so they include
  // the map's folder maps/.
  std::map<std::string, std::string> files;
  // Written into the map as it stands and resolved against the map's folder: "none.tsx" is looked
  // for as maps/none.tsx.
  const char* source;
  const char* fault;
};

void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

// A tile-set file that holds nothing but a reference to another one, the link from which the loops
// and chains are built.
std::string tsxRef(const std::string& source) { return "<tileset source=\"" + source + "\"/>"; }

// "loop" goes from a to b and back to a. In "too_deep" the fifth file names 6.tsx, which is not
// served, so the depth limit has to strike before that read is tried. "climbs_out" and "absolute"
// serve no files either: the path must be refused before reading, or the message would be that the
// file cannot be read.
std::vector<RefCase> refCases() {
  return {
      {"missing", {}, "none.tsx", "cannot read tile set 'maps/none.tsx'"},
      {"self", {{"maps/a.tsx", tsxRef("a.tsx")}}, "a.tsx", "refers back to itself"},
      {"loop", {{"maps/a.tsx", tsxRef("b.tsx")}, {"maps/b.tsx", tsxRef("a.tsx")}}, "a.tsx", "refers back to itself"},
      {"too_deep",
       {{"maps/1.tsx", tsxRef("2.tsx")}, {"maps/2.tsx", tsxRef("3.tsx")}, {"maps/3.tsx", tsxRef("4.tsx")},
        {"maps/4.tsx", tsxRef("5.tsx")}, {"maps/5.tsx", tsxRef("6.tsx")}},
       "1.tsx", "too deeply"},
      {"climbs_out", {}, "../../secret.tsx", "leads out of the asset folder"},
      {"absolute", {}, "/etc/passwd", "is absolute"},
      {"not_a_tileset", {{"maps/m.tsx", "<map/>"}}, "m.tsx", "root element is not <tileset>"},
      {"broken_xml", {{"maps/x.tsx", "<tileset name=\"x\""}}, "x.tsx", "tile set 'maps/x.tsx': XML error"},
  };
}

class TmxBadReferenceTest : public TmxTest, public ::testing::WithParamInterface<RefCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, TmxBadReferenceTest, ::testing::ValuesIn(refCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TmxBadReferenceTest, GivesNoMapAndOneLine) {
  MemoryFiles fs{GetParam().files};
  // The map itself is sound apart from the reference, so the fault comes from resolving the source
  // or from the file behind it.
  std::string xml = tinyMap("<tileset firstgid=\"1\" source=\"" + std::string(GetParam().source) + "\"/>");
  auto map = parseTMX(xml, "maps/level.tmx", fs.reader());
  EXPECT_FALSE(map);
  ASSERT_EQ(errors.size(), 1u);
  // The line starts with the map's name even when the fault lies in a tile-set file, so the reader
  // knows which map failed to load.
  EXPECT_NE(errors[0].find("tile map maps/level.tmx: "), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().fault), std::string::npos) << errors[0];
}

TEST_F(TmxTest, AMissingFileGivesOneLine) {
  EXPECT_FALSE(loadTMX("no/such/map.tmx"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no/such/map.tmx"), std::string::npos);
}

// A map a user opens from outside the asset folder, in the editor's layout
// (maps/ beside tilesets/): its own folder only, unless a wider one is named;
// never through a symbolic link that leads out.
TEST_F(TmxTest, AViewedMapUsesTheFolderItIsAllowed) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("velmora_tiled_layout_" + std::to_string(::getpid()));
  fs::create_directories(root / "maps");
  fs::create_directories(root / "tilesets");
  const std::string tsx = "<tileset name=\"t\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\">"
                          "<image source=\"t.png\" width=\"32\" height=\"32\"/></tileset>";
  { std::ofstream(root / "tilesets/t.tsx") << tsx; }
  { std::ofstream(root.string() + "_outside.tsx") << tsx; }
  // The link lies inside tilesets/ but its target is a sound tile set beside the root folder, so
  // only following the link shows that it leads out.
  fs::create_symlink(root.string() + "_outside.tsx", root / "tilesets/link.tsx");
  // Writes a one-tile map that refers to the given tile set and returns its path. The stream is a
  // temporary, so the file is closed before the path is handed out.
  auto mapUsing = [&](const std::string& tileset) {
    const fs::path m = root / "maps" / (tileset + ".tmx");
    std::ofstream(m) << "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"32\" tileheight=\"32\">"
                        "<tileset firstgid=\"1\" source=\"../tilesets/" + tileset + ".tsx\"/>"
                        "<layer name=\"l\" width=\"1\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>";
    return m.string();
  };
  const std::string plain = mapUsing("t"), linked = mapUsing("link");
  // With no wider folder named the map may use only maps/, and ../tilesets/t.tsx lies outside it.
  // The message has to name the option that widens the folder.
  EXPECT_FALSE(loadTMX(plain));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("--asset-root"), std::string::npos) << errors[0];

  setTMXReferenceFolder(root.string());
  // The refusal above left a line behind, and the counts below start from zero.
  errors.clear();
  auto map = loadTMX(plain);
  ASSERT_TRUE(map) << errors[0];
  // The image path is resolved from the tile set's folder, not the map's. The image is never
  // created here, so loading the map must not depend on its being there.
  EXPECT_EQ(map->tilesets[0].imagePath, (root / "tilesets/t.png").string());
  // The path as written lies within the allowed folder, so comparing names alone would let it
  // through.
  EXPECT_FALSE(loadTMX(linked));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("symbolic link"), std::string::npos) << errors[0];
  // The setting outlasts the loads, as the two above show, so it is set back for the tests that
  // follow.
  setTMXReferenceFolder("");
  fs::remove_all(root);
  // remove_all deletes the link but not the file it points to, which lies beside the folder and is
  // removed on its own.
  fs::remove(root.string() + "_outside.tsx");
}

}  // namespace
}  // namespace eng::test

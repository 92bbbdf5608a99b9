/*
 * Turns the raw text of TMX attributes, properties, colours and file references into checked
 * values, and throws a Fault at the first bad one. The small parse helpers only report success;
 * their callers know the element, so they build the message and call fail. readProperties and
 * readProperty call each other to follow class properties, passing a depth that bounds the
 * recursion. References are checked twice, first as text and then on disk.
 */
#include "engine/tilemap/TMXReadSupport.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/core/FileUtils.h"

namespace eng::tmx {

namespace fs = std::filesystem;

void fail(const std::string& what) { throw Fault{what}; }

namespace {

std::string quoted(const char* s) { return std::string("'") + s + "'"; }

// from_chars takes no leading space or plus sign, and the end check demands that the whole text is
// used, so "", " 12", "+12" and "12px" all fail. For "12px" out already holds 12, so callers must
// not use it after a false return.
bool parseLong(const char* s, long& out) {
  const char* end = s + std::char_traits<char>::length(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end && r.ptr != s;
}

// from_chars also accepts "inf" and "nan"; isfinite turns those away, so later arithmetic and
// range checks see ordinary numbers.
bool parseDouble(const char* s, double& out) {
  const char* end = s + std::char_traits<char>::length(s);
  auto r = std::from_chars(s, end, out);
  return r.ec == std::errc() && r.ptr == end && r.ptr != s && std::isfinite(out);
}

// The return value says whether the word was recognised, not what it meant: "0" sets out to false
// and still returns true.
bool parseBool(const char* s, bool& out) {
  std::string v = s;
  if (v == "true" || v == "1") return out = true, true;
  if (v == "false" || v == "0") return out = false, true;
  return false;
}

bool isColor(const std::string& s) {
  if (s.empty()) return true;  // Tiled writes "" for an unset colour
  // Six or eight digits may follow the '#': "#ff8800" has 7 characters, "#80ff8800" has 9.
  if (s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
  // The cast matters because isxdigit is undefined for negative values, which bytes above 127
  // become where char is signed.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit((unsigned char)s[i])) return false;
  return true;
}

// Converts one property by its declared type, treating a missing type as a string. `at` grows with
// each nested class, so a message names the whole chain of properties.
Value readProperty(pugi::xml_node p, const std::string& where, int depth) {
  std::string name = p.attribute("name").value();
  std::string type = p.attribute("type").value();
  std::string at = where + " property '" + name + "'";
  // Multi-line strings are written as element text instead of a value attribute.
  const char* text = p.attribute("value") ? p.attribute("value").value() : p.text().get();
  if (type.empty() || type == "string" || type == "file") return std::string(text);
  if (type == "int" || type == "object") {
    long v;
    // The int limits are checked before the cast, since long may be wider than int: 4294967297
    // would otherwise be cut down to 1.
    if (!parseLong(text, v) || v < INT_MIN || v > INT_MAX) fail(at + ": " + quoted(text) + " is not an int");
    return int(v);
  }
  if (type == "float") {
    double v;
    if (!parseDouble(text, v)) fail(at + ": " + quoted(text) + " is not a float");
    return v;
  }
  if (type == "bool") {
    bool v;
    if (!parseBool(text, v)) fail(at + ": " + quoted(text) + " is not a bool");
    return v;
  }
  if (type == "color") {
    if (!isColor(text)) fail(at + ": " + quoted(text) + " is not a colour");
    return std::string(text);
  }
  // A class keeps its members in a <properties> child of its own, so the property element becomes
  // the owner for the next level.
  if (type == "class") return readProperties(p, at, depth + 1);
  // fail never returns, which is why no value follows it.
  fail(at + ": unknown type " + quoted(type.c_str()));
}

}  // namespace

// Only a written value is held to lo..hi, both ends included. The default is returned as given,
// without a range check.
long intAttr(pugi::xml_node n, const char* name, long def, long lo, long hi, const std::string& where) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return def;
  long v;
  if (!parseLong(a.value(), v)) fail(where + ": " + name + " " + quoted(a.value()) + " is not a whole number");
  if (v < lo || v > hi)
    fail(where + ": " + name + " " + a.value() + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
  return v;
}

long requiredIntAttr(pugi::xml_node n, const char* name, long lo, long hi, const std::string& where) {
  if (!n.attribute(name)) fail(where + ": missing attribute " + name);
  // The default of 0 can't be returned here, because the attribute is already known to exist.
  return intAttr(n, name, 0, lo, hi, where);
}

double floatAttr(pugi::xml_node n, const char* name, double def, const std::string& where) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return def;
  double v;
  if (!parseDouble(a.value(), v)) fail(where + ": " + name + " " + quoted(a.value()) + " is not a number");
  if (std::fabs(v) > TMXLimits::kMaxCoordinate) fail(where + ": " + name + " " + a.value() + " is out of range");
  return v;
}

bool boolAttr(pugi::xml_node n, const char* name, bool def, const std::string& where) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return def;
  bool v;
  if (!parseBool(a.value(), v)) fail(where + ": " + name + " " + quoted(a.value()) + " is not 0 or 1");
  return v;
}

// Without a <properties> element the result is empty, whatever the depth; the nesting limit
// applies only when there is something to read. The property count is kept per owner, so each
// nested class starts again from zero.
ValueMap readProperties(pugi::xml_node owner, const std::string& where, int depth) {
  ValueMap out;
  pugi::xml_node props = owner.child("properties");
  if (!props) return out;
  if (depth > TMXLimits::kMaxNesting) fail(where + ": properties nested too deeply");
  int count = 0;
  for (pugi::xml_node p : props.children("property")) {
    if (++count > TMXLimits::kMaxPropertiesPerOwner) fail(where + ": too many properties");
    if (!p.attribute("name") || !*p.attribute("name").value()) fail(where + ": a property has no name");
    // When a name occurs twice, the later property replaces the earlier one.
    out[p.attribute("name").value()] = readProperty(p, where, depth);
  }
  return out;
}

std::string resolvePath(const std::string& fromFile, const std::string& ref, const ReadContext& ctx) {
  if (ref.empty()) fail("empty file reference");
  // A colon anywhere is refused, which covers drive letters and URL schemes as well as file names
  // that contain one.
  if (ref[0] == '/' || ref[0] == '\\' || ref.find(':') != std::string::npos)
    fail("reference " + quoted(ref.c_str()) + " is absolute; references must be relative");
  // Normalising folds ".." into the path: "../tiles/b.png" in "maps/town.tmx" gives "tiles/b.png".
  // Any ".." that can't be folded stays at the front, as "../../b.png" gives "../b.png", and the
  // check on the first component below finds it.
  fs::path joined = (fs::path(fromFile).parent_path() / ref).lexically_normal();
  // With a sandbox the path is expressed relative to it, so leaving it again shows as a leading
  // "..". The result is empty when the two can't be related, for instance when only one is
  // absolute.
  fs::path inside = ctx.sandbox.empty() ? joined : joined.lexically_relative(ctx.sandbox);
  const std::string out = ctx.sandbox.empty() ? "the asset folder" : ctx.sandbox;
  const char* how = ctx.sandbox.empty() ? ""
                                        : " (a map outside the asset folder may use files under its own folder, "
                                          "or under a wider one named with --asset-root DIR)";
  if (inside.empty() || *inside.begin() == "..")
    fail("reference " + quoted(ref.c_str()) + " leads out of " + out + how);
  // Nor through a symbolic link inside the folder.
  const std::string full = ctx.sandbox.empty() ? FileUtils::fullPath(joined.string()) : joined.string();
  std::error_code ec;
  // Links can only be followed for a file that exists, so a missing one passes here. The error
  // code keeps exists from throwing a filesystem exception in place of a Fault.
  if (fs::exists(full, ec) && !FileUtils::isInside(full, ctx.sandbox.empty() ? FileUtils::assetRoot() : ctx.sandbox))
    fail("reference " + quoted(ref.c_str()) + " leads out of " + out + " through a symbolic link");
  // The full path served only the check; with no sandbox the result stays relative to the asset
  // root.
  return joined.string();
}

namespace {
// Reads RRGGBB with or without a '#', and gives no colour for empty text. The digits are checked
// before stoul, which would itself accept signs and spaces and throw its own exceptions. "ff8000"
// becomes 255, 128, 0, each cast keeping the lowest eight bits.
std::optional<Color3B> parseColour(const std::string& text, const std::string& where) {
  if (text.empty()) return std::nullopt;
  std::string hex = text[0] == '#' ? text.substr(1) : text;
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    fail(where + ": colour " + quoted(text.c_str()) + " is not RRGGBB");
  const unsigned long v = std::stoul(hex, nullptr, 16);
  return Color3B(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
}
}  // namespace

ImageRef readImage(pugi::xml_node image, const std::string& file, const ReadContext& ctx, const std::string& where) {
  if (!image.attribute("source")) fail(where + ": <image> without a source");
  ImageRef ref;
  // A size of 0 means the file declares none. The upper limit of 2^20 is still exact in a float.
  ref.size.width = float(intAttr(image, "width", 0, 0, 1L << 20, where));
  ref.size.height = float(intAttr(image, "height", 0, 0, 1L << 20, where));
  ref.transparent = parseColour(image.attribute("trans").value(), where + " image");
  try {
    ref.path = resolvePath(file, image.attribute("source").value(), ctx);
  } catch (const Fault& f) {
    // resolvePath doesn't know which element it serves, so its Fault is thrown again with that
    // name in front.
    fail(where + ": image " + f.what);
  }
  return ref;
}

// load_buffer copies the text, so the document stays valid after the string is gone.
void parseXml(pugi::xml_document& doc, const std::string& text, const std::string& prefix) {
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
  if (!r) fail(prefix + "XML error: " + r.description() + " at offset " + std::to_string(r.offset));
}

}  // namespace eng::tmx

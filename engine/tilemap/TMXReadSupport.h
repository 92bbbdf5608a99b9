#pragma once
// Internals of the TMX reader: the fault that aborts a read, strict
// attribute and property readers, and reference resolution. Not for use
// outside engine/tilemap.
#include <pugixml.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace eng::tmx {

// Thrown inside the reader for the first fault found; parseTMX turns it into
// one log line. Never leaves the reader.
struct Fault {
  std::string what;
};
[[noreturn]] void fail(const std::string& what);

// State shared by one read of a map and the files it refers to.
struct ReadContext {
  const TMXFileReader& read;
  std::string sandbox;  // "" = relative to the asset root; else an absolute folder references must stay in
  long totalCells = 0;
  int objects = 0;
  std::vector<std::string> tilesetChain;  // tile set files being read, outermost first
};

// Attribute readers. `where` names the element in messages ("layer 'meta'").
// A missing attribute gives the default; a malformed or out-of-range one fails.
long intAttr(pugi::xml_node n, const char* name, long def, long lo, long hi, const std::string& where);
long requiredIntAttr(pugi::xml_node n, const char* name, long lo, long hi, const std::string& where);
double floatAttr(pugi::xml_node n, const char* name, double def, const std::string& where);
bool boolAttr(pugi::xml_node n, const char* name, bool def, const std::string& where);

// The owner's <properties> as typed values (string, int, float, bool, color,
// file, object, class).
ValueMap readProperties(pugi::xml_node owner, const std::string& where, int depth = 0);

// `ref` as written in `fromFile`, resolved against that file's folder.
// Fails for absolute references and ones that leave the sandbox.
std::string resolvePath(const std::string& fromFile, const std::string& ref, const ReadContext& ctx);

// An <image> element: its path (resolved), declared size and transparent colour.
struct ImageRef {
  std::string path;
  Size size;
  std::optional<Color3B> transparent;
};
ImageRef readImage(pugi::xml_node image, const std::string& file, const ReadContext& ctx, const std::string& where);

// Parses a document held in `text`; fails with the XML error and its offset,
// after `prefix` ("" for the map itself, "tile set 'a.tsx': " for a referenced file).
void parseXml(pugi::xml_document& doc, const std::string& text, const std::string& prefix);

// The tile set an element describes (embedded, or via its "source" file).
// `file` is the file the element lives in.
TMXTilesetInfo readTileset(pugi::xml_node el, const std::string& file, ReadContext& ctx);

}  // namespace eng::tmx

// mapcheck: checks level maps against the rules the game relies on.
//
//   mapcheck [--assets DIR] [MAP.tmx | DIR ...]
//   mapcheck --areas
//
// Without maps it checks every map under DIR/TiledMaps/; a map may be named
// by its path or relative to the asset folder. Prints one line per
// broken rule ("<map>: <object>: <rule>", the map relative to the asset
// folder when it lies there) and "ok N maps" at the end; exits 1 when any map
// is broken, 2 on bad arguments. The asset folder is --assets, else
// $VELMORA_ASSETS, else ./assets, else the assets/ of the source tree the
// tool was built in (bin/ lies two levels below it).
//
// --areas prints the areas whose level maps are made, one "NAME LEVELS" line
// each, from the game's area table (the shot and bot scripts loop over them).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Areas.h"
#include "engine/core/FileUtils.h"
#include "tools/mapcheck/MapCheck.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: mapcheck [--assets DIR] [MAP.tmx | DIR ...]\n"
    "  checks the given maps (or every map under DIR/TiledMaps/); one line per broken rule\n"
    "       mapcheck --areas\n"
    "  prints \"NAME LEVELS\" for every area whose level maps are made\n";

std::string findAssets(const std::string& given) {
  std::error_code ec;
  if (!given.empty()) return given;
  if (const char* env = std::getenv("VELMORA_ASSETS")) return env;
  if (fs::is_directory("assets", ec)) return "assets";
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path up = exe.parent_path().parent_path().parent_path() / "assets";
    if (fs::is_directory(up, ec)) return up.string();
  }
  return "";
}

// The map's name in the report: relative to the asset folder when inside it.
std::string labelFor(const fs::path& map, const fs::path& root, const std::string& given) {
  fs::path rel = map.lexically_relative(root);
  if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
  return given;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  std::vector<std::string> targets;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--areas") {
      for (const AreaDef& area : allAreas())
        if (area.mapsAuthored) std::printf("%s %d\n", area.name, area.levelCount);
      return 0;
    }
    if (a == "--assets") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "mapcheck: --assets needs a folder\n%s", kUsage);
        return 2;
      }
      assets = argv[++i];
    } else if (a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "mapcheck: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    } else {
      targets.push_back(a);
    }
  }
  assets = findAssets(assets);
  std::error_code ec;
  if (assets.empty() || !fs::is_directory(assets, ec)) {
    std::fprintf(stderr, "mapcheck: no asset folder (give --assets DIR)\n");
    return 2;
  }
  fs::path root = fs::absolute(assets, ec).lexically_normal();
  eng::FileUtils::setAssetRoot(root.string());

  std::vector<std::pair<std::string, std::string>> maps;  // (path, label)
  auto add = [&](const std::string& path, const std::string& given) {
    fs::path abs = fs::absolute(path, ec).lexically_normal();
    maps.emplace_back(abs.string(), labelFor(abs, root, given));
  };
  if (targets.empty()) targets.push_back((root / "TiledMaps").string());
  for (const std::string& t : targets) {
    if (fs::is_directory(t, ec)) {
      for (const std::string& m : mapcheck::findMaps(t)) add(m, m);
    } else if (!fs::exists(t, ec) && fs::is_regular_file(root / t, ec)) {
      add((root / t).string(), t);  // an asset-relative name
    } else {
      add(t, t);
    }
  }
  if (maps.empty()) {
    std::printf("no maps found\n");
    return 1;
  }

  int broken = 0;
  for (const auto& [path, label] : maps) {
    std::vector<std::string> problems = mapcheck::checkMapFile(path, label);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (!problems.empty()) ++broken;
  }
  int ok = int(maps.size()) - broken;
  if (broken)
    std::printf("ok %d maps, %d broken\n", ok, broken);
  else
    std::printf("ok %d maps\n", ok);
  return broken ? 1 : 0;
}

#pragma once
// Shared helpers of the tile-map tests: captured log lines, the fixture
// folder as asset root, and an in-memory file set for referenced files.
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace eng::test {

inline const std::string kTmxData = VELMORA_SOURCE "/tests/tilemap/data";

// Captures error lines; runs with the fixture folder as the asset root.
class TmxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = FileUtils::assetRoot();
    FileUtils::setAssetRoot(kTmxData);
    Log::setSink([this](LogLevel l, const std::string& m) {
      if (l >= LogLevel::Error) errors.push_back(m);
    });
  }
  void TearDown() override {
    Log::setSink(nullptr);
    FileUtils::setAssetRoot(oldRoot_);
    AutoreleasePool::instance().drain();
  }
  std::vector<std::string> errors;

 private:
  std::string oldRoot_;
};

// Files by path, for maps whose references should not touch the disk.
struct MemoryFiles {
  std::map<std::string, std::string> files;
  TMXFileReader reader() const {
    return [this](const std::string& p) -> std::optional<std::string> {
      auto it = files.find(p);
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
};

// A minimal valid map around the given body (tile sets, layers, groups).
inline std::string tinyMap(const std::string& body, const std::string& mapAttrs = "width=\"2\" height=\"2\"") {
  return "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" " + mapAttrs +
         " tilewidth=\"32\" tileheight=\"32\">\n" + body + "\n</map>\n";
}

inline std::string csvLayer(const std::string& name, const std::string& csv, const std::string& attrs = "") {
  return "<layer name=\"" + name + "\" width=\"2\" height=\"2\" " + attrs + "><data encoding=\"csv\">" + csv +
         "</data></layer>";
}

// Little-endian GID bytes, as base64 layer data holds them.
inline std::string gidBytes(const std::vector<uint32_t>& gids) {
  std::string b;
  for (uint32_t g : gids)
    for (int k = 0; k < 4; ++k) b.push_back(char((g >> (8 * k)) & 0xFF));
  return b;
}

inline std::string zlibOf(const std::string& bytes) {
  uLongf n = compressBound(uLong(bytes.size()));
  std::string out(n, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()));
  out.resize(n);
  return out;
}

inline std::string base64Of(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(k[(v >> s) & 63]);
  }
  if (size_t rest = bytes.size() - i) {
    uint32_t v = uint8_t(bytes[i]) << 16 | (rest > 1 ? uint8_t(bytes[i + 1]) << 8 : 0);
    out.push_back(k[(v >> 18) & 63]);
    out.push_back(k[(v >> 12) & 63]);
    out.push_back(rest > 1 ? k[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace eng::test

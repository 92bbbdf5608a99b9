#include "engine/core/FileUtils.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
std::string g_root = "assets";
const std::string kAndroidPrefix = "file:///android_asset/";
}

void FileUtils::setAssetRoot(const std::string& dir) { g_root = dir; }
const std::string& FileUtils::assetRoot() { return g_root; }

std::string FileUtils::fullPath(const std::string& relative) {
  std::string rel = relative;
  if (rel.rfind(kAndroidPrefix, 0) == 0) rel = rel.substr(kAndroidPrefix.size());
  if (!rel.empty() && rel[0] == '/') return rel;
  fs::path p = fs::path(rel).lexically_normal();
  if (!p.empty() && *p.begin() == "..") return "";
  return (fs::path(g_root) / p).string();
}

std::string FileUtils::referenceProblem(const std::string& ref) {
  std::string rel = ref.rfind(kAndroidPrefix, 0) == 0 ? ref.substr(kAndroidPrefix.size()) : ref;
  if (!rel.empty() && (rel[0] == '/' || rel[0] == '\\' || rel.find(':') != std::string::npos))
    return "is absolute; references must be relative to the asset folder";
  fs::path p = fs::path(rel).lexically_normal();
  if (!p.empty() && *p.begin() == "..") return "leads out of the asset folder";
  if (!isInside((fs::path(g_root) / p).string(), g_root)) return "leads out of the asset folder through a symbolic link";
  return "";
}

bool FileUtils::isInside(const std::string& path, const std::string& folder) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  fs::path rel = real.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

bool FileUtils::exists(const std::string& relative) {
  std::string p = fullPath(relative);
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

std::optional<std::vector<unsigned char>> FileUtils::readBytes(const std::string& relative) {
  std::string p = fullPath(relative);
  std::error_code ec;
  if (p.empty() || !fs::is_regular_file(p, ec)) {
    logError("asset not found: %s", relative.c_str());
    return std::nullopt;
  }
  auto size = fs::file_size(p, ec);
  if (ec || size > kMaxFileSize) {
    logError("asset too large or unreadable: %s", relative.c_str());
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  std::vector<unsigned char> data(size);
  if (size && !in.read(reinterpret_cast<char*>(data.data()), std::streamsize(size))) {
    logError("asset cannot be read: %s", relative.c_str());
    return std::nullopt;
  }
  return data;
}

std::optional<std::string> FileUtils::readText(const std::string& relative) {
  auto b = readBytes(relative);
  if (!b) return std::nullopt;
  return std::string(b->begin(), b->end());
}

}  // namespace eng

#pragma once
// Asset lookup by relative path under one asset root ("Hero/Hero.csb",
// "sound/bank/Music.bank"). The Android asset prefix "file:///android_asset/"
// maps to the same root.
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
 public:
  static void setAssetRoot(const std::string& dir);
  static const std::string& assetRoot();
  // Strips the Android asset prefix and joins with the root. Absolute paths pass through.
  // Paths that climb out of the root ("..") are refused: returns "".
  static std::string fullPath(const std::string& relative);
  // What is wrong with a reference a content file makes to an asset ("" when
  // nothing): it must be relative and stay under the asset root, also when
  // symbolic links are followed.
  static std::string referenceProblem(const std::string& ref);
  // Whether `path` lies inside `folder`, both with symbolic links followed
  // (a path that does not exist yet is judged by its existing part).
  static bool isInside(const std::string& path, const std::string& folder);
  static bool exists(const std::string& relative);
  // Whole file, or nullopt (and one log line naming the file) when it cannot be read.
  static std::optional<std::string> readText(const std::string& relative);
  static std::optional<std::vector<unsigned char>> readBytes(const std::string& relative);
  // Largest file a loader accepts (guards against absurd inputs).
  static constexpr size_t kMaxFileSize = 64u << 20;
};

}  // namespace eng

/*
 * Turns asset names into paths under one root and reads whole files from there. Both readers share
 * readWhole, which asks fullPath for the path; an empty path means the name was refused.
 * referenceProblem is stricter than fullPath: it rejects absolute names and uses isInside to
 * follow symbolic links. The root is process-wide, so changing it affects each later lookup.
 */
#include "engine/core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>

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
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (rel.rfind(kAndroidPrefix, 0) == 0) rel = rel.substr(kAndroidPrefix.size());
  if (!rel.empty() && rel[0] == '/') return rel;
  fs::path p = fs::path(rel).lexically_normal();
  // Normalizing folds inner steps first, so looking at the first element is enough: "a/../b"
  // becomes "b", while "a/../../b" becomes "../b".
  if (!p.empty() && *p.begin() == "..") return "";
  return (fs::path(g_root) / p).string();
}

std::string FileUtils::referenceProblem(const std::string& ref) {
  std::string rel = ref.rfind(kAndroidPrefix, 0) == 0 ? ref.substr(kAndroidPrefix.size()) : ref;
  // A colon anywhere is refused, which covers drive letters and URL schemes.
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
  // Compares whole path elements, not characters: seen from "/assets", "/assets2/x" is
  // "../assets2/x" and so outside. The folder itself gives "." and counts as inside.
  fs::path rel = real.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

bool FileUtils::exists(const std::string& relative) {
  std::string p = fullPath(relative);
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

namespace {
// The whole file into `out` (a byte vector or a string): one open, one
// status and as few reads as the system needs (opened without waiting, so a
// pipe at an asset's path is refused rather than blocking). Logs and returns false on
// a missing, oversized or unreadable file.
template <class Buffer>
bool readWhole(const std::string& relative, Buffer& out) {
  const std::string p = FileUtils::fullPath(relative);
  const int fd = p.empty() ? -1 : ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  // The status is taken from the open descriptor, not the path, so the file checked is the file
  // read.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    logError("asset not found: %s", relative.c_str());
    return false;
  }
  if (st.st_size < 0 || uint64_t(st.st_size) > FileUtils::kMaxFileSize) {
    ::close(fd);
    logError("asset too large or unreadable: %s", relative.c_str());
    return false;
  }
  // An empty file gives an empty buffer, skips the loop and succeeds.
  out.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // read may deliver less than asked, so the loop goes on until the buffer is full. Zero means
    // the file ended early, perhaps shortened since the status call; the length check below then
    // reports it.
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
  if (done != out.size()) {
    logError("asset cannot be read: %s", relative.c_str());
    return false;
  }
  return true;
}
}  // namespace

std::optional<std::vector<unsigned char>> FileUtils::readBytes(const std::string& relative) {
  std::vector<unsigned char> data;
  if (!readWhole(relative, data)) return std::nullopt;
  return data;
}

std::optional<std::string> FileUtils::readText(const std::string& relative) {
  std::string text;
  if (!readWhole(relative, text)) return std::nullopt;
  return text;
}

}  // namespace eng

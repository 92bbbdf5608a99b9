// A seeded run is the same run wherever it plays: ice 7 (a falling trap and
// a thrower's shots) played by the bot with the same seed from data folders
// whose paths differ in length (which moves every later allocation of the
// process) gives the same trace, frame by frame, and the same verdict. The
// swords, the projectiles, the props and the mechanisms were once walked in
// the order of their addresses, and the path's length changed how a flight
// of light swords went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "play_support.h"

namespace {

// A fresh, empty data folder whose whole path is `length` characters long (or the
// shortest the temporary folder allows).
std::string dataDirOfLength(const std::string& name, size_t length) {
  std::string dir = tempPath(name) + "-";
  if (dir.size() < length) dir.append(length - dir.size(), 'p');
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string lastLine(const std::string& out) {
  const size_t end = out.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const size_t start = out.rfind('\n', end);
  return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(DeterminismPlay, TheSameSeedPlaysTheSameRunFromAnyDataFolder) {
  // Lengths that played two different runs while the order went by address
  // (the light swords met a jar in one and not in the other, 1280 frames
  // against 1446; tower 26 on seed 1 differed from frame 15 207 on).
  const size_t lengths[] = {40, 120};
  std::string first, firstVerdict;
  for (size_t length : lengths) {
    const std::string dir = dataDirOfLength("dt" + std::to_string(length), length);
    const RunResult r = runVelmora("--headless --bot --trace --area ice --level 7 --seed 2 --data-dir " + dir);
    std::filesystem::remove_all(dir);
    const std::string verdict = lastLine(r.output);
    ASSERT_EQ(verdict.rfind("won ice 7 ", 0), 0u) << verdict;
    if (first.empty()) {
      first = r.output;
      firstVerdict = verdict;
      continue;
    }
    EXPECT_EQ(verdict, firstVerdict) << "data folder of " << length << " characters";
    EXPECT_TRUE(r.output == first) << "data folder of " << length << " characters: the trace differs";
  }
}

}  // namespace

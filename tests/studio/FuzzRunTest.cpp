// A bounded, deterministic fuzz run over the readers: mutations of the
// fixture files (byte flips, truncations, splices, repeated spans) must never
// crash or hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "StudioTest.h"
#include "engine/studio/FuzzEntry.h"

using namespace eng;
using studiotest::StudioTest;

namespace {

std::vector<std::string> seeds(const char* extension) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(std::string(VELMORA_SOURCE) + "/tests/studio/data")) {
    if (e.path().extension() != extension) continue;
    if (e.path().filename().string().rfind("Bomb", 0) == 0) continue;  // slow on purpose
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out.push_back(ss.str());
  }
  // Directory order is unspecified. Sorting keeps each pool index on the same text, without which
  // a fixed random seed would not repeat the run.
  std::sort(out.begin(), out.end());
  return out;
}

// Gives an index from 0 to n - 1, or 0 when n is 0, which avoids a division by zero on empty
// strings.
size_t pick(size_t n) { return n ? size_t(Random::randInt()) % n : 0; }

std::string mutate(std::string s, const std::vector<std::string>& pool) {
  const int edits = 1 + int(pick(4));
  static const char* tokens[] = {"<", ">", "/>", "\"", "=", "<node>", "</node>", "<ref file=\"LoopA.csb\"/>",
                                 "1e39", "-1", "nan", ",", "\xff", "\xe8\x8d", "<key frame=\"3\" value=\"1\"/>",
                                 "<!--", "&amp;", "&#0;", "]]>", "99999999"};
  for (int i = 0; i < edits; ++i) {
    // The position may equal the length, so an insertion can also land at the very end.
    const size_t at = pick(s.size() + 1);
    switch (pick(5)) {
      case 0: if (!s.empty()) s[pick(s.size())] = char(Random::randInt() & 0xff); break;
      case 1: s.resize(at); break;
      case 2: s.insert(at, tokens[pick(std::size(tokens))]); break;
      case 3: {
        const std::string& other = pool[pick(pool.size())];
        const size_t from = pick(other.size());
        s.insert(at, other.substr(from, pick(200)));
        break;
      }
      default: {
        // Up to 63 bytes starting at the position are inserted again up to three times, so "ab"
        // can become "abababab". The size test stops further copies once the text reaches 200000
        // bytes.
        const size_t len = std::min(pick(64), s.size() - std::min(at, s.size()));
        const std::string span = s.substr(std::min(at, s.size()), len);
        for (int k = 0; k < 3 && s.size() < 200000; ++k) s.insert(at, span);
      }
    }
  }
  return s;
}

// The pool is used in turn and every input starts from an untouched seed, so edits do not pile up
// across iterations. Nothing is asserted about the result: a crash or a hang is the failure.
void run(void (*entry)(const uint8_t*, size_t), const std::vector<std::string>& pool, int iterations) {
  ASSERT_FALSE(pool.empty());
  for (int i = 0; i < iterations; ++i) {
    const std::string input = mutate(pool[size_t(i) % pool.size()], pool);
    entry(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }
}

TEST_F(StudioTest, BoundedFuzzRunOfTheStudioReader) {
  // Most mutated inputs are malformed and would flood the log. The level is set to Info
  // afterwards, whatever it was before.
  Log::setLevel(LogLevel::Off);
  Random::seed(2024);
  run(fuzzStudioInput, seeds(".csb"), 1500);
  Log::setLevel(LogLevel::Info);
}

TEST_F(StudioTest, BoundedFuzzRunOfTheParticleReader) {
  Log::setLevel(LogLevel::Off);
  Random::seed(2025);
  run(fuzzParticleInput, seeds(".plist"), 1500);
  Log::setLevel(LogLevel::Info);
}

}  // namespace

// A bounded, deterministic run of the TMX fuzz target: the fixture maps cut
// short, with bytes replaced, spans dropped or doubled, and numbers swapped
// for absurd ones. Every input must be accepted quietly or rejected with
// exactly one line.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "fuzz/tmx_fuzz_one.h"

namespace eng {
namespace {

std::string readFixture(const std::string& name) {
  std::ifstream in(std::string(VELMORA_SOURCE "/tests/tilemap/data/") + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Small deterministic generator (the run must not depend on the game's random state).
struct Lcg {
  uint64_t s;
  uint32_t next(uint32_t bound) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t((s >> 33) % bound);
  }
};

std::vector<std::string> mutants(const std::string& seed, uint64_t salt) {
  std::vector<std::string> out;
  const size_t n = seed.size();
  for (size_t cut = 0; cut < n; cut += std::max<size_t>(1, n / 150)) out.push_back(seed.substr(0, cut));

  Lcg rng{salt};
  const char kBytes[] = {'<', '>', '"', '0', '9', '-', ',', '=', '/', 'A', '\0', char(0xFF), ' ', '#'};
  for (int i = 0; i < 300; ++i) {
    std::string m = seed;
    m[rng.next(uint32_t(n))] = kBytes[rng.next(sizeof kBytes)];
    out.push_back(m);
  }
  for (int i = 0; i < 100; ++i) {
    size_t at = rng.next(uint32_t(n)), len = 1 + rng.next(40);
    std::string m = seed;
    if (i % 2) m.erase(at, len);
    else m.insert(at, seed.substr(at, len));
    out.push_back(m);
  }
  // Each quoted number in turn becomes something absurd.
  const char* kNumbers[] = {"-1", "0", "99999999999", "1e308", "nan", "", "65536", "4294967295"};
  static const std::regex number("\"[0-9.]+\"");
  for (auto it = std::sregex_iterator(seed.begin(), seed.end(), number); it != std::sregex_iterator(); ++it)
    for (const char* v : kNumbers)
      out.push_back(seed.substr(0, it->position() + 1) + v + seed.substr(it->position() + it->length() - 1));
  return out;
}

TEST(TmxFuzzRun, MutatedMapsAreAcceptedQuietlyOrRejectedWithOneLine) {
  int accepted = 0, rejected = 0;
  uint64_t salt = 1;
  for (const char* name : {"town_csv.tmx", "town_xml.tmx", "town_base64.tmx", "town_zlib.tmx", "town_gzip.tmx"}) {
    // The fixture's external tile set resolves to the fuzz target's copy; a
    // second variant also names a tile set that refers to itself.
    std::string seed = readFixture(name);
    ASSERT_FALSE(seed.empty()) << name;
    std::string looping = seed;
    looping.insert(looping.find(" <layer"), " <tileset firstgid=\"7\" source=\"loop.tsx\"/>\n");
    for (const std::string* s : {&seed, &looping})
      for (const std::string& m : mutants(*s, salt++)) {
        auto outcome = fuzz::tmxFuzzOne(reinterpret_cast<const uint8_t*>(m.data()), m.size());
        ASSERT_NE(outcome, fuzz::TmxOutcome::ContractBroken) << name << ":\n" << m;
        (outcome == fuzz::TmxOutcome::Accepted ? accepted : rejected)++;
      }
    EXPECT_EQ(fuzz::tmxFuzzOne(reinterpret_cast<const uint8_t*>(seed.data()), seed.size()), fuzz::TmxOutcome::Accepted)
        << name;
  }
  // Both outcomes occur: the run is not all trivial rejections.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(rejected, 100);
}

}  // namespace
}  // namespace eng

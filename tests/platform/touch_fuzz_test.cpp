// A bounded, deterministic run of the touch-script fuzz target: a script of
// every kind of line, cut short, with bytes replaced and numbers swapped for
// absurd ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/touch_fuzz_one.h"

namespace {

const char* kSeed =
    "# a comment\n"
    "1 began 1 200 200\n2 moved 1 400 300\n3 ended 1 600 400\n"
    "4 began 2 -50 800\n4 began 3 1280 720\n5 cancelled 2 0 0\n6 moved 3 99999 -99999\n"
    "7 began 4 1e9 1\n8 ended 4 nan inf\n\n9 began 5 640 360\n";

TEST(TouchFuzzRun, EveryMutantIsReadWithinTheContract) {
  eng::Log::setLevel(eng::LogLevel::Off);
  const std::string seed = kSeed;
  std::vector<std::string> inputs;
  for (size_t cut = 0; cut < seed.size(); cut += 7) inputs.push_back(seed.substr(0, cut));
  uint64_t s = 21;
  auto next = [&s](uint32_t bound) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t((s >> 33) % bound);
  };
  const char* swaps[] = {"1e38", "-1e38", "nan", "inf", "99999999999", "-0", "0x10", "1e-45", "\x1b", "\0"};
  for (int i = 0; i < 200; ++i) {
    std::string m = seed;
    for (int k = 0; k < 3; ++k) {
      const size_t at = next(uint32_t(m.size()));
      if (next(2)) m[at] = char(next(256));
      else m.insert(at, swaps[next(10)]);
    }
    inputs.push_back(m);
  }
  for (const std::string& in : inputs)
    eng::fuzz::touchFuzzOne(reinterpret_cast<const uint8_t*>(in.data()), in.size());
  eng::Log::setLevel(eng::LogLevel::Info);
}

}  // namespace

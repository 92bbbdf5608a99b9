// A bounded, deterministic run of the store fuzz target: random operation
// sequences and rows written behind the store's back, of every SQLite class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "fuzz/store_fuzz_one.h"

namespace {

TEST_F(StoreFixture, FuzzRunKeepsTheStoreContract) {
  std::vector<std::string> inputs;
  // Every raw row kind under every type name, then every getter on it.
  for (const char* type : {"integer", "float", "bool", "string", "blob", ""})
    for (char cls = 0; cls < 5; ++cls)
      inputs.push_back(std::string{5, 1, 'k', 4, 'a', 'b', 'c', 'd', cls, char(std::strlen(type))} + type +
                       std::string{7, 1, 'k', 0});
  uint64_t s = 5;
  auto next = [&s](uint32_t bound) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t((s >> 33) % bound);
  };
  for (int i = 0; i < 150; ++i) {
    std::string in;
    const int ops = 1 + int(next(12));
    for (int k = 0; k < ops; ++k) {
      in += char(next(8));
      in += char(1), in += char('a' + next(3));  // few keys, so operations meet
      const int len = int(next(12));
      in += char(len);
      for (int b = 0; b < len; ++b) in += char(next(256));
      if (in[in.size() - size_t(len) - 4] % 8 == 5) in += char(next(5)), in += char(4), in += "bool";
    }
    inputs.push_back(in);
  }
  for (const std::string& in : inputs)
    eng::fuzz::storeFuzzOne(reinterpret_cast<const uint8_t*>(in.data()), in.size(), file());
}

}  // namespace

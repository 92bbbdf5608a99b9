// libFuzzer target for the TMX reader. Build with -DVELMORA_FUZZ=ON (clang),
// then for example:
//   mkdir -p /tmp/tmx_corpus
//   fuzz_tmx -dict=fuzz/tmx.dict -max_len=8192 /tmp/tmx_corpus tests/tilemap/data
#include "fuzz/tmx_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (eng::fuzz::tmxFuzzOne(data, size) == eng::fuzz::TmxOutcome::ContractBroken) __builtin_trap();
  return 0;
}

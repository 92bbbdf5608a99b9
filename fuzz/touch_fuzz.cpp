// libFuzzer target for touch scripts (fuzz/touch_fuzz_one.h).
#include "engine/core/Log.h"
#include "fuzz/touch_fuzz_one.h"

// Plays each fuzzer input as a touch script, with logging off.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Static, so only the first call sets the level.
  static const bool quiet = (eng::Log::setLevel(eng::LogLevel::Off), true);
  (void)quiet;
  eng::fuzz::touchFuzzOne(data, size);
  return 0;
}

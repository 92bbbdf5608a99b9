// libFuzzer target for the key-value store's values (fuzz/store_fuzz_one.h).
#include <unistd.h>

#include "engine/core/Log.h"
#include "fuzz/store_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression in a static initialiser turns logging off once, on the first input.
  static const bool quiet = (eng::Log::setLevel(eng::LogLevel::Off), true);
  // The process id gives parallel fuzzing processes separate files; within one process, each input
  // reuses the same path.
  static const std::string file = "/tmp/velmora-fuzz-store-" + std::to_string(getpid()) + ".sqlite";
  (void)quiet;
  eng::fuzz::storeFuzzOne(data, size, file);
  return 0;
}

// libFuzzer target for the studio scene reader (and the builder and timeline behind it).
#include "engine/core/Log.h"
#include "engine/studio/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::setLevel(eng::LogLevel::Off), true);
  (void)quiet;
  eng::fuzzStudioInput(data, size);
  return 0;
}

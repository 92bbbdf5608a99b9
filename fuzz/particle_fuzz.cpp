// libFuzzer target for the particle file reader and the emitter it configures.
#include "engine/core/Log.h"
#include "engine/studio/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::Log::setLevel(eng::LogLevel::Off), true);
  (void)quiet;
  eng::fuzzParticleInput(data, size);
  return 0;
}

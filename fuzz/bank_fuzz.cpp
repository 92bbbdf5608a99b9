// libFuzzer target for the bank reader and the sound decoders (WAV, Ogg Vorbis): any input must be
// refused cleanly or give a bank that is safe to play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/BankFile.h"
#include "engine/audio/Ogg.h"
#include "engine/audio/Wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::audio::BankError error;
  auto bank = eng::audio::parseBank(std::string(reinterpret_cast<const char*>(data), size), &error);
  if (bank) {
    for (const auto& e : bank->events)
      for (const auto& s : e.sounds)
        for (const auto& c : s.when)
          if (c.parameter < 0 || size_t(c.parameter) >= e.parameters.size()) std::abort();
  }
  eng::audio::decodeWav(data, size, nullptr);
  eng::audio::decodeSound(std::vector<unsigned char>(data, data + size), nullptr);
  return 0;
}

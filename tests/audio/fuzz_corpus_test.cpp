// A bounded, deterministic fuzz run: thousands of mutations of real banks and
// sounds go through the readers. Nothing may crash (the sanitizer build
// checks memory), and whatever a reader accepts must be safe to play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "audio_test_util.h"
#include "engine/audio/BankFile.h"
#include "engine/audio/Ogg.h"
#include "engine/audio/Wav.h"
#include "ogg_test_util.h"

namespace audiotest {
namespace {

using namespace eng::audio;

// Makes random edits from a linear congruential generator. The state wraps at 32 bits and depends
// on the seed and the calls made so far, so adding or reordering a call to next changes every
// later mutation.
class Mutator {
 public:
  explicit Mutator(uint32_t seed) : state_(seed) {}
  uint32_t next(uint32_t below) {
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat with short periods in such a generator. The result lies
    // in [0, below); a bound of 0 gives 0 instead of dividing by zero, though the state still
    // advances.
    return below ? (state_ >> 8) % below : 0;
  }
  std::string mutate(std::string s) {
    static const char* const kWords[] = {"event", "end", "sound", "when", "\"", "#", "parameter", "loop",
                                         "1e39", "-0", "nan", "\n", "bus", "onchange crossfade", "\r\n", "(NUL)"};
    // One to four edits, each applied to the result of the one before.
    for (uint32_t n = 1 + next(4); n > 0; --n) {
      // Stays inside the string, or 0 when it is empty, so the insert, erase and substr calls
      // below cannot throw for a bad position.
      const size_t at = s.empty() ? 0 : next(uint32_t(s.size()));
      switch (next(6)) {
        case 0: if (!s.empty()) s[at] = char(next(256)); break;
        case 1: s.insert(at, 1, char(next(256))); break;
        case 2: s.erase(at, next(64)); break;
        case 3: {
          const uint32_t k = next(16);
          // The last table entry only marks the place of a real NUL, which a C string cannot
          // carry.
          s.insert(at, k == 15 ? std::string(1, '\0') : std::string(kWords[k]));
          break;
        }
        case 4: s.resize(at); break;
        // Doubles a stretch of up to 199 bytes in place: "abcd" at 1 with length 2 becomes
        // "abcbcd".
        default: s.insert(at, s.substr(at, next(200))); break;
      }
    }
    return s;
  }

 private:
  uint32_t state_;
};

// The ASSERT macros need a void function and leave only this one, so the caller's loop goes on
// after a failure.
void expectPlayable(const BankDef& b) {
  for (const EventDef& e : b.events) {
    ASSERT_LE(e.sounds.size(), kMaxSoundsPerEvent);
    ASSERT_LE(e.parameters.size(), kMaxParametersPerEvent);
    ASSERT_TRUE(std::isfinite(e.volume) && std::isfinite(e.fadeOut) && std::isfinite(e.crossfade));
    // Also fails when either bound is NaN.
    for (const ParameterDef& p : e.parameters) ASSERT_TRUE(p.minimum < p.maximum);
    for (const SoundDef& s : e.sounds) {
      ASSERT_FALSE(s.file.empty());
      ASSERT_GT(s.pitch, 0.f);
      // The cast makes a negative index huge, so it fails here too.
      for (const Condition& c : s.when) ASSERT_LT(size_t(c.parameter), e.parameters.size());
    }
  }
}

TEST(FuzzCorpus, BankReaderSurvivesMutatedBanks) {
  std::vector<std::string> seeds;
  // The order of a directory listing is unspecified, so the pairing of banks with mutations can
  // differ between machines.
  for (const auto& f : std::filesystem::directory_iterator(std::string(VELMORA_ASSETS) + "/sound/bank"))
    seeds.push_back(readFile(f.path()));
  // Adding or removing a bank file means changing this number.
  ASSERT_EQ(seeds.size(), 10u);
  Mutator m(12345);
  int accepted = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::string& seed = seeds[size_t(i) % seeds.size()];
    BankError err;
    auto bank = parseBank(m.mutate(seed.substr(0, 3000)), &err);
    if (bank) {
      ++accepted;
      expectPlayable(*bank);
    } else {
      EXPECT_GE(err.line, 1);
      EXPECT_FALSE(err.message.empty());
    }
  }
  EXPECT_GT(accepted, 0);  // the run must also reach the accepting paths
}

TEST(FuzzCorpus, WavReaderSurvivesMutatedSounds) {
  const std::string seeds[] = {sineWav(440, 0.01), sineWav(1000, 0.02, 48000)};
  Mutator m(777);
  for (int i = 0; i < 3000; ++i) {
    // The first sound is 484 bytes and passes whole. The second is 1964, so the cut leaves its
    // header promising more data than follows.
    const std::string bytes = m.mutate(seeds[i % 2].substr(0, 600));
    auto s = decodeWav(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr);
    if (!s) continue;
    ASSERT_TRUE(s->channels == 1 || s->channels == 2);
    ASSERT_EQ(s->data.size(), s->frames() * size_t(s->channels));
    for (float v : s->data) ASSERT_TRUE(v >= -1.f && v <= 1.f);
  }
}

TEST(FuzzCorpus, OggReaderSurvivesMutatedSounds) {
  // A short sound (decoded whole) and a long one (streamed), mono and stereo.
  const std::string seeds[] = {encodeOgg(sine(440, 0.2, 22050), 1, 22050),
                               encodeOgg(sine(300, 8.5, 8000, 2, 0.5f), 2, 8000)};
  Mutator m(4242);
  int accepted = 0;
  for (int i = 0; i < 600; ++i) {
    const std::string bytes = m.mutate(seeds[i % 2]);
    auto s = decodeSound(std::vector<unsigned char>(bytes.begin(), bytes.end()), nullptr);
    if (!s) continue;
    ++accepted;
    ASSERT_TRUE(s->channels == 1 || s->channels == 2);
    for (float v : s->data) ASSERT_TRUE(v >= -1.f && v <= 1.f);
    if (!s->streamed()) continue;
    OggStream stream(s->encoded, true);  // play it through, round its loop point once
    // Runs 4096 frames beyond the length, which takes the looping stream past its end and back
    // into the start.
    for (size_t at = 0; stream.ok() && at < s->frames() + 4096; at += 2048) {
      // Only frames below the returned end are read.
      const size_t end = stream.fill(at, at + 2048);
      // Checks the last channel: the right one in stereo, the only one in mono.
      for (size_t f = at; f < end; ++f) ASSERT_TRUE(std::fabs(stream.at(f, s->channels - 1)) <= 1.f);
    }
  }
  // Without this, a reader that refused everything would pass.
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace audiotest

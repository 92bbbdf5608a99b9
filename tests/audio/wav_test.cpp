/*
 * Checks WAV decoding on files built in memory, and WAV writing by decoding what was written.
 * wavWith assembles the bytes from a format description and raw sample data, and decode passes
 * them to decodeWav, which yields samples as floats or a reason for refusing. The last test goes
 * through a real file and reads it back both before and after close.
 */
#include "engine/audio/Wav.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio_test_util.h"

namespace audiotest {
namespace {

using eng::audio::decodeWav;
using eng::audio::Sample;

// A WAV with one fmt chunk and one data chunk, of any tag, size and channel count.
std::string wavWith(uint16_t tag, uint16_t channels, uint16_t bits, uint32_t rate, const std::string& data,
                    bool extensible = false) {
  // The fields follow the order of the fmt chunk, with byte rate and frame size derived: 44100 Hz
  // 16-bit stereo gives 176400 bytes per second and 4 bytes per frame.
  std::string fmt;
  putLE(fmt, extensible ? 0xFFFE : tag, 2);
  putLE(fmt, channels, 2);
  putLE(fmt, rate, 4);
  putLE(fmt, rate * channels * bits / 8, 4);
  putLE(fmt, channels * bits / 8, 2);
  putLE(fmt, bits, 2);
  // In the extensible form the outer tag is only a marker, and the real one is the first two bytes
  // of the sub-format GUID. The extension size of 22 covers valid bits (2), channel mask (4) and
  // GUID (16).
  if (extensible) {
    putLE(fmt, 22, 2);
    putLE(fmt, bits, 2);
    putLE(fmt, 3, 4);
    putLE(fmt, tag, 2);
    fmt += std::string(14, '\x01');  // rest of the sub-format GUID
  }
  std::string s = "RIFF";
  putLE(s, uint32_t(4 + 8 + fmt.size() + 8 + data.size()), 4);
  s += "WAVE";
  s += "LIST";  // an unrelated chunk of odd size, padded, must be skipped
  // The size field says 3 but four bytes follow. A reader that steps by 3 lands on the padding
  // byte and misses the fmt chunk.
  putLE(s, 3, 4);
  s += std::string("abc\0", 4);
  s += "fmt ";
  putLE(s, uint32_t(fmt.size()), 4);
  s += fmt;
  s += "data";
  putLE(s, uint32_t(data.size()), 4);
  return s + data;
}

std::optional<Sample> decode(const std::string& bytes, std::string* why = nullptr) {
  return decodeWav(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), why);
}

// The samples are mostly half of full scale, which makes the scaling easy to check. 8-bit data is
// unsigned around 0x80, so 0xC0 gives (192 - 128) / 128 = 0.5; 16-bit data is signed, so 0xC000
// gives -16384 / 32768 = -0.5.
TEST(Wav, DecodesEverySupportedSampleFormat) {
  std::string f32;
  for (float v : {0.5f, 7.f}) {  // 7 is clamped to 1
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putLE(f32, bits, 4);
  }
  struct Case {
    const char* name;
    std::string bytes;
    int channels;
    std::vector<float> expect;
  } cases[] = {
      {"pcm8", wavWith(1, 1, 8, 8000, std::string("\x80\xC0", 2)), 1, {0.f, 0.5f}},
      {"pcm16 stereo", wavWith(1, 2, 16, 44100, std::string("\x00\x40\x00\xC0", 4)), 2, {0.5f, -0.5f}},
      {"pcm24", wavWith(1, 1, 24, 48000, std::string("\x00\x00\x40", 3)), 1, {0.5f}},
      {"pcm32", wavWith(1, 1, 32, 48000, std::string("\x00\x00\x00\xC0", 4)), 1, {-0.5f}},
      {"float", wavWith(3, 1, 32, 48000, f32), 1, {0.5f, 1.f}},
      {"extensible pcm16", wavWith(1, 1, 16, 22050, std::string("\x00\x40", 2), true), 1, {0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto s = decode(c.bytes, &why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->channels, c.channels);
    ASSERT_EQ(s->data.size(), c.expect.size());
    for (size_t i = 0; i < c.expect.size(); ++i) EXPECT_NEAR(s->data[i], c.expect[i], 1e-4);
  }
}

// The exact reason is compared, so the order of the decoder's checks matters: the adpcm case also
// has an unsupported 4-bit size, but must be refused for its tag.
TEST(Wav, RefusesWhatItCannotPlay) {
  const std::string pcm = std::string("\x00\x40", 2);
  std::string cut = wavWith(1, 1, 16, 22050, pcm);
  // RIFF header (12), LIST chunk (12) and fmt header (8) take 32 bytes, so 8 of the 16 format
  // bytes remain.
  cut.resize(40);  // inside the fmt chunk
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "not a RIFF/WAVE file"},
      {"text", "hello world, not a sound", "not a RIFF/WAVE file"},
      {"no fmt", std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk"},
      {"adpcm", wavWith(2, 1, 4, 22050, pcm), "not PCM or float samples"},
      {"six channels", wavWith(1, 6, 16, 22050, std::string(12, '\0')), "only mono and stereo are supported"},
      {"rate", wavWith(1, 1, 16, 1000, pcm), "sample rate out of range"},
      {"12-bit", wavWith(1, 1, 12, 22050, pcm), "unsupported sample size"},
      {"64-bit float", wavWith(3, 1, 64, 22050, std::string(8, '\0')), "unsupported sample size"},
      {"no data", wavWith(1, 1, 16, 22050, ""), "no audio data"},
      {"cut fmt", cut, "format chunk cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(decode(c.bytes, &why));
    EXPECT_EQ(why, c.why);
  }
}

TEST(Wav, CutOffDataKeepsWhatIsThere) {
  std::string w = wavWith(1, 1, 16, 22050, std::string(200, '\x10'));
  // The data header still announces 200 bytes, so the decoder has to go by what is present and
  // drop the odd last byte.
  w.resize(w.size() - 101);  // 99 bytes of data left: 49 whole frames
  auto s = decode(w);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->frames(), 49u);
}

TEST(Wav, WriterRoundTripsAndKeepsItsHeaderCurrent) {
  TempDir dir("wav");
  const std::string path = (dir.path() / "out.wav").string();
  eng::audio::WavWriter w;
  ASSERT_TRUE(w.open(path));
  std::vector<float> frames = {0.25f, -0.25f, 1.f, -1.f};
  // The count is in stereo frames, so 2 consumes all four floats.
  w.write(frames.data(), 2);
  auto s = decode(readFile(path));  // readable before close
  ASSERT_TRUE(s);
  w.write(frames.data(), 2);
  w.close();
  s = decode(readFile(path));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rate, 48000);
  EXPECT_EQ(s->channels, 2);
  ASSERT_EQ(s->frames(), 4u);
  // Exact comparison: these values must survive writing and decoding without rounding.
  EXPECT_EQ(s->data[0], 0.25f);
  EXPECT_EQ(s->data[7], -1.f);
  EXPECT_FALSE(w.open("/nonexistent-dir/x.wav"));
}

}  // namespace
}  // namespace audiotest

// Ogg Vorbis sounds: short ones decoded at load, long ones streamed while
// they play (looping without a seam), and broken files refused or cut cleanly.
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Ogg.h"
#include "engine/audio/Studio.h"
#include "engine/core/FileUtils.h"
#include "ogg_test_util.h"

namespace audiotest {
namespace {

using namespace eng::audio;

std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Ogg, ShortSoundsDecodeAtLoadLongOnesStream) {
  auto shortOne = decodeSound(bytesOf(encodeOgg(sine(440, 0.5, 22050), 1, 22050)), nullptr);
  ASSERT_TRUE(shortOne);
  EXPECT_FALSE(shortOne->streamed());
  EXPECT_EQ(shortOne->frames(), 11025u);  // exactly the length encoded
  EXPECT_EQ(shortOne->rate, 22050);

  auto longOne = decodeSound(bytesOf(encodeOgg(sine(440, 9, 8000, 2), 2, 8000)), nullptr);
  ASSERT_TRUE(longOne);
  EXPECT_TRUE(longOne->streamed());
  EXPECT_EQ(longOne->frames(), 72000u);
  EXPECT_EQ(longOne->channels, 2);
  EXPECT_TRUE(longOne->data.empty());  // stays compressed
}

TEST(Ogg, BrokenFilesAreRefusedOrCutWithAReason) {
  const std::string good = encodeOgg(sine(440, 1, 22050), 1, 22050);
  struct Case {
    std::string bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"OggS", false},
      {"OggS" + std::string(200, 'x'), false},
      {good.substr(0, good.size() / 8), false},      // the headers and little else: no length
      {good.substr(0, good.size() * 3 / 4), false},  // cut: its length cannot be read either
      {good, true},
  };
  for (const Case& c : cases) {
    std::string why;
    auto s = decodeSound(bytesOf(c.bytes), &why);
    EXPECT_EQ(bool(s), c.accepted) << c.bytes.size();
    if (!s) EXPECT_FALSE(why.empty());
  }
}

class OggPlayback : public ::testing::Test {
 protected:
  OggPlayback() : dir_("ogg") {}
  void SetUp() override {
    // 10 s of 480 Hz at 48 kHz: a whole number of periods, so the loop point is seamless.
    writeFile(dir_.path() / "sound/long.ogg", encodeOgg(sine(480, 10, 48000, 2, 0.25f), 2, 48000));
    writeFile(dir_.path() / "sound/bank/Test.bank", R"(velmora-bank 1
event "event:/long"
  sound "sound/long.ogg" loop
end
event "event:/once"
  sound "sound/long.ogg"
end
)");
    eng::FileUtils::setAssetRoot(dir_.path().string());
    AudioDevice::useNullDevice(0);
    ASSERT_EQ(System::create(&sys), Result::OK);
    ASSERT_EQ(sys->initialize(16, INIT_NORMAL, nullptr), Result::OK);
    Bank bank;
    ASSERT_EQ(sys->loadBankFile("sound/bank/Test.bank", LOAD_BANK_NORMAL, &bank), Result::OK);
  }
  void TearDown() override {
    if (sys) sys->release();
    AudioDevice::useSystemDevice();
  }
  EventInstance play(const std::string& path) {
    EventDescription d;
    EXPECT_EQ(sys->getEvent(path, &d), Result::OK);
    EventInstance in;
    d.createInstance(&in);
    in.start();
    return in;
  }
  std::vector<float> render(double seconds) {
    std::vector<float> out(size_t(seconds * kSampleRate) * 2);
    sys->mix(out.data(), int(out.size() / 2));
    return out;
  }
  TempDir dir_;
  System* sys = nullptr;
};

// The largest step from one frame to the next on the left channel.
double largestStep(const std::vector<float>& stereo) {
  double m = 0;
  for (size_t i = 2; i < stereo.size(); i += 2) m = std::max(m, double(std::fabs(stereo[i] - stereo[i - 2])));
  return m;
}

TEST_F(OggPlayback, StreamedLoopPlaysOnWithoutAClickAtItsLoopPoint) {
  EventInstance in = play("event:/long");
  render(9.5);
  const auto around = render(1.0);  // 9.5 s .. 10.5 s: the loop point at 10 s (plus the limiter's 2 ms)
  EXPECT_NEAR(pitchHz(around), 480, 3);
  EXPECT_NEAR(channelRms(around, 0), 0.5 / std::sqrt(2.0), 0.02);
  EXPECT_NEAR(channelRms(around, 1), 0.125 / std::sqrt(2.0), 0.01);  // the sides are kept
  // A 480 Hz sine of 0.5 moves at most 0.031 per frame; a seam would jump.
  EXPECT_LT(largestStep(around), 0.04);
  PlaybackState st;
  in.getPlaybackState(&st);
  EXPECT_EQ(st, PlaybackState::PLAYING);
  EXPECT_GT(channelRms(span(render(10.0), 9.0, 10.0), 0), 0.3);  // and round again
}

TEST_F(OggPlayback, StreamedOneShotEndsAtItsLength) {
  EventInstance in = play("event:/once");
  const auto out = render(10.5);
  EXPECT_GT(rms(out, 9.5, 9.99), 0.2);
  EXPECT_LT(rms(out, 10.01, 10.5), 1e-4);
  PlaybackState st;
  in.getPlaybackState(&st);
  EXPECT_EQ(st, PlaybackState::STOPPED);
}

TEST_F(OggPlayback, EachVoiceStreamsOnItsOwn) {
  EventInstance first = play("event:/long");
  first.setVolume(0.5f);  // the two together stay below the limiter's ceiling
  render(0.25);  // a quarter of a second apart: 120 periods, in phase again, so the two add up
  EventInstance second = play("event:/long");
  second.setVolume(0.5f);
  render(0.1);
  const double both = rms(render(0.5));
  second.stop(StopMode::IMMEDIATE);
  render(0.1);
  const double one = rms(render(0.5));
  EXPECT_NEAR(both / one, 2.0, 0.1);
}

}  // namespace
}  // namespace audiotest

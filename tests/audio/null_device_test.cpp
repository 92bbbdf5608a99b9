// The null device moves voices on without mixing them: every sound must end,
// and every fade must finish, on the same update as when the mix is rendered.
#include "ogg_test_util.h"
#include "studio_fixture.h"

#include "engine/audio/Mixer.h"
#include "engine/audio/Ogg.h"
#include "engine/audio/Wav.h"

namespace audiotest {
namespace {

constexpr const char* kBank = R"(velmora-bank 1
bus "bus:/"
event "event:/shot"
  bus "bus:/"
  sound "sound/t220.wav"
end
event "event:/loop"
  bus "bus:/"
  fadeout 0.5
  sound "sound/t440.wav" loop
end
event "event:/fast"
  bus "bus:/"
  sound "sound/t220.wav" pitch 1.5
end
event "event:/long"
  bus "bus:/"
  sound "sound/long.ogg" pitch 1.25
end
)";

// The update (counted from 1) at which each event first reports STOPPED,
// on the device chosen before the call. The loop is stopped (it fades out)
// on update 5; then the shot's sound at pitch 1.5 and a streamed sound.
std::vector<int> stopUpdates(const std::filesystem::path& root) {
  eng::FileUtils::setAssetRoot(root.string());
  System* sys = nullptr;
  EXPECT_EQ(System::create(&sys), Result::OK);
  EXPECT_EQ(sys->initialize(32, INIT_NORMAL, nullptr), Result::OK);
  EXPECT_EQ(sys->loadBankFile("bank.bank", LOAD_BANK_NORMAL, nullptr), Result::OK);
  std::vector<EventInstance> events;
  for (const char* path : {"event:/shot", "event:/loop", "event:/fast", "event:/long"}) {
    EventDescription d;
    EXPECT_EQ(sys->getEvent(path, &d), Result::OK) << path;
    EventInstance in;
    d.createInstance(&in);
    in.start();
    events.push_back(in);
  }
  std::vector<int> stopped(events.size(), 0);
  for (int u = 1; u <= 600; ++u) {
    if (u == 5) events[1].stop(StopMode::ALLOWFADEOUT);
    sys->update();
    for (size_t k = 0; k < events.size(); ++k) {
      PlaybackState s = PlaybackState::PLAYING;
      events[k].getPlaybackState(&s);
      if (s == PlaybackState::STOPPED && stopped[k] == 0) stopped[k] = u;
    }
  }
  sys->release();
  return stopped;
}

TEST(NullDevice, VoicesEndOnTheSameUpdateAsWhenMixed) {
  TempDir dir("nulldev");
  writeFile(dir.path() / "sound/t220.wav", sineWav(220, 0.23));  // not a whole number of updates
  writeFile(dir.path() / "sound/t440.wav", sineWav(440, 1.0));
  writeFile(dir.path() / "sound/long.ogg", encodeOgg(sine(300, 9.1, 22050), 1, 22050));  // streamed
  writeFile(dir.path() / "bank.bank", kBank);

  AudioDevice::openCapture((dir.path() / "out.wav").string());
  const std::vector<int> mixed = stopUpdates(dir.path());
  AudioDevice::useNullDevice();
  const std::vector<int> unmixed = stopUpdates(dir.path());
  AudioDevice::useSystemDevice();

  // 0.23 s at 1/60 s: the shot ends during update 14, at pitch 1.5 during
  // update 10, the streamed sound during update 437; the fade of 0.5 s from update 5 ends about 30 updates later.
  ASSERT_EQ(mixed.size(), 4u);
  EXPECT_GE(mixed[0], 14);
  EXPECT_LE(mixed[0], 16);
  EXPECT_GE(mixed[1], 34);
  EXPECT_LE(mixed[1], 37);
  EXPECT_GE(mixed[2], 9);
  EXPECT_LE(mixed[2], 11);
  EXPECT_GE(mixed[3], 436);  // 9.1 s at pitch 1.25
  EXPECT_LE(mixed[3], 438);
  EXPECT_EQ(unmixed, mixed);
}

// Moving a voice on without a buffer leaves it where mixing leaves it: the
// same end (same block) and, for a loop, the same place after its wraps.
TEST(NullDevice, SkippedVoiceKeepsTheMixedPosition) {
  struct Case {
    int sampleFrames;
    bool loop;
    float pitch;
    int blockFrames;
  };
  const Case cases[] = {
      {1000, false, 1.f, 800}, {1000, false, 1.5f, 800},  {5000, true, 1.f, 800},
      {5000, true, 1.37f, 800}, {300, true, 0.9f, 800},   {1, true, 1.f, 16},
      {800, false, 1.f, 800},  {12345, true, 0.5f, 735},
  };
  for (const Case& c : cases) {
    auto sample = std::make_shared<Sample>();
    sample->rate = kSampleRate;
    sample->channels = 1;
    sample->data.assign(size_t(c.sampleFrames), 0.25f);
    Voice mixed(sample, c.loop, c.pitch), skipped(sample, c.loop, c.pitch);
    std::vector<float> out(size_t(c.blockFrames) * 2);
    for (int block = 1; block <= 40; ++block) {
      mixVoice(mixed, out.data(), c.blockFrames, {1, 1});
      mixVoice(skipped, nullptr, c.blockFrames, {1, 1});
      SCOPED_TRACE(testing::Message() << c.sampleFrames << " frames, loop " << c.loop << ", pitch " << c.pitch
                                      << ", block " << block);
      ASSERT_EQ(skipped.finished, mixed.finished);
      if (c.loop) ASSERT_NEAR(skipped.position, mixed.position, 1e-6);
    }
  }
}

// A streamed voice made for a device that hears nothing opens no decoder
// while it is only moved on, and mixes the same frames as one opened at once
// when it is first mixed into a buffer.
TEST(NullDevice, AStreamedVoiceOpensItsDecoderOnlyWhenMixed) {
  const std::string ogg = encodeOgg(sine(300, 9.1, 22050), 1, 22050);
  std::string why;
  auto decoded = decodeSound(std::vector<unsigned char>(ogg.begin(), ogg.end()), &why);
  ASSERT_TRUE(decoded && decoded->streamed()) << why;
  auto sample = std::make_shared<const Sample>(*decoded);
  Voice eager(sample, true, 1.25f), lazy(sample, true, 1.25f, false);
  ASSERT_NE(eager.stream, nullptr);
  EXPECT_EQ(lazy.stream, nullptr);
  for (int block = 0; block < 10; ++block) {
    mixVoice(eager, nullptr, 800, {1, 1});
    mixVoice(lazy, nullptr, 800, {1, 1});
  }
  EXPECT_EQ(lazy.stream, nullptr) << "moved on without a decoder";
  EXPECT_DOUBLE_EQ(lazy.position, eager.position);
  std::vector<float> a(1600), b(1600);
  mixVoice(eager, a.data(), 800, {1, 1});
  mixVoice(lazy, b.data(), 800, {1, 1});
  EXPECT_NE(lazy.stream, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(lazy.finished);
}

}  // namespace
}  // namespace audiotest

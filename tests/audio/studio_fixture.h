/*
 * Gives each test a fresh system in which audio time moves only when the test asks for it. SetUp
 * writes the tones and the bank, makes their directory the asset root, then creates and
 * initialises the system and loads the bank. A test usually calls play to start an instance, then
 * render to advance the mixer and get the samples to measure.
 */
#pragma once
// A studio-audio system over a small test bank of sine tones, rendered by
// pulling the mixer directly (the null device with no frames per update).
#include <gtest/gtest.h>

#include "audio_test_util.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Studio.h"
#include "engine/core/FileUtils.h"

namespace audiotest {

using namespace eng::audio;

// A range includes its lower bound and excludes its upper one: Switch 1 picks the 880 Hz sound,
// not the 220 Hz one. The last range of each parameter runs past the maximum, so that the maximum
// itself still selects a sound.
inline const char* kTestBank = R"(velmora-bank 1
# buses
bus "bus:/"
bus "Bus:/Music" parent "bus:/"
bus "Bus:/FX" parent "bus:/"
bus "Bus:/FX/Sub" parent "Bus:/FX"

event "event:/shot"
  bus "Bus:/FX"
  sound "sound/t220.wav"
end

event "event:/loop"
  bus "Bus:/Music"
  fadeout 0.5
  sound "sound/t440.wav" loop
end

event "event:/sub"
  bus "Bus:/FX/Sub"
  sound "sound/t440.wav" loop
end

event "event:/switch"
  bus "Bus:/Music"
  onchange crossfade 0.1
  parameter "Switch" 0 3 0
  sound "sound/t220.wav" loop when Switch 0 1
  sound "sound/t880.wav" loop when Switch 1 2
  sound "sound/t440.wav" loop pitch 2 when Switch 2 4
end

event "event:/hit"
  bus "Bus:/FX"
  onchange hold
  parameter "texture" 0 1 0.1
  sound "sound/t220.wav" loop when texture 0 0.5
  sound "sound/t880.wav" loop when texture 0.5 2
end
)";

class StudioTest : public ::testing::Test {
 protected:
  StudioTest() : dir_("studio") {}

  void SetUp() override {
    writeFile(dir_.path() / "sound/t220.wav", sineWav(220, 0.25));
    writeFile(dir_.path() / "sound/t440.wav", sineWav(440, 1.0));
    writeFile(dir_.path() / "sound/t880.wav", sineWav(880, 1.0, 48000));
    writeFile(dir_.path() / "sound/bank/Test.bank", kTestBank);
    eng::FileUtils::setAssetRoot(dir_.path().string());
    // Must come before initialize. With 0 frames per update, sys->update() consumes no audio that
    // render should return.
    AudioDevice::useNullDevice(0);
    ASSERT_EQ(System::create(&sys), Result::OK);
    ASSERT_EQ(sys->initialize(channels(), INIT_NORMAL, nullptr), Result::OK);
    ASSERT_EQ(sys->loadBankFile("file:///android_asset/sound/bank/Test.bank", LOAD_BANK_NORMAL, &bank), Result::OK);
  }
  void TearDown() override {
    // A test that releases the system itself must set sys to null, or it would be released twice.
    if (sys) sys->release();
    AudioDevice::useSystemDevice();
  }
  virtual int channels() const { return 64; }

  // Dropping the returned handle does not stop the sound; the voice limit test relies on this.
  EventInstance play(const std::string& path) {
    EventDescription d;
    EXPECT_EQ(sys->getEvent(path, &d), Result::OK) << path;
    EventInstance in;
    EXPECT_EQ(d.createInstance(&in), Result::OK);
    EXPECT_EQ(in.start(), Result::OK);
    return in;
  }
  Bus bus(const std::string& path) {
    Bus b;
    EXPECT_EQ(sys->getBus(path, &b), Result::OK) << path;
    return b;
  }
  // Pulls the next `seconds` of audio.
  std::vector<float> render(double seconds) {
    // Two floats per stereo frame. Truncating before doubling keeps the count even.
    std::vector<float> out(size_t(seconds * kSampleRate) * 2);
    sys->mix(out.data(), int(out.size() / 2));
    return out;
  }
  PlaybackState state(const EventInstance& in) {
    PlaybackState s = PlaybackState::STOPPED;
    in.getPlaybackState(&s);
    return s;
  }

  TempDir dir_;
  System* sys = nullptr;
  Bank bank;
};

// Loud enough to be a test tone at amplitude 0.5 (RMS about 0.35); silence is below kSilent.
constexpr double kAudible = 0.1;
constexpr double kSilent = 1e-4;

}  // namespace audiotest

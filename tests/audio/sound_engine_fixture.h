#pragma once
// The game's sound engine over the real banks in assets/sound, started as the
// game starts it (Init(1/60) on the global scheduler) with the capture device.
// Frames are run through the director; what was heard is read back from the
// capture file.
#include <gtest/gtest.h>

#include "audio/SoundEngine.h"
#include "audio/SoundEvent.h"
#include "audio_test_util.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FileUtils.h"
#include "engine/director/Director.h"

namespace audiotest {

class SoundEngineTest : public ::testing::Test {
 protected:
  SoundEngineTest() : dir_("engine") {}

  void SetUp() override { start(VELMORA_ASSETS); }
  void TearDown() override {
    SoundEngine::DestroyInstance();
    eng::Director::reset();
    eng::audio::AudioDevice::useSystemDevice();
    SoundEngine::SetMusicSwitch(true);
  }

  void start(const std::string& assetRoot) {
    eng::FileUtils::setAssetRoot(assetRoot);
    capture_ = (dir_.path() / "capture.wav").string();
    eng::audio::AudioDevice::openCapture(capture_);
    SoundEngine::SetMusicSwitch(true);
    ASSERT_TRUE(engine()->Init(1 / 60.f));
  }
  SoundEngine* engine() { return SoundEngine::GetInstance(); }

  // Runs n frames of the game loop (each pulls 800 frames of audio).
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(1 / 60.f);
  }
  // Samples captured so far (the capture file is float stereo after a 44-byte header).
  size_t heardSamples() { return (std::filesystem::file_size(capture_) - 44) / sizeof(float); }
  // Runs n frames and returns what they played, read back from the capture file.
  std::vector<float> listen(int n) {
    const size_t before = heardSamples();
    frames(n);
    std::vector<float> out(heardSamples() - before);
    std::ifstream in(capture_, std::ios::binary);
    in.seekg(std::streamoff(44 + before * sizeof(float)));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size() * sizeof(float)));
    return out;
  }
  static eng::audio::PlaybackState state(const SoundEvent* e) {
    eng::audio::PlaybackState s = eng::audio::PlaybackState::STOPPED;
    if (e) e->GetInstance().getPlaybackState(&s);
    return s;
  }
  static float switchOf(const SoundEvent* e) {
    float v = -100;
    e->GetInstance().getParameterValueByIndex(0, &v);
    return v;
  }
  static float volumeOf(const SoundEvent* e) {
    float v = -100;
    e->GetInstance().getVolume(&v);
    return v;
  }

  TempDir dir_;
  std::string capture_;
};

// A placeholder sound at its level (peaks of about 0.8, loops at about 0.1 RMS).
constexpr double kHeard = 0.01;
constexpr double kQuiet = 1e-4;

}  // namespace audiotest

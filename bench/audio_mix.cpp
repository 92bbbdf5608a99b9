// Mixing one second of audio (48 000 stereo frames) with 64 looping voices,
// half of them resampled from 22.05 kHz, through two buses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Studio.h"
#include "engine/core/FileUtils.h"

namespace {

using namespace eng::audio;

// Builds a mono 16-bit PCM WAV in memory. A whole number of hertz fits whole cycles into its one
// second, so the end meets the start when a voice loops.
std::string sineWav(double hz, int rate) {
  std::string s;
  auto put = [&s](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
  };
  const uint32_t n = uint32_t(rate);  // one second
  s += "RIFF";
  put(36 + n * 2, 4);
  s += "WAVEfmt ";
  // Some words pack two 16-bit fields, low half first: PCM with one channel, then 2 bytes per
  // frame with 16 bits per sample. At 22050 Hz the byte rate is 44100.
  for (uint32_t v : {16u, 1u | (1u << 16), uint32_t(rate), uint32_t(rate) * 2, 2u | (16u << 16)}) put(v, 4);
  s += "data";
  put(n * 2, 4);
  for (uint32_t i = 0; i < n; ++i) put(uint32_t(int16_t(8000 * std::sin(2 * M_PI * hz * i / rate))) & 0xffff, 2);
  return s;
}

void BM_Mix64Voices(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "velmora-bench-audio";
  fs::create_directories(dir);
  std::ofstream(dir / "a.wav", std::ios::binary) << sineWav(220, 22050);
  std::ofstream(dir / "b.wav", std::ios::binary) << sineWav(330, 48000);
  std::ofstream(dir / "mix.bank") << "velmora-bank 1\n"
                                     "bus \"Bus:/Music\"\nbus \"Bus:/FX\"\n"
                                     "event \"event:/a\"\n  bus \"Bus:/Music\"\n  sound \"a.wav\" loop\nend\n"
                                     "event \"event:/b\"\n  bus \"Bus:/FX\"\n  sound \"b.wav\" loop pitch 1.1\nend\n";
  // The asset root must point at this folder before mix.bank is loaded by its bare name.
  eng::FileUtils::setAssetRoot(dir.string());
  AudioDevice::useNullDevice(0);
  System* sys = nullptr;
  System::create(&sys);
  sys->initialize(1024, INIT_NORMAL, nullptr);
  sys->loadBankFile("mix.bank", LOAD_BANK_NORMAL, nullptr);
  // Odd turns start event a and even turns event b, 32 voices each, at volumes from 0.01 to 0.07.
  for (int i = 0; i < 64; ++i) {
    EventDescription d;
    sys->getEvent(i % 2 ? "event:/a" : "event:/b", &d);
    EventInstance in;
    d.createInstance(&in);
    in.setVolume(0.01f * float(i % 7 + 1));
    in.start();
  }
  std::vector<float> out(size_t(kSampleRate) * 2);
  for (auto _ : state) {
    sys->mix(out.data(), kSampleRate);
    benchmark::DoNotOptimize(out.data());
  }
  // Read while the system still exists; the sound files are deleted last, after the system that
  // loaded them is released.
  state.counters["voices"] = sys->getPlayingVoiceCount();
  sys->release();
  AudioDevice::useSystemDevice();
  fs::remove_all(dir);
}
BENCHMARK(BM_Mix64Voices)->Unit(benchmark::kMillisecond);

}  // namespace

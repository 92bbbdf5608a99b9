#pragma once
// Helpers for the audio tests: measuring rendered stereo buffers, writing test
// sounds and banks into a temporary asset root, and catching log lines.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"

namespace audiotest {

// Stereo frames [from, to) seconds of an interleaved buffer at the mixer rate.
inline std::vector<float> span(const std::vector<float>& stereo, double from, double to) {
  const size_t a = std::min(stereo.size(), size_t(from * eng::audio::kSampleRate) * 2);
  const size_t b = std::min(stereo.size(), size_t(to * eng::audio::kSampleRate) * 2);
  return std::vector<float>(stereo.begin() + a, stereo.begin() + b);
}

inline double rms(const std::vector<float>& x) {
  if (x.empty()) return 0;
  double s = 0;
  for (float v : x) s += double(v) * v;
  return std::sqrt(s / double(x.size()));
}

inline double rms(const std::vector<float>& stereo, double from, double to) { return rms(span(stereo, from, to)); }

// RMS of one channel (0 left, 1 right) of an interleaved stereo buffer.
inline double channelRms(const std::vector<float>& stereo, int channel) {
  double s = 0;
  for (size_t i = size_t(channel); i < stereo.size(); i += 2) s += double(stereo[i]) * stereo[i];
  return stereo.empty() ? 0 : std::sqrt(s / double(stereo.size() / 2));
}

// Frequency estimate of the left channel from its zero crossings.
inline double pitchHz(const std::vector<float>& stereo) {
  int crossings = 0;
  for (size_t i = 2; i < stereo.size(); i += 2)
    if ((stereo[i - 2] < 0) != (stereo[i] < 0)) ++crossings;
  const double seconds = double(stereo.size() / 2) / eng::audio::kSampleRate;
  return seconds > 0 ? crossings / 2.0 / seconds : 0;
}

// Energy of the left channel in 24 third-octave-wide bands from 50 Hz up,
// averaged over 4096-frame windows: a coarse picture of what a sound is.
inline std::vector<double> spectrum(const std::vector<float>& stereo) {
  constexpr size_t N = 4096;
  constexpr int kBands = 24;
  std::vector<double> bands(kBands, 0.0);
  for (size_t start = 0; (start + N) * 2 <= stereo.size(); start += N) {
    std::vector<double> re(N), im(N, 0.0);
    for (size_t i = 0; i < N; ++i) re[i] = stereo[(start + i) * 2] * (0.5 - 0.5 * std::cos(2 * M_PI * i / N));
    for (size_t i = 1, j = 0; i < N; ++i) {  // in-place radix-2 FFT
      size_t bit = N >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(re[i], re[j]);
    }
    for (size_t len = 2; len <= N; len <<= 1) {
      const double a = -2 * M_PI / double(len);
      for (size_t i = 0; i < N; i += len)
        for (size_t k = 0; k < len / 2; ++k) {
          const double wr = std::cos(a * k), wi = std::sin(a * k);
          const double xr = re[i + k + len / 2] * wr - im[i + k + len / 2] * wi;
          const double xi = re[i + k + len / 2] * wi + im[i + k + len / 2] * wr;
          re[i + k + len / 2] = re[i + k] - xr;
          im[i + k + len / 2] = im[i + k] - xi;
          re[i + k] += xr;
          im[i + k] += xi;
        }
    }
    for (size_t k = 1; k < N / 2; ++k) {
      const double hz = double(k) * eng::audio::kSampleRate / N;
      const int band = int(std::floor(std::log2(hz / 50.0) * 3));
      if (band >= 0 && band < kBands) bands[band] += re[k] * re[k] + im[k] * im[k];
    }
  }
  return bands;
}

// Cosine similarity of the band amplitudes of two spectra: 1 means the same shape.
inline double similarity(const std::vector<double>& a, const std::vector<double>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double x = std::sqrt(a[i]), y = std::sqrt(b[i]);
    ab += x * y;
    aa += x * x;
    bb += y * y;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

inline void putLE(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// A 16-bit mono PCM WAV of a sine (amplitude 0.5) as bytes.
inline std::string sineWav(double hz, double seconds, int rate = 22050) {
  const uint32_t n = uint32_t(seconds * rate);
  std::string s = "RIFF";
  putLE(s, 36 + n * 2, 4);
  s += "WAVEfmt ";
  putLE(s, 16, 4);
  putLE(s, 1, 2);
  putLE(s, 1, 2);
  putLE(s, uint32_t(rate), 4);
  putLE(s, uint32_t(rate) * 2, 4);
  putLE(s, 2, 2);
  putLE(s, 16, 2);
  s += "data";
  putLE(s, n * 2, 4);
  for (uint32_t i = 0; i < n; ++i) putLE(s, uint32_t(int16_t(16383 * std::sin(2 * M_PI * hz * i / rate))) & 0xffff, 2);
  return s;
}

inline void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh directory under the system's temporary folder, removed at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("velmora-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects error lines while alive.
class LogCapture {
 public:
  LogCapture() {
    eng::Log::setSink([this](eng::LogLevel l, const std::string& m) {
      if (l == eng::LogLevel::Error) errors.push_back(m);
    });
  }
  ~LogCapture() { eng::Log::setSink(nullptr); }
  bool any(const std::string& fragment) const {
    for (const auto& e : errors)
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> errors;
};

}  // namespace audiotest

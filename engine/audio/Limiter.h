#pragma once
// The master-bus limiter: a look-ahead peak limiter on the stereo pair.
// Every frame is delayed by kLookAhead frames; the gain starts to fall as soon
// as a peak enters the look-ahead window, so it has come down smoothly by the
// time the peak is heard, and it recovers slowly afterwards (no pumping on a
// steady loud mix). Below the ceiling the signal passes unchanged (delayed).
// Both channels share one gain, so the stereo image does not move.
#include <array>

namespace eng::audio {

class Limiter {
 public:
  static constexpr int kLookAhead = 96;        // frames (2 ms at 48 kHz)
  static constexpr float kCeiling = 0.89f;     // -1 dBFS: the loudest sample ever output
  static constexpr float kReleaseSeconds = 0.25f;

  Limiter();
  // Limits `frames` interleaved stereo frames in place.
  void process(float* stereo, int frames);
  float gain() const { return gain_; }

 private:
  std::array<float, 2 * kLookAhead> delay_{};  // ring of the frames not yet output
  int head_ = 0;
  long long frame_ = 0;
  // The gains the frames in the window need, as a fixed ring holding a
  // monotonic queue: the oldest entry is the window's minimum. No allocation
  // on the mixing thread.
  struct Need {
    long long frame = 0;
    float gain = 1;
  };
  static constexpr int kQueue = kLookAhead + 2;
  std::array<Need, kQueue> need_{};
  int first_ = 0, count_ = 0;
  float gain_ = 1;
  float attack_ = 0, release_ = 0;  // one-pole coefficients per frame
};

}  // namespace eng::audio

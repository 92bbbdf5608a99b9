#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioTypes.h"

namespace eng::audio {

Limiter::Limiter() {
  // The attack closes most of the distance within the look-ahead (e^-5 is left).
  attack_ = 1.f - std::exp(-5.f / kLookAhead);
  release_ = 1.f - std::exp(-1.f / (kReleaseSeconds * kSampleRate));
}

void Limiter::process(float* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    float l = stereo[2 * i], r = stereo[2 * i + 1];
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float need = peak > kCeiling ? kCeiling / peak : 1.f;
    while (count_ > 0 && need_[(first_ + count_ - 1) % kQueue].gain >= need) --count_;
    need_[(first_ + count_) % kQueue] = Need{frame_, need};
    ++count_;
    // The frame leaving now is the one kLookAhead frames ago; the window is it and everything after it.
    while (need_[first_].frame < frame_ - kLookAhead) first_ = (first_ + 1) % kQueue, --count_;
    const float target = need_[first_].gain;
    gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);

    const int slot = head_;
    const float outL = delay_[2 * slot], outR = delay_[2 * slot + 1];
    delay_[2 * slot] = l;
    delay_[2 * slot + 1] = r;
    head_ = (head_ + 1) % kLookAhead;
    // The smoothed gain has nearly reached the window's minimum; the frame's own
    // need is a hard floor, so nothing ever passes the ceiling.
    const float outPeak = std::max(std::fabs(outL), std::fabs(outR));
    const float g = outPeak * gain_ > kCeiling ? kCeiling / outPeak : gain_;
    stereo[2 * i] = outL * g;
    stereo[2 * i + 1] = outR * g;
    ++frame_;
  }
}

}  // namespace eng::audio

#pragma once
// Sample-level mixing: one voice reads a decoded sound, resamples it to the
// mixer rate and adds it into a stereo float buffer. Gains move linearly
// across each block, so volume changes, mutes and fades never click.
#include <memory>

#include "engine/audio/Wav.h"

namespace eng::audio {

// A value moving linearly towards a target at a fixed rate per second.
struct Ramp {
  float value = 1, target = 1, perSecond = 0;
  void set(float v) { value = target = v, perSecond = 0; }
  // Reaches t after `seconds` (at once when seconds <= 0).
  void to(float t, float seconds);
  void advance(float seconds);
  bool settled() const { return value == target; }
};

struct Voice {
  std::shared_ptr<const Sample> sample;
  double position = 0;  // in source frames
  double step = 1;      // source frames per output frame
  bool loop = false;
  bool finished = false;
  float gain = 0;  // gain applied at the end of the last block

  Voice() = default;
  Voice(std::shared_ptr<const Sample> s, bool looping, float pitch);
};

// Adds `frames` stereo frames of the voice to `out`, the gain moving from
// v.gain to `gain`, and advances it. A voice that runs off its end (and does
// not loop) is marked finished.
// `out` null: advances the voice exactly as mixing would, without reading
// or adding a sample (devices that drop what they pull).
void mixVoice(Voice& v, float* out, int frames, float gain);

}  // namespace eng::audio

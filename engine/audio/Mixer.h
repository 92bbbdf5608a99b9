#pragma once
// Sample-level mixing: one voice reads a decoded sound, resamples it to the
// mixer rate and adds it into a stereo float buffer. Gains move linearly
// across each block, so volume changes, mutes and fades never click.
#include <memory>

#include "engine/audio/Ogg.h"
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

struct StereoGain {
  float left = 0, right = 0;
};

// The gains of each side for a placement from -1 (left) to 1 (right): the
// centre keeps both sides at full level, the far side falls off linearly.
StereoGain panGains(float pan);

struct Voice {
  std::shared_ptr<const Sample> sample;
  double position = 0;  // in source frames (a streamed loop counts on past its end)
  double step = 1;      // source frames per output frame
  bool loop = false;
  bool finished = false;
  StereoGain gain;  // gains applied at the end of the last block
  std::unique_ptr<OggStream> stream;  // a streamed sound's own decoder

  Voice() = default;
  // openStream false: a streamed sound's decoder is opened only when the
  // voice is first mixed into a buffer (a device that hears nothing never does).
  Voice(std::shared_ptr<const Sample> s, bool looping, float pitch, bool openStream = true);
};

// Adds `frames` stereo frames of the voice to `out`, the gains moving from
// v.gain to `gain`, and advances it. A mono sound goes to both sides, a
// stereo one keeps its sides (each side scaled by its own gain). A voice that
// runs off its end (and does not loop) is marked finished.
// `out` null: advances the voice exactly as mixing would, without adding a
// sample (devices that drop what they pull).
void mixVoice(Voice& v, float* out, int frames, StereoGain gain);

}  // namespace eng::audio

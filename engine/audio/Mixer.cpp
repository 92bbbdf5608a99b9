#include "engine/audio/Mixer.h"

#include <cmath>

#include "engine/audio/AudioTypes.h"

namespace eng::audio {

void Ramp::to(float t, float seconds) {
  target = t;
  if (seconds <= 0) {
    value = t;
    perSecond = 0;
  } else {
    perSecond = std::fabs(t - value) / seconds;
  }
}

void Ramp::advance(float seconds) {
  if (value == target) return;
  const float d = perSecond * seconds;
  if (value < target) value = value + d >= target ? target : value + d;
  else value = value - d <= target ? target : value - d;
}

Voice::Voice(std::shared_ptr<const Sample> s, bool looping, float pitch)
    : sample(std::move(s)), loop(looping) {
  step = sample ? double(sample->rate) / kSampleRate * pitch : 1;
  finished = !sample || sample->frames() == 0;
}

void mixVoice(Voice& v, float* out, int frames, float gain) {
  if (v.finished || frames <= 0) return;
  const Sample& s = *v.sample;
  const double length = double(s.frames());
  const float* d = s.data.data();
  const bool stereo = s.channels == 2;
  const float g0 = v.gain, dg = (gain - v.gain) / float(frames);
  double pos = v.position;
  if (!out) {
    for (int i = 0; i < frames; ++i) {
      if (pos >= length) {
        if (!v.loop) {
          v.finished = true;
          break;
        }
        pos = std::fmod(pos, length);
      }
      pos += v.step;
    }
    v.position = pos;
    v.gain = gain;
    return;
  }
  for (int i = 0; i < frames; ++i) {
    if (pos >= length) {
      if (!v.loop) {
        v.finished = true;
        break;
      }
      pos = std::fmod(pos, length);
    }
    const size_t a = size_t(pos);
    // The frame after the last one is the first (loops) or silence.
    const size_t b = a + 1 < s.frames() ? a + 1 : (v.loop ? 0 : a);
    const float t = float(pos - double(a));
    const float g = g0 + dg * float(i + 1);
    if (stereo) {
      out[2 * i] += g * (d[2 * a] + t * (d[2 * b] - d[2 * a]));
      out[2 * i + 1] += g * (d[2 * a + 1] + t * (d[2 * b + 1] - d[2 * a + 1]));
    } else {
      const float m = g * (d[a] + t * (d[b] - d[a]));
      out[2 * i] += m;
      out[2 * i + 1] += m;
    }
    pos += v.step;
  }
  v.position = pos;
  v.gain = gain;
}

}  // namespace eng::audio

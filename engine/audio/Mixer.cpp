#include "engine/audio/Mixer.h"

#include <algorithm>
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

Voice::Voice(std::shared_ptr<const Sample> s, bool looping, float pitch, bool openStream)
    : sample(std::move(s)), loop(looping) {
  step = sample ? double(sample->rate) / kSampleRate * pitch : 1;
  finished = !sample || sample->frames() == 0;
  if (!finished && sample->streamed() && openStream) {
    stream = std::make_unique<OggStream>(sample->encoded, looping);
    finished = !stream->ok();
  }
}

StereoGain panGains(float pan) {
  const float p = std::fmax(-1.f, std::fmin(1.f, pan));
  return StereoGain{p > 0 ? 1 - p : 1.f, p < 0 ? 1 + p : 1.f};
}

namespace {

// The gain ramp and the sum, shared by both kinds of voice. `next(&l, &r)`
// gives the source value of the next output frame, false at the end.
template <class Next>
void addFrames(Voice& v, float* out, int frames, StereoGain gain, Next next) {
  const float l0 = v.gain.left, dl = (gain.left - l0) / float(frames);
  const float r0 = v.gain.right, dr = (gain.right - r0) / float(frames);
  for (int i = 0; i < frames; ++i) {
    float l = 0, r = 0;
    if (!next(&l, &r)) {
      v.finished = true;
      break;
    }
    if (!out) continue;
    out[2 * i] += (l0 + dl * float(i + 1)) * l;
    out[2 * i + 1] += (r0 + dr * float(i + 1)) * r;
  }
  v.gain = gain;
}

// Moving a voice on by `frames` output frames without reading it, with the
// checks that mixing makes before each frame, in closed form: mixing checks
// the position before each of its steps, so only the position before the
// last step, p + step * (frames - 1), decides whether the end was met (a
// sound that does not loop) or where the last wrap left it (a loop).
void skipDecoded(Voice& v, int frames, double length) {
  if (frames <= 0) return;
  const double lastCheck = v.position + v.step * double(frames - 1);
  if (lastCheck >= length) {
    if (!v.loop) {
      v.finished = true;
      v.position = std::max(v.position, length);
      return;
    }
    v.position = std::fmod(lastCheck, length) + v.step;
    return;
  }
  v.position = lastCheck + v.step;
}

// A streamed voice's position counts on from its start (a loop does not wrap it).
void skipStreamed(Voice& v, int frames, size_t total) {
  if (frames <= 0) return;
  const double lastCheck = v.position + v.step * double(frames - 1);
  if (!v.loop && size_t(lastCheck) >= total) {
    v.finished = true;
    v.position = std::max(v.position, double(total));
    return;
  }
  v.position = lastCheck + v.step;
}

void mixDecoded(Voice& v, float* out, int frames, StereoGain gain) {
  const Sample& s = *v.sample;
  const double length = double(s.frames());
  const float* d = s.data.data();
  const bool stereo = s.channels == 2;
  if (!out) {  // nothing hears it: only the position moves on
    skipDecoded(v, frames, length);
    v.gain = gain;
    return;
  }
  addFrames(v, out, frames, gain, [&](float* l, float* r) {
    if (v.position >= length) {
      if (!v.loop) return false;
      v.position = std::fmod(v.position, length);
    }
    const size_t a = size_t(v.position);
    // The frame after the last one is the first (loops) or silence.
    const size_t b = a + 1 < s.frames() ? a + 1 : (v.loop ? 0 : a);
    const float t = float(v.position - double(a));
    if (stereo) {
      *l = d[2 * a] + t * (d[2 * b] - d[2 * a]);
      *r = d[2 * a + 1] + t * (d[2 * b + 1] - d[2 * a + 1]);
    } else {
      *l = *r = d[a] + t * (d[b] - d[a]);
    }
    v.position += v.step;
    return true;
  });
}

// A streamed voice counts its position on from the start (a loop does not
// wrap it); the stream hands out frame n % length.
// Nothing hears it (out null): the position moves on by the same steps
// without decoding, and a sound that does not loop ends at its stated length
// (a stream that would break off part-way is not decoded to find out).
void mixStreamed(Voice& v, float* out, int frames, StereoGain gain) {
  const size_t total = v.sample->frames();
  if (!out) {
    skipStreamed(v, frames, total);
    v.gain = gain;
    return;
  }
  if (!v.stream) {  // made without its decoder
    v.stream = std::make_unique<OggStream>(v.sample->encoded, v.loop);
    if (!v.stream->ok()) {
      v.finished = true;
      return;
    }
  }
  OggStream& st = *v.stream;
  const bool stereo = v.sample->channels == 2;
  const size_t from = size_t(v.position);
  const size_t to = std::min(from + OggStream::kMaxSpan, size_t(v.position + v.step * frames) + 2);
  const size_t end = st.fill(from, to);
  addFrames(v, out, frames, gain, [&](float* l, float* r) {
    const size_t a = size_t(v.position);
    if (!v.loop && a >= total) return false;
    const size_t b = !v.loop && a + 1 >= total ? a : a + 1;
    if (b >= end) return false;  // the stream broke off
    const float t = float(v.position - double(a));
    *l = st.at(a, 0) + t * (st.at(b, 0) - st.at(a, 0));
    *r = stereo ? st.at(a, 1) + t * (st.at(b, 1) - st.at(a, 1)) : *l;
    v.position += v.step;
    return true;
  });
}

}  // namespace

void mixVoice(Voice& v, float* out, int frames, StereoGain gain) {
  if (v.finished || frames <= 0) return;
  if (v.sample->streamed()) mixStreamed(v, out, frames, gain);
  else mixDecoded(v, out, frames, gain);
}

}  // namespace eng::audio

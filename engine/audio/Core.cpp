/*
 * Runs the life of event instances and mixes their voices. createInstance takes a slot, start
 * gives a voice to each sound whose conditions hold, setParameter may choose the sounds again, and
 * mixBlock moves the fades on, sums the voices and marks ended instances STOPPED; reclaim frees
 * the slots of those also released. mix takes the mutex itself and must not be called with it
 * held, while the methods that work on instances rely on the caller's lock. createInstance can
 * grow the instance list, so an Instance pointer or reference must not be kept across it.
 */
#include "engine/audio/Core.h"

#include <algorithm>
#include <cmath>

namespace eng::audio {

namespace {
constexpr int kBlock = 256;  // gains and fades move once per block (5.3 ms)
}

Core::Core() {
  // The master bus must be index 0: its parent stays -1 and mixBlock computes it before the buses
  // that hang from it.
  buses.push_back(BusState{"bus:/"});
  busByKey[pathKey("bus:/")] = 0;
}

Core::~Core() {
  device.reset();  // stop the device thread before the state it reads goes away
}

// A handle of generation 3 finds nothing once reclaim has moved its slot to 4, even if a new
// instance lives there.
Instance* Core::find(uint32_t slot, uint32_t generation) {
  if (slot >= instances.size()) return nullptr;
  Instance& in = instances[slot];
  return in.used && in.generation == generation ? &in : nullptr;
}

EventInstance Core::makeHandle(const std::shared_ptr<Core>& self, uint32_t slot) {
  EventInstance h;
  h.core_ = self;
  h.slot_ = slot;
  h.generation_ = instances[slot].generation;
  return h;
}

void Core::bind(EventDescription& d, const std::shared_ptr<Core>& self, int index) {
  d.core_ = self;
  d.index_ = index;
}
void Core::bind(Bus& b, const std::shared_ptr<Core>& self, int index) {
  b.core_ = self;
  b.index_ = index;
}
void Core::bind(Bank& b, const std::shared_ptr<Core>& self, int index) {
  b.core_ = self;
  b.index_ = index;
}

uint32_t Core::createInstance(int event) {
  uint32_t slot = 0;
  while (slot < instances.size() && instances[slot].used) ++slot;
  if (slot == instances.size()) instances.emplace_back();
  Instance& in = instances[slot];
  // A slot starts as a new instance but keeps its lists' memory, so that the
  // sounds a battle starts over and over take none.
  std::vector<float> params = std::move(in.params);
  std::vector<LayerVoice> voices = std::move(in.voices);
  const uint32_t generation = in.generation;
  in = Instance{};
  // Restarting at 1 would let handles from earlier uses of the slot match again.
  in.generation = generation;
  in.used = true;
  in.event = event;
  params.clear();
  voices.clear();
  in.params = std::move(params);
  in.voices = std::move(voices);
  for (const ParameterDef& p : events[event].def.parameters) in.params.push_back(p.initial);
  return slot;
}

bool Core::matches(const Instance& in, const SoundDef& s) const {
  for (const Condition& c : s.when) {
    const float v = in.params[c.parameter];
    if (!(v >= c.minimum && v < c.maximum)) return false;
  }
  return true;
}

int Core::voiceCount() const {
  int n = 0;
  for (const Instance& in : instances) n += int(in.voices.size());
  return n;
}

void Core::addVoice(Instance& in, int sound, float fadeFrom, float fadeSeconds) {
  if (voiceCount() >= maxVoices) return;  // out of channels: the layer stays silent
  const EventRec& e = events[in.event];
  LayerVoice lv;
  lv.sound = sound;
  lv.voice = Voice(e.samples[sound], e.def.sounds[sound].loop, e.def.sounds[sound].pitch,
                   !(device && device->hearsNothing()));
  lv.fade.set(fadeFrom);
  lv.fade.to(1, fadeSeconds);
  in.voices.push_back(std::move(lv));
}

// Restarts from the beginning if already playing; volume, pan, pause and parameters are kept. With
// no matching sound the instance still counts as playing until the mixer looks at it.
void Core::start(Instance& in) {
  in.voices.clear();
  in.state = PlaybackState::PLAYING;
  in.master.set(1);
  const EventDef& def = events[in.event].def;
  for (size_t i = 0; i < def.sounds.size(); ++i)
    if (matches(in, def.sounds[i])) addVoice(in, int(i), 1, 0);
}

void Core::stop(Instance& in, StopMode mode) {
  if (in.state == PlaybackState::STOPPED) return;
  const float fade = events[in.event].def.fadeOut;
  // An event without a fade-out time stops at once in either mode. A released instance loses its
  // slot here, so the caller's handle goes stale.
  if (mode == StopMode::IMMEDIATE || fade <= 0) {
    in.voices.clear();
    in.state = PlaybackState::STOPPED;
    if (in.released) reclaim();
    return;
  }
  in.state = PlaybackState::STOPPING;
  in.master.to(0, fade);
}

void Core::setParameter(Instance& in, int index, float value) {
  const ParameterDef& p = events[in.event].def.parameters[index];
  in.params[index] = std::clamp(value, p.minimum, p.maximum);
  // With HOLD the new value waits for the next start. A stopping instance is left to fade as it
  // is.
  if (in.state == PlaybackState::PLAYING && events[in.event].def.onChange != OnChange::HOLD) reselect(in);
}

// A parameter changed while playing: sounds whose range now holds come in,
// the others leave, over the crossfade time (a cut still ramps over one block).
void Core::reselect(Instance& in) {
  const EventDef& def = events[in.event].def;
  const float seconds = def.onChange == OnChange::CROSSFADE ? def.crossfade : 0;
  for (size_t i = 0; i < def.sounds.size(); ++i) {
    const bool want = matches(in, def.sounds[i]);
    LayerVoice* staying = nullptr;
    LayerVoice* leaving = nullptr;
    for (LayerVoice& lv : in.voices)
      if (lv.sound == int(i)) (lv.leaving ? leaving : staying) = &lv;
    if (want && !staying) {
      // A sound still on its way out is turned round: it keeps its place and no second voice is
      // made.
      if (leaving) {
        leaving->leaving = false;
        leaving->fade.to(1, seconds);
      } else {
        addVoice(in, int(i), seconds > 0 ? 0 : 1, seconds);
      }
    } else if (!want && staying) {
      staying->leaving = true;
      staying->fade.to(0, seconds);
    }
  }
}

// Releasing does not stop anything: an instance still playing keeps its slot and handle until it
// has stopped and a reclaim passes.
void Core::release(Instance& in) {
  in.released = true;
  if (in.state == PlaybackState::STOPPED) reclaim();
}

void Core::reclaim() {
  // Sweeps the whole list because instances may also end in mixBlock, which does not free them.
  for (Instance& in : instances) {
    if (in.used && in.released && in.state == PlaybackState::STOPPED) {
      in.used = false;
      ++in.generation;  // every handle to it is now stale
      in.voices.clear();  // the samples go; the list's memory stays for the slot's next instance
    }
  }
}

bool Core::busBelow(int bus, int ancestor) const {
  for (int b = bus; b >= 0; b = buses[b].parent)
    if (b == ancestor) return true;
  return false;
}

void Core::mix(float* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex);
  for (int done = 0; done < frames;) {
    const int n = std::min(kBlock, frames - done);
    mixBlock(out ? out + 2 * done : nullptr, n);
    done += n;
  }
}

void Core::mixBlock(float* out, int frames) {
  if (out) std::fill(out, out + 2 * frames, 0.f);
  const float seconds = float(frames) / kSampleRate;
  // Parents come before children, so one pass gives every bus its whole chain.
  std::vector<float>& busGain = busGain_;  // kept between blocks: the mixing thread never allocates
  std::vector<char>& busPaused = busPaused_;
  busGain.resize(buses.size());
  busPaused.resize(buses.size());
  for (size_t b = 0; b < buses.size(); ++b) {
    const BusState& s = buses[b];
    const float up = s.parent >= 0 ? busGain[s.parent] : 1.f;
    // Master 0.5 over a child of 0.8 gives 0.4. Mute zeroes the gain but lets time pass, while
    // pause below freezes voices and fades.
    busGain[b] = s.mute ? 0.f : s.volume * up;
    busPaused[b] = s.paused || (s.parent >= 0 && busPaused[s.parent]);
  }
  for (Instance& in : instances) {
    if (!in.used || in.state == PlaybackState::STOPPED || in.paused) continue;
    const EventRec& e = events[in.event];
    if (busPaused[e.bus]) continue;
    in.master.advance(seconds);
    const float base = e.def.volume * in.volume * in.master.value * busGain[e.bus];
    const StereoGain side = panGains(in.pan);
    for (LayerVoice& lv : in.voices) {
      lv.fade.advance(seconds);
      const float g = base * e.def.sounds[lv.sound].volume * lv.fade.value;
      mixVoice(lv.voice, out, frames, StereoGain{g * side.left, g * side.right});
    }
    // A leaving voice goes once both its fade and its applied gain are 0, so the ramp after a cut
    // is still heard.
    in.voices.erase(std::remove_if(in.voices.begin(), in.voices.end(),
                                   [](const LayerVoice& lv) {
                                     return lv.voice.finished || (lv.leaving && lv.fade.value == 0 && lv.voice.gain.left == 0 && lv.voice.gain.right == 0);
                                   }),
                    in.voices.end());
    const bool fadedOut = in.state == PlaybackState::STOPPING && in.master.value <= 0;
    // An event with a looping sound stays PLAYING without voices, since a parameter may bring a
    // sound back later.
    if (fadedOut || (in.voices.empty() && !e.def.loops())) {
      in.voices.clear();
      in.state = PlaybackState::STOPPED;
    }
  }
  if (out) limiter_.process(out, frames);
}

}  // namespace eng::audio

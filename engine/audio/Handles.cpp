// The handle calls: each locks the system, checks that its object still
// exists, and forwards to the core.
#include <cmath>

#include "engine/audio/Core.h"

namespace eng::audio {

namespace {

// Runs fn(core, instance) on a live instance, or reports a stale handle.
template <class F>
Result withInstance(const EventInstance& h, F fn) {
  // c is declared before the lock, so it is destroyed only after the mutex has been unlocked.
  auto c = Core::of(h);
  if (!c) return Result::ERR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(c->mutex);
  Instance* in = c->find(Core::slotOf(h), Core::generationOf(h));
  if (!in) return Result::ERR_INVALID_HANDLE;
  // fn runs with the mutex held. It must not call another handle method on the same system,
  // because std::mutex is not recursive and the thread would deadlock.
  return fn(*c, *in);
}

// The same pattern for events, buses and banks, whose handles are checked by a plain index, with
// no generation. With 3 buses, indices 0 to 2 reach fn, while 3 or -1 gives ERR_INVALID_HANDLE.
template <class H, class F>
Result withIndex(const H& h, size_t count(const Core&), F fn) {
  auto c = Core::of(h);
  if (!c) return Result::ERR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(c->mutex);
  const int i = Core::indexOf(h);
  if (i < 0 || size_t(i) >= count(*c)) return Result::ERR_INVALID_HANDLE;
  return fn(*c, i);
}

// These are passed to withIndex as function pointers rather than as ready numbers, so each size is
// read after the lock is taken.
size_t eventCount(const Core& c) { return c.events.size(); }
size_t busCount(const Core& c) { return c.buses.size(); }
size_t bankCount(const Core& c) { return c.banks.size(); }

// Zero passes and there is no upper limit: 2.5 is accepted, while -0.1, infinity and NaN are not.
bool goodGain(float v) { return std::isfinite(v) && v >= 0; }

}  // namespace

// --- EventInstance ---------------------------------------------------------

bool EventInstance::isValid() const {
  // The answer holds for the moment of the check. The lock is released on return, so another
  // thread may change things before the next call, which therefore checks the handle again itself.
  return withInstance(*this, [](Core&, Instance&) { return Result::OK; }) == Result::OK;
}

// OK means that the instance was live and the core's start was called on it; nothing more about
// the outcome is reported.
Result EventInstance::start() {
  return withInstance(*this, [](Core& c, Instance& in) {
    c.start(in);
    return Result::OK;
  });
}

Result EventInstance::stop(StopMode mode) {
  return withInstance(*this, [mode](Core& c, Instance& in) {
    c.stop(in, mode);
    return Result::OK;
  });
}

// Only stores the flag, under the lock; no core function is called, so repeating the same value
// changes nothing.
Result EventInstance::setPaused(bool paused) {
  return withInstance(*this, [paused](Core&, Instance& in) {
    in.paused = paused;
    return Result::OK;
  });
}

// The pointer is checked first, so null gives ERR_INVALID_PARAM even on a stale handle. If the
// handle is stale, *paused keeps its old value.
Result EventInstance::getPaused(bool* paused) const {
  if (!paused) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [paused](Core&, Instance& in) {
    *paused = in.paused;
    return Result::OK;
  });
}

// A refused value leaves the previous volume in place.
Result EventInstance::setVolume(float volume) {
  if (!goodGain(volume)) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [volume](Core&, Instance& in) {
    in.volume = volume;
    return Result::OK;
  });
}

// Gives the instance's own stored volume; bus volumes are not multiplied in.
Result EventInstance::getVolume(float* volume) const {
  if (!volume) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [volume](Core&, Instance& in) {
    *volume = in.volume;
    return Result::OK;
  });
}

Result EventInstance::setPan(float pan) {
  // The isfinite test is needed because NaN compares false with both limits and would slip
  // through. Values out of range are refused, not clamped: 1.2 is an error, while -1 and 1 are
  // allowed.
  if (!std::isfinite(pan) || pan < -1 || pan > 1) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [pan](Core&, Instance& in) {
    in.pan = pan;
    return Result::OK;
  });
}

Result EventInstance::getPan(float* pan) const {
  if (!pan) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [pan](Core&, Instance& in) {
    *pan = in.pan;
    return Result::OK;
  });
}

Result EventInstance::setParameterValueByIndex(int index, float value) {
  if (!std::isfinite(value)) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [index, value](Core& c, Instance& in) {
    // Checked inside the lambda because in.params may only be read under the lock. A stale handle
    // is therefore reported before a bad index. With two parameters, 0 and 1 pass and 2 does not.
    if (index < 0 || size_t(index) >= in.params.size()) return Result::ERR_INVALID_PARAM;
    c.setParameter(in, index, value);
    return Result::OK;
  });
}

Result EventInstance::setParameterValueByName(const std::string& name, float value) {
  if (!std::isfinite(value)) return Result::ERR_INVALID_PARAM;
  // Capturing name by reference is enough, since withInstance runs the lambda before it returns.
  return withInstance(*this, [&name, value](Core& c, Instance& in) {
    const auto& params = c.events[in.event].def.parameters;
    for (size_t i = 0; i < params.size(); ++i) {
      // The match is exact, including case, and the first one wins. The position in the
      // definition's list then serves as the parameter index, so both must keep the same order.
      if (params[i].name == name) {
        c.setParameter(in, int(i), value);
        return Result::OK;
      }
    }
    return Result::ERR_INVALID_PARAM;
  });
}

Result EventInstance::getParameterValueByIndex(int index, float* value) const {
  if (!value) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [index, value](Core&, Instance& in) {
    if (index < 0 || size_t(index) >= in.params.size()) return Result::ERR_INVALID_PARAM;
    *value = in.params[index];
    return Result::OK;
  });
}

Result EventInstance::getPlaybackState(PlaybackState* state) const {
  if (!state) return Result::ERR_INVALID_PARAM;
  return withInstance(*this, [state](Core&, Instance& in) {
    *state = in.state;
    return Result::OK;
  });
}

Result EventInstance::getDescription(EventDescription* out) const {
  if (!out) return Result::ERR_INVALID_PARAM;
  // The lambda only receives a Core&, but bind takes what Core::of returns, so that is fetched
  // beforehand. The event index is still read under the lock.
  auto self = Core::of(*this);
  return withInstance(*this, [&](Core&, Instance& in) {
    Core::bind(*out, self, in.event);
    return Result::OK;
  });
}

Result EventInstance::release() {
  return withInstance(*this, [](Core& c, Instance& in) {
    c.release(in);
    return Result::OK;
  });
}

// --- EventDescription ------------------------------------------------------

bool EventDescription::isValid() const {
  return withIndex(*this, eventCount, [](Core&, int) { return Result::OK; }) == Result::OK;
}

// The string is copied while the lock is held, so the caller's copy does not depend on the core
// afterwards.
Result EventDescription::getPath(std::string* path) const {
  if (!path) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, eventCount, [path](Core& c, int i) {
    *path = c.events[i].def.path;
    return Result::OK;
  });
}

// *out is reset before the handle is checked, so a failed call leaves an empty handle rather than
// the one the caller passed in. Creating the instance and making its handle happen under one lock,
// so no other handle call can come between them.
Result EventDescription::createInstance(EventInstance* out) const {
  if (!out) return Result::ERR_INVALID_PARAM;
  *out = EventInstance();
  auto self = Core::of(*this);
  return withIndex(*this, eventCount, [&](Core& c, int i) {
    *out = c.makeHandle(self, c.createInstance(i));
    return Result::OK;
  });
}

// Clears *out first, so an unknown name leaves a default description. The index filled in is the
// position in the definition's list, and the initial value comes from the definition, not from a
// running instance.
Result EventDescription::getParameter(const std::string& name, ParameterDescription* out) const {
  if (!out) return Result::ERR_INVALID_PARAM;
  *out = ParameterDescription();
  return withIndex(*this, eventCount, [&](Core& c, int i) {
    const auto& params = c.events[i].def.parameters;
    for (size_t p = 0; p < params.size(); ++p) {
      if (params[p].name == name) {
        *out = ParameterDescription{name, int(p), params[p].minimum, params[p].maximum, params[p].initial};
        return Result::OK;
      }
    }
    return Result::ERR_EVENT_NOTFOUND;
  });
}

Result EventDescription::getParameterCount(int* count) const {
  if (!count) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, eventCount, [count](Core& c, int i) {
    *count = int(c.events[i].def.parameters.size());
    return Result::OK;
  });
}

Result EventDescription::isLooping(bool* looping) const {
  if (!looping) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, eventCount, [looping](Core& c, int i) {
    *looping = c.events[i].def.loops();
    return Result::OK;
  });
}

// --- Bus ---------------------------------------------------------------------

bool Bus::isValid() const {
  return withIndex(*this, busCount, [](Core&, int) { return Result::OK; }) == Result::OK;
}

Result Bus::getPath(std::string* path) const {
  if (!path) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, busCount, [path](Core& c, int i) {
    *path = c.buses[i].path;
    return Result::OK;
  });
}

// Sets the flag on this bus alone; neither other buses nor instances are touched here.
Result Bus::setMute(bool mute) {
  return withIndex(*this, busCount, [mute](Core& c, int i) {
    c.buses[i].mute = mute;
    return Result::OK;
  });
}

Result Bus::getMute(bool* mute) const {
  if (!mute) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, busCount, [mute](Core& c, int i) {
    *mute = c.buses[i].mute;
    return Result::OK;
  });
}

Result Bus::setPaused(bool paused) {
  return withIndex(*this, busCount, [paused](Core& c, int i) {
    c.buses[i].paused = paused;
    return Result::OK;
  });
}

Result Bus::getPaused(bool* paused) const {
  if (!paused) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, busCount, [paused](Core& c, int i) {
    *paused = c.buses[i].paused;
    return Result::OK;
  });
}

// Same rule as for instances: finite, zero or more, with no upper limit.
Result Bus::setVolume(float volume) {
  if (!goodGain(volume)) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, busCount, [volume](Core& c, int i) {
    c.buses[i].volume = volume;
    return Result::OK;
  });
}

// Gives this bus's own volume, not combined with that of other buses.
Result Bus::getVolume(float* volume) const {
  if (!volume) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, busCount, [volume](Core& c, int i) {
    *volume = c.buses[i].volume;
    return Result::OK;
  });
}

Result Bus::stopAllEvents(StopMode mode) {
  return withIndex(*this, busCount, [mode](Core& c, int i) {
    // Goes through the whole instance table, skipping unused slots, and picks instances by the bus
    // of their event. The lock is held for the entire scan, and c.stop runs inside the loop, so it
    // must not change the size of c.instances.
    for (Instance& in : c.instances)
      if (in.used && c.busBelow(c.events[in.event].bus, i)) c.stop(in, mode);
    return Result::OK;
  });
}

// --- Bank --------------------------------------------------------------------

bool Bank::isValid() const {
  return withIndex(*this, bankCount, [](Core&, int) { return Result::OK; }) == Result::OK;
}

// An entry of c.banks is the path itself, unlike the event and bus entries.
Result Bank::getPath(std::string* path) const {
  if (!path) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, bankCount, [path](Core& c, int i) {
    *path = c.banks[i];
    return Result::OK;
  });
}

// withIndex checks the index against c.banks only, so bankEventCount must have an entry for each
// bank, in the same order.
Result Bank::getEventCount(int* count) const {
  if (!count) return Result::ERR_INVALID_PARAM;
  return withIndex(*this, bankCount, [count](Core& c, int i) {
    *count = c.bankEventCount[i];
    return Result::OK;
  });
}

}  // namespace eng::audio

#pragma once
// The studio-audio API: a system that loads banks, event descriptions found
// by path, event instances that play them, and buses that group them.
//
// Handles (EventDescription, EventInstance, Bus, Bank) are small values. A
// handle whose object is gone (an instance released and finished, or the
// whole system released) is simply invalid: every call on it returns
// ERR_INVALID_HANDLE and nothing else happens. All calls are safe from the
// game thread while a device thread mixes.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioTypes.h"

namespace eng::audio {

class Core;
class EventDescription;

struct ParameterDescription {
  std::string name;
  int index = -1;
  float minimum = 0, maximum = 0, defaultValue = 0;
};

class EventInstance {
 public:
  bool isValid() const;
  // Plays from the beginning; an instance already playing restarts.
  Result start();
  // IMMEDIATE cuts at once; ALLOWFADEOUT fades over the event's fade-out time.
  Result stop(StopMode mode);
  Result setPaused(bool paused);
  Result getPaused(bool* paused) const;
  // Gain on top of the event's own volume; 0 or more (2.8 is fine).
  Result setVolume(float volume);
  Result getVolume(float* volume) const;
  // Stereo placement: -1 hard left, 0 centre (the default), 1 hard right.
  // Holds across restarts; a change while playing glides over one block.
  Result setPan(float pan);
  Result getPan(float* pan) const;
  // Values are clamped to the parameter's range. A change while playing
  // switches or crossfades the sounds, as the event's bank entry says.
  Result setParameterValueByIndex(int index, float value);
  Result setParameterValueByName(const std::string& name, float value);
  Result getParameterValueByIndex(int index, float* value) const;
  Result getPlaybackState(PlaybackState* state) const;
  Result getDescription(EventDescription* out) const;
  // The instance goes away once it has stopped (at once when it already has).
  Result release();

 private:
  friend class Core;
  std::weak_ptr<Core> core_;
  uint32_t slot_ = 0, generation_ = 0;
};

class EventDescription {
 public:
  bool isValid() const;
  Result getPath(std::string* path) const;
  Result createInstance(EventInstance* out) const;
  Result getParameter(const std::string& name, ParameterDescription* out) const;
  Result getParameterCount(int* count) const;
  Result isLooping(bool* looping) const;

 private:
  friend class Core;
  std::weak_ptr<Core> core_;
  int index_ = -1;
};

class Bus {
 public:
  bool isValid() const;
  Result getPath(std::string* path) const;
  Result setMute(bool mute);
  Result getMute(bool* mute) const;
  Result setPaused(bool paused);
  Result getPaused(bool* paused) const;
  Result setVolume(float volume);
  Result getVolume(float* volume) const;
  // Stops every instance routed to this bus or to a bus below it.
  Result stopAllEvents(StopMode mode);

 private:
  friend class Core;
  std::weak_ptr<Core> core_;
  int index_ = -1;
};

class Bank {
 public:
  bool isValid() const;
  Result getPath(std::string* path) const;
  Result getEventCount(int* count) const;

 private:
  friend class Core;
  std::weak_ptr<Core> core_;
  int index_ = -1;
};

// The low-level mixer behind the system.
class LowLevelSystem {
 public:
  Result mixerSuspend();
  Result mixerResume();

 private:
  friend class System;
  std::weak_ptr<Core> core_;
};

constexpr unsigned LOAD_BANK_NORMAL = 0;
constexpr unsigned INIT_NORMAL = 0;

class System {
 public:
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  static Result create(System** out, unsigned headerVersion = kHeaderVersion);
  // Opens the device chosen through AudioDevice (falls back to the null device).
  Result initialize(int maxChannels, unsigned flags, void* extraDriverData);
  // Reclaims finished instances and lets a pulled device render one frame.
  Result update();
  // Closes the device and deletes the system; every handle becomes invalid.
  Result release();

  // `path` may carry the Android asset prefix. A bank loads whole or not at all.
  Result loadBankFile(const std::string& path, unsigned flags, Bank* out);
  Result getEvent(std::string_view path, EventDescription* out);
  Result getBus(const std::string& path, Bus* out);
  Result getLowLevelSystem(LowLevelSystem* out);
  void* getUserData() const;

  // Pulls `frames` stereo frames from the mixer directly (tests, tools).
  Result mix(float* out, int frames);
  int getPlayingVoiceCount() const;
  const char* getDeviceName() const;

 private:
  System();
  ~System();
  std::shared_ptr<Core> core_;
};

}  // namespace eng::audio

#pragma once
// The state behind one studio-audio system: buses, events, instances and the
// mix. Internal to engine/audio. One mutex guards everything; the handle
// calls and the device's mixing thread both take it.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/BankFile.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Studio.h"

namespace eng::audio {

struct BusState {
  std::string path;
  int parent = -1;  // -1 only for the master bus, index 0
  float volume = 1;
  bool mute = false, paused = false;
};

struct EventRec {
  EventDef def;
  std::vector<std::shared_ptr<const Sample>> samples;  // one per sound
  int bus = 0;
  std::string bank;
};

struct LayerVoice {
  int sound = 0;
  Voice voice;
  Ramp fade;
  bool leaving = false;
};

struct Instance {
  bool used = false;
  uint32_t generation = 1;
  int event = -1;
  float volume = 1;
  float pan = 0;  // -1 left .. 1 right
  bool paused = false, released = false;
  PlaybackState state = PlaybackState::STOPPED;
  Ramp master;  // the fade-out of a stop that allows one
  std::vector<float> params;
  std::vector<LayerVoice> voices;
};

class Core {
 public:
  Core();
  ~Core();

  std::mutex mutex;
  bool initialized = false;
  int maxVoices = 0;
  void* userData = nullptr;
  std::unique_ptr<AudioDevice> device;

  std::vector<BusState> buses;
  std::unordered_map<std::string, int> busByKey;
  std::vector<EventRec> events;
  std::unordered_map<std::string, int> eventByKey;
  std::vector<std::string> banks;  // full paths, in load order
  std::vector<int> bankEventCount;
  std::vector<Instance> instances;
  std::string keyScratch;  // a looked-up path's key, kept for its memory
  std::set<std::string> reportedUnknown;  // paths already logged as unknown
  // Banks that did not load (loadBank only): the buses they would have
  // declared are then missing for good reason, and not reported again per event.
  std::vector<std::string> failedBanks;
  // Decoded sounds by full path, shared between events (loadBank only).
  std::unordered_map<std::string, std::shared_ptr<const Sample>> sampleCache;
  std::mutex loadMutex;  // one bank load at a time

  // Everything below expects the mutex to be held (except loadBank and mix, which take it).
  Instance* find(uint32_t slot, uint32_t generation);
  EventInstance makeHandle(const std::shared_ptr<Core>& self, uint32_t slot);
  static void bind(EventDescription& d, const std::shared_ptr<Core>& self, int index);
  static void bind(Bus& b, const std::shared_ptr<Core>& self, int index);
  static void bind(Bank& b, const std::shared_ptr<Core>& self, int index);
  static std::shared_ptr<Core> of(const EventInstance& h) { return h.core_.lock(); }
  static std::shared_ptr<Core> of(const EventDescription& h) { return h.core_.lock(); }
  static std::shared_ptr<Core> of(const Bus& h) { return h.core_.lock(); }
  static std::shared_ptr<Core> of(const Bank& h) { return h.core_.lock(); }
  static uint32_t slotOf(const EventInstance& h) { return h.slot_; }
  static uint32_t generationOf(const EventInstance& h) { return h.generation_; }
  static int indexOf(const EventDescription& h) { return h.index_; }
  static int indexOf(const Bus& h) { return h.index_; }
  static int indexOf(const Bank& h) { return h.index_; }

  uint32_t createInstance(int event);
  void start(Instance& in);
  void stop(Instance& in, StopMode mode);
  void setParameter(Instance& in, int index, float value);
  void release(Instance& in);
  void reclaim();
  bool busBelow(int bus, int ancestor) const;
  int voiceCount() const;

  Result loadBank(const std::string& path, int* bankIndex);
  // `out` null: time passes for every voice as in mixing, nothing is summed.
  void mix(float* out, int frames);

 private:
  bool matches(const Instance& in, const SoundDef& s) const;
  void addVoice(Instance& in, int sound, float fadeFrom, float fadeSeconds);
  void reselect(Instance& in);
  void mixBlock(float* out, int frames);
  int addBuses(const BankDef& def, const std::string& bankName);
  bool loadSounds(EventRec& rec, const std::string& bankName);
  std::vector<float> busGain_;  // per block: each bus's whole-chain gain and pause
  std::vector<char> busPaused_;
  Limiter limiter_;  // on the master bus
};

}  // namespace eng::audio

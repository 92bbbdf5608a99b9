/*
 * Opens, runs and closes the audio system, mostly as checks in front of one shared Core. A caller
 * creates the system and initializes it, then loads banks and looks up events and buses; before
 * initialization those calls and update return ERR_NOT_INITIALIZED. The device pulls its sound
 * through a callback into Core::mix. Lookups run under the core's mutex and hand out handles that
 * Core::bind ties to the core by index.
 */
#include "engine/core/Log.h"
#include "engine/audio/Core.h"

namespace eng::audio {

const char* resultName(Result r) {
  switch (r) {
    case Result::OK: return "OK";
    case Result::ERR_INVALID_HANDLE: return "invalid handle";
    case Result::ERR_INVALID_PARAM: return "invalid parameter";
    case Result::ERR_NOT_INITIALIZED: return "not initialised";
    case Result::ERR_INITIALIZED: return "already initialised";
    case Result::ERR_HEADER_MISMATCH: return "header version mismatch";
    case Result::ERR_FILE_NOTFOUND: return "file not found";
    case Result::ERR_FILE_BAD: return "malformed file";
    case Result::ERR_BANK_ALREADY_LOADED: return "bank already loaded";
    case Result::ERR_EVENT_NOTFOUND: return "event not found";
    case Result::ERR_BUS_NOTFOUND: return "bus not found";
    case Result::ERR_OUTPUT_INIT: return "no output device";
  }
  return "unknown result";
}

System::System() : core_(std::make_shared<Core>()) {}
System::~System() = default;

Result System::create(System** out, unsigned headerVersion) {
  if (!out) return Result::ERR_INVALID_PARAM;
  *out = nullptr;
  // The version is a default argument, so it is filled in where the caller is compiled; a caller
  // built against a header with another version is turned away here with *out still null.
  if (headerVersion != kHeaderVersion) return Result::ERR_HEADER_MISMATCH;
  *out = new System();
  return Result::OK;
}

Result System::initialize(int maxChannels, unsigned flags, void* extraDriverData) {
  if (maxChannels <= 0) return Result::ERR_INVALID_PARAM;
  if (core_->initialized) return Result::ERR_INITIALIZED;
  Core* core = core_.get();
  // The callback holds a plain pointer because the core owns the device: a shared pointer here
  // would make the two keep each other alive. The device must therefore be gone before the core
  // is.
  auto source = [core](float* out, int frames) { core->mix(out, frames); };
  std::unique_ptr<AudioDevice> device = AudioDevice::createChosen();
  if (!device->open(source)) {
    const std::string why = device->failureReason();
    // The last three strings put the reason in brackets, or print nothing when the device gave
    // none. The old device has to live until this line is done, since its name is printed.
    logInfo("audio: the %s device is not available%s%s%s; sound goes to the null device", device->name(),
            why.empty() ? "" : " (", why.c_str(), why.empty() ? "" : ")");
    device = AudioDevice::createNull(kFramesPerUpdate);
    // If this fails too, nothing has been stored in the core, so initialize may be called again.
    if (!device->open(source)) return Result::ERR_OUTPUT_INIT;
  }
  std::lock_guard<std::mutex> lock(core_->mutex);
  core_->device = std::move(device);
  core_->maxVoices = maxChannels;
  core_->userData = extraDriverData;
  core_->initialized = true;
  return Result::OK;
}

Result System::update() {
  if (!core_->initialized) return Result::ERR_NOT_INITIALIZED;
  {
    // The inner scope gives the lock back before pump, which ends in mixing under the same mutex;
    // holding it across that call would deadlock.
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->reclaim();
  }
  core_->device->pump();  // takes the lock itself while mixing
  return Result::OK;
}

Result System::release() {
  core_->device.reset();  // no device thread may touch the core from here on
  // Works because create makes the object with new and the private destructor keeps it off the
  // stack. The caller's pointer is dangling afterwards.
  delete this;
  return Result::OK;
}

Result System::loadBankFile(const std::string& path, unsigned flags, Bank* out) {
  if (!core_->initialized) return Result::ERR_NOT_INITIALIZED;
  int index = -1;
  const Result r = core_->loadBank(path, &index);
  // A null out is allowed: the bank is loaded all the same and the caller gets no handle. On
  // failure *out keeps its old value, unlike in getEvent and getBus, which reset it first.
  if (r == Result::OK && out) Core::bind(*out, core_, index);
  return r;
}

// The key is made in a kept string: binding a sound allocates nothing.
Result System::getEvent(std::string_view path, EventDescription* out) {
  if (!out) return Result::ERR_INVALID_PARAM;
  *out = EventDescription();
  if (!core_->initialized) return Result::ERR_NOT_INITIALIZED;
  std::lock_guard<std::mutex> lock(core_->mutex);
  // The scratch key is shared by all callers, so the lock has to be held before it is written.
  pathKeyInto(path, core_->keyScratch);
  auto it = core_->eventByKey.find(core_->keyScratch);
  if (it == core_->eventByKey.end()) {
    const std::string name(path);
    // insert reports true only the first time, so a path asked for every frame logs one line.
    // Events and buses share this set.
    if (core_->reportedUnknown.insert(name).second) logError("audio: unknown event path: %s", name.c_str());
    return Result::ERR_EVENT_NOTFOUND;
  }
  Core::bind(*out, core_, it->second);
  return Result::OK;
}

Result System::getBus(const std::string& path, Bus* out) {
  if (!out) return Result::ERR_INVALID_PARAM;
  *out = Bus();
  if (!core_->initialized) return Result::ERR_NOT_INITIALIZED;
  std::lock_guard<std::mutex> lock(core_->mutex);
  auto it = core_->busByKey.find(pathKey(path));
  if (it == core_->busByKey.end()) {
    if (core_->reportedUnknown.insert(path).second) logError("audio: unknown bus path: %s", path.c_str());
    return Result::ERR_BUS_NOTFOUND;
  }
  Core::bind(*out, core_, it->second);
  return Result::OK;
}

Result System::getLowLevelSystem(LowLevelSystem* out) {
  if (!out) return Result::ERR_INVALID_PARAM;
  // Allowed before initialize, but suspend and resume then answer ERR_INVALID_HANDLE until a
  // device exists.
  out->core_ = core_;
  return Result::OK;
}

void* System::getUserData() const { return core_->userData; }

Result System::mix(float* out, int frames) {
  if (!out || frames < 0) return Result::ERR_INVALID_PARAM;
  core_->mix(out, frames);
  return Result::OK;
}

int System::getPlayingVoiceCount() const {
  std::lock_guard<std::mutex> lock(core_->mutex);
  return core_->voiceCount();
}

const char* System::getDeviceName() const { return core_->device ? core_->device->name() : "none"; }

Result LowLevelSystem::mixerSuspend() {
  // The locked pointer keeps the core alive until the call returns.
  auto c = core_.lock();
  if (!c || !c->device) return Result::ERR_INVALID_HANDLE;
  c->device->setSuspended(true);
  return Result::OK;
}

Result LowLevelSystem::mixerResume() {
  auto c = core_.lock();
  if (!c || !c->device) return Result::ERR_INVALID_HANDLE;
  c->device->setSuspended(false);
  return Result::OK;
}

}  // namespace eng::audio

/*
 * Supplies the outputs that pull sound from a Source callback: the system device through SDL, or a
 * device pumped by the caller that discards the sound or writes it to a WAV file. The static
 * choosers only record settings in globals; createChosen later builds the matching device, so they
 * have to be called before it. After open, SDL calls the source from its own audio thread, whereas
 * the pulled device calls it inside pump().
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioTypes.h"
#include "engine/audio/Wav.h"
#include "engine/core/Log.h"

namespace eng::audio {

namespace {

enum class Choice { SYSTEM, NULL_DEVICE, CAPTURE };
Choice g_choice = Choice::SYSTEM;
int g_framesPerUpdate = kFramesPerUpdate;
std::string g_capturePath;

// Sends stderr to /dev/null for its lifetime (main thread, a short window).
class QuietStderr {
 public:
  QuietStderr() {
    // Pushes out text written earlier, which would otherwise end up in /dev/null.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    // Redirects only when the old stderr was saved, since it couldn't be restored otherwise. The
    // descriptor belongs to the process, so output from other threads is dropped too during this
    // time.
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    // Flushes what was buffered meanwhile into /dev/null, before the real stderr comes back.
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  // A copy would restore and close the same saved descriptor a second time.
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

class SdlDevice : public AudioDevice {
 public:
  ~SdlDevice() override {
    // Closing comes first: the callback uses source_, which must outlive the last call, and the
    // device needs the subsystem until it is closed.
    if (id_) SDL_CloseAudioDevice(id_);  // waits for a running callback
    if (sdlUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // The sound back-ends (ALSA above all) print lines of their own to stderr
  // while they look for a device; those are held back here, and a failure is
  // told once, by the caller, with SDL's reason (failureReason).
  bool open(Source source) override {
    // Set before the device opens, because the audio thread may call it as soon as playback is
    // unpaused.
    source_ = std::move(source);
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      reason_ = std::string("cannot start SDL audio: ") + SDL_GetError();
      return false;
    }
    // Noted before the device is opened, so the destructor shuts the subsystem down even if
    // opening fails.
    sdlUp_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = &SdlDevice::callback;
    want.userdata = this;
    // A null name asks for the default output. Allowing no changes means the callback gets exactly
    // the format in want.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if the hardware differs
    if (!id_) {
      reason_ = SDL_GetError();
      return false;
    }
    // SDL opens devices paused, so no sound is requested until this call.
    SDL_PauseAudioDevice(id_, 0);
    return true;
  }
  void setSuspended(bool s) override {
    if (id_) SDL_PauseAudioDevice(id_, s ? 1 : 0);
  }
  const char* name() const override { return "system"; }
  std::string failureReason() const override { return reason_; }

 private:
  static void callback(void* self, Uint8* stream, int bytes) {
    auto* d = static_cast<SdlDevice*>(self);
    // Turns bytes into frames, one sample per channel: with 2 channels a frame is 8 bytes, so 8192
    // bytes are 1024 frames.
    d->source_(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * kChannels));
  }
  Source source_;
  SDL_AudioDeviceID id_ = 0;
  bool sdlUp_ = false;
  std::string reason_;
};

// Null and capture: rendered from System::update, a fixed number of frames each time.
class PulledDevice : public AudioDevice {
 public:
  PulledDevice(int framesPerUpdate, std::string capturePath)
      : frames_(framesPerUpdate), path_(std::move(capturePath)) {}
  bool open(Source source) override {
    source_ = std::move(source);
    if (path_.empty()) return true;
    if (!wav_.open(path_)) {
      logError("audio: cannot write the capture file %s", path_.c_str());
      return false;
    }
    return true;
  }
  void pump() override {
    // A count of 0 or less makes the source stand still, just as suspending does.
    if (suspended_ || frames_ <= 0) return;
    if (path_.empty()) {  // nothing hears it: only the time passes
      // The source has to accept a null buffer and still advance by the frame count.
      source_(nullptr, frames_);
      return;
    }
    // The size is the same on each pump, so memory is allocated only the first time.
    buffer_.resize(size_t(frames_) * kChannels);
    source_(buffer_.data(), frames_);
    wav_.write(buffer_.data(), size_t(frames_));
  }
  void setSuspended(bool s) override { suspended_ = s; }
  const char* name() const override { return path_.empty() ? "null" : "capture"; }
  // A null device with no frames per update isn't reported here, as its source is never called.
  bool hearsNothing() const override { return path_.empty() && frames_ > 0; }

 private:
  int frames_;
  std::string path_;
  Source source_;
  WavWriter wav_;
  std::vector<float> buffer_;
  bool suspended_ = false;
};

}  // namespace

void AudioDevice::useSystemDevice() { g_choice = Choice::SYSTEM; }

void AudioDevice::useNullDevice(int framesPerUpdate) {
  g_choice = Choice::NULL_DEVICE;
  // Negative counts become 0, which leaves the device silent and its time stopped.
  g_framesPerUpdate = framesPerUpdate < 0 ? 0 : framesPerUpdate;
}

void AudioDevice::useNullDevice() { useNullDevice(kFramesPerUpdate); }

void AudioDevice::openCapture(const std::string& wavPath) {
  g_choice = Choice::CAPTURE;
  // Resets the count, so a value from an earlier useNullDevice doesn't change the capture. The
  // file itself is opened later, in open().
  g_framesPerUpdate = kFramesPerUpdate;
  g_capturePath = wavPath;
}

std::unique_ptr<AudioDevice> AudioDevice::createNull(int framesPerUpdate) {
  return std::make_unique<PulledDevice>(framesPerUpdate, "");
}

std::unique_ptr<AudioDevice> AudioDevice::createChosen() {
  switch (g_choice) {
    case Choice::SYSTEM: return std::make_unique<SdlDevice>();
    case Choice::NULL_DEVICE: return createNull(g_framesPerUpdate);
    case Choice::CAPTURE: return std::make_unique<PulledDevice>(g_framesPerUpdate, g_capturePath);
  }
  // Reached only if g_choice holds none of the listed values; it gives a null device at the
  // default rate.
  return createNull(kFramesPerUpdate);
}

}  // namespace eng::audio

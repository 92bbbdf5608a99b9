#pragma once
// Where the mixer's output goes. Three devices:
//   - the system device (SDL2): its own thread pulls the mixer in real time;
//   - the null device: System::update moves the voices on by one frame's
//     worth (800 frames per 1/60 s) without mixing them, so time moves
//     exactly as in a real run;
//   - the capture device: like the null device, but appends every pulled
//     frame to a WAV file (velmora --audio-capture FILE.wav).
// Pulled devices make headless runs and tests deterministic: the audio of a
// run depends only on its sequence of updates.
//
// The choice is made before the system is initialised; initialise falls back
// to the null device (with one log line) when the chosen one cannot open.
#include <functional>
#include <memory>
#include <string>

namespace eng::audio {

class AudioDevice {
 public:
  // Renders `frames` interleaved stereo frames into the buffer; a null buffer
  // lets the time pass for every voice without mixing (nothing consumes it).
  using Source = std::function<void(float* out, int frames)>;

  virtual ~AudioDevice() = default;
  virtual bool open(Source source) = 0;
  // Called once per System::update; pulled devices render here.
  virtual void pump() {}
  // The low-level mixer's suspend and resume: nothing is rendered while suspended.
  virtual void setSuspended(bool suspended) = 0;
  virtual const char* name() const = 0;
  // Why the last open failed, when the device knows ("" otherwise).
  virtual std::string failureReason() const { return {}; }
  // Pulls with a null buffer only (nothing hears it): a streamed voice needs
  // no decoder then.
  virtual bool hearsNothing() const { return false; }

  // --- the choice for the next System::initialize ---
  static void useSystemDevice();  // the default
  // framesPerUpdate 0 makes a device that renders only when System::mix is called (tests).
  static void useNullDevice(int framesPerUpdate);
  static void useNullDevice();
  static void openCapture(const std::string& wavPath);
  static std::unique_ptr<AudioDevice> createChosen();
  static std::unique_ptr<AudioDevice> createNull(int framesPerUpdate);
};

}  // namespace eng::audio

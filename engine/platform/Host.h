#pragma once
// The two hosts that drive the application: a desktop window with real
// input and timing, and a headless runner that steps exactly 1/60 s a frame,
// replays a touch script and writes screenshots.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/SyntheticInput.h"
#include "engine/platform/TouchScript.h"

namespace eng {

struct Screenshot {
  std::string path;
  long frame;  // -1: the last frame
};

struct HostConfig {
  bool headless = false;
  long frames = -1;  // -1: until the program ends (headless default: 600)
  std::vector<Screenshot> screenshots;
  std::optional<TouchScript> touches;
  bool trace = false;
  Size frameSize{1280, 720};
  // Called at the start of every frame before input is dispatched (bots).
  std::function<void(long frame)> beforeFrame;
  // Called after every frame; return false to stop.
  std::function<bool(long frame)> afterFrame;
  // --record: where every touch and back key of the run goes, and the header.
  std::string recordPath;
  std::map<std::string, std::string> recordHeader;
  // --desktop-input: made-up window events (desktop host only).
  std::optional<SyntheticInput> desktopInput;
};

// Parses "FILE" or "FILE@K" of the --screenshot option.
Screenshot parseScreenshotArg(const std::string& arg);

// Runs the application; returns the process exit code (1 when a screenshot
// could not be written).
int runHeadless(Application& app, const HostConfig& cfg);
// Returns -1 without running when no window can be opened (no display).
// The window: the left mouse button is one finger, Esc (and the Android back
// button) the back key, F11 full screen; the picture stays fitted when the
// window is resized; losing the focus pauses the game like going to the
// background; closing the window leaves like the app going away. Each frame
// steps the game by exactly the frame interval (paced to real time), so a
// recorded run replays the same headless.
int runDesktop(Application& app, const HostConfig& cfg);

// Prints "FRAME notify NAME [PAYLOAD]" and "FRAME scene NAME" lines to stdout.
void installTrace();

}  // namespace eng

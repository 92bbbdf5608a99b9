#pragma once
// Random touch scripts for the soak: gestures that aim and launch, taps on
// the buttons of the HUD and the menus, many fingers at once, presses that
// never end, points off the screen, and lines a script should never hold
// (values out of range, not numbers, control bytes, garbage).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace soak {

struct ScriptOptions {
  long frames = 2400;            // the run's length; events fall in [1, frames]
  int gestures = 60;             // about this many gestures and taps
  std::vector<eng::Vec2> buttons = {};  // where taps on buttons land
};

// The same seed gives the same text.
std::string makeTouchScript(uint64_t seed, const ScriptOptions& options);

// The centre of every button in the studio scene files the game's screens
// use (the HUD, the pause and game-over menus, the help pages), in design
// coordinates. Needs the asset root set.
std::vector<eng::Vec2> buttonCentres();

}  // namespace soak

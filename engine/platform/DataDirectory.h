#pragma once
// Where a player's progress and settings live when --data-dir is not given:
// SDL's preference path for the game (on Linux ~/.local/share/velmora/, on
// Android the app's internal storage). "" when there is none.
#include <string>

namespace eng {
std::string userDataDirectory(const char* appName);
}

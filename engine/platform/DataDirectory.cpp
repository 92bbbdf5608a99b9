/*
 * Asks SDL for the game's preference path and returns it without trailing slashes.
 */
#include "engine/platform/DataDirectory.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

std::string userDataDirectory(const char* appName) {
  char* p = SDL_GetPrefPath("", appName);
  if (!p) {
    logWarn("no user data directory: %s", SDL_GetError());
    return "";
  }
  std::string dir = p;
  // SDL hands over ownership of the string.
  SDL_free(p);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace eng

/*
 * Turns a text of made-up window input into events and feeds those due in a frame to SDL. load
 * reads a file and passes its text to parse, which checks the fields each kind needs; push relies
 * on those checks and only translates. Events keep the order of the text and are not sorted, so
 * push goes through the whole list on every call, and events of one frame go out in the order they
 * were written.
 */
#include "engine/platform/SyntheticInput.h"

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

SyntheticInput SyntheticInput::parse(const std::string& text, const std::string& sourceName) {
  SyntheticInput in;
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // The '\r' is in the set so that an empty line of a file with CRLF ends counts as blank.
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream ls(line);
    Event e;
    // Frames count from 1, so "0 close" is rejected here; the branches below run only while ok
    // holds.
    bool ok = bool(ls >> e.frame >> e.kind) && e.frame >= 1;
    if (ok && (e.kind == "down" || e.kind == "move" || e.kind == "up")) ok = bool(ls >> e.x >> e.y);
    else if (ok && e.kind == "resize") ok = bool(ls >> e.x >> e.y) && e.x >= 16 && e.y >= 16 && e.x <= 16384 && e.y <= 16384;
    else if (ok && e.kind == "key") ok = bool(ls >> e.key) && (e.key == "escape" || e.key == "f11");
    else if (ok) ok = e.kind == "close";
    if (!ok) {
      logError("%s:%d: not an input line: '%s'", sourceName.c_str(), lineNo, line.c_str());
      continue;
    }
    in.events_.push_back(e);
  }
  return in;
}

std::optional<SyntheticInput> SyntheticInput::load(const std::string& path) {
  std::ifstream f(path);
  if (!f) {
    logError("input file cannot be read: %s", path.c_str());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), path);
}

void SyntheticInput::push(long frame, SDL_Window* window) const {
  const Uint32 windowId = window ? SDL_GetWindowID(window) : 0;
  for (const Event& e : events_) {
    if (e.frame != frame) continue;
    // SDL_PushEvent copies the event into the queue, so a local is enough and can be reused.
    SDL_Event ev;
    SDL_zero(ev);
    if (e.kind == "down" || e.kind == "up") {
      ev.type = e.kind == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      ev.button.windowID = windowId;
      ev.button.which = 0;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.state = e.kind == "down" ? SDL_PRESSED : SDL_RELEASED;
      ev.button.clicks = 1;
      ev.button.x = e.x;
      ev.button.y = e.y;
      SDL_PushEvent(&ev);
    } else if (e.kind == "move") {
      ev.type = SDL_MOUSEMOTION;
      ev.motion.windowID = windowId;
      ev.motion.which = 0;
      // Motion is sent with the left button held, so it reads as a drag and not as hovering.
      ev.motion.state = SDL_BUTTON_LMASK;
      ev.motion.x = e.x;
      ev.motion.y = e.y;
      SDL_PushEvent(&ev);
    } else if (e.kind == "key") {
      const SDL_Keycode code = e.key == "escape" ? SDLK_ESCAPE : SDLK_F11;
      for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        // Cleared again because the second pass reuses the event that held the key press.
        SDL_zero(ev);
        ev.type = type;
        ev.key.windowID = windowId;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = code;
        ev.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        SDL_PushEvent(&ev);
      }
    } else if (e.kind == "resize") {
      // Nothing is pushed here: the window really changes size, and without a window the line has
      // no effect.
      if (window) SDL_SetWindowSize(window, e.x, e.y);
    } else if (e.kind == "close") {
      ev.type = SDL_QUIT;
      SDL_PushEvent(&ev);
    }
  }
}

}  // namespace eng

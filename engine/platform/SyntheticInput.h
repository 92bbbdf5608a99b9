#pragma once
// Input for the desktop window that a test makes up: window events pushed
// into SDL's own event queue, so they take the same road as a real mouse and
// keyboard (the --desktop-input option). One event per line:
//   FRAME down|move|up X Y     left mouse button, window points (origin top-left)
//   FRAME key escape|f11       a key press and release
//   FRAME resize W H           the window is resized
//   FRAME close                the window's close button
// Blank lines and lines starting with '#' are ignored; bad lines are logged.
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

class SyntheticInput {
 public:
  struct Event {
    long frame = 0;
    std::string kind;  // down, move, up, key, resize, close
    std::string key;   // for key
    int x = 0, y = 0;  // point, or size for resize
  };
  static SyntheticInput parse(const std::string& text, const std::string& sourceName);
  static std::optional<SyntheticInput> load(const std::string& path);
  // Pushes this frame's events into SDL's queue (resizes act on the window).
  void push(long frame, SDL_Window* window) const;
  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace eng

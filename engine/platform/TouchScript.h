#pragma once
// Touch scripts replay input in headless runs. One event per line:
//   FRAME PHASE ID X Y
// FRAME is the frame (1-based) at whose start the event is dispatched, PHASE
// one of began|moved|ended|cancelled, ID a touch id, X Y design coordinates
// (origin bottom-left). Blank lines and lines starting with '#' are ignored.
// Coordinates that are not finite or lie beyond ±100000 skip their line;
// points outside the window are moved onto its edge when injected.
#include <optional>
#include <string>
#include <vector>

#include "engine/director/Touch.h"

namespace eng {

struct ScriptedTouch {
  long frame;
  TouchPhase phase;
  int id;
  Vec2 pos;
};

class TouchScript {
 public:
  // Parses text; bad lines are logged with their number and skipped.
  static TouchScript parse(const std::string& text, const std::string& sourceName = "touches");
  static std::optional<TouchScript> load(const std::string& path);
  // Queues every event of this frame on the director.
  void inject(long frame) const;
  const std::vector<ScriptedTouch>& events() const { return events_; }
  long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<ScriptedTouch> events_;  // sorted by frame, stable
};

}  // namespace eng

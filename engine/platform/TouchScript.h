#pragma once
// Touch scripts replay input in headless runs. One event per line:
//   FRAME PHASE ID X Y
// FRAME is the frame (1-based) at whose start the event is dispatched, PHASE
// one of began|moved|ended|cancelled, ID a touch id, X Y design coordinates
// (origin bottom-left). PHASE "back" is the back key (Esc); its ID X Y are
// written 0 0 0 and ignored. Blank lines and lines starting with '#' are
// ignored, except the header of a recorded script (--record): a first line
// "# velmora-record" and then lines "# KEY VALUE" (seed, version, area,
// level, map-hash), which header() returns.
// Coordinates that are not finite or lie beyond ±100000 skip their line;
// points outside the window are moved onto its edge when injected.
#include <functional>
#include <map>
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
  bool back = false;  // the back key, not a touch
};

class TouchScript {
 public:
  // Parses text; bad lines are logged with their number and skipped.
  static TouchScript parse(const std::string& text, const std::string& sourceName = "touches");
  static std::optional<TouchScript> load(const std::string& path);
  // Queues every touch of this frame on the director; calls onBack for each
  // back key of the frame (before the frame's touches are dispatched).
  void inject(long frame, const std::function<void()>& onBack = nullptr) const;
  const std::vector<ScriptedTouch>& events() const { return events_; }
  const std::map<std::string, std::string>& header() const { return header_; }
  long lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<ScriptedTouch> events_;  // sorted by frame, stable
  std::map<std::string, std::string> header_;
};

}  // namespace eng

/*
 * Reads a touch script into a list sorted by frame and replays it on the director. load passes a
 * file's text to parse, which logs and skips bad event lines and keeps the rest; inject is then
 * called with a frame number and queues what belongs to that frame. It keeps no position between
 * calls, so frames may be asked for in any order.
 */
#include "engine/platform/TouchScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/director/Director.h"

namespace eng {

namespace {
// Script coordinates beyond this (design units) are taken for garbage, not
// for a finger outside the window.
constexpr float kMaxCoordinate = 100000;

std::optional<TouchPhase> phaseOf(const std::string& s) {
  if (s == "began") return TouchPhase::BEGAN;
  if (s == "moved") return TouchPhase::MOVED;
  if (s == "ended") return TouchPhase::ENDED;
  if (s == "cancelled" || s == "canceled") return TouchPhase::CANCELLED;
  return std::nullopt;
}
}  // namespace

TouchScript TouchScript::parse(const std::string& text, const std::string& sourceName) {
  TouchScript script;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool recorded = false;
  while (std::getline(in, line)) {
    ++lineNo;
    // Without this a CRLF file's first line would not equal the "# velmora-record" compared below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    if (line[first] == '#') {
      if (lineNo == 1 && line == "# velmora-record") recorded = true;
      std::istringstream hs(line.substr(first + 1));
      std::string key, value;
      // In a recorded script "# seed 42" stores "42" under "seed"; a later line with the same key
      // replaces it. In other scripts such lines stay plain comments.
      if (recorded && lineNo > 1 && (hs >> key >> value)) script.header_[key] = value;
      continue;
    }
    std::istringstream ls(line);
    long frame;
    std::string phase;
    int id;
    float x, y;
    // Back lines pass through this check as well, so they need all five fields although only the
    // frame is used.
    if (!(ls >> frame >> phase >> id >> x >> y) || frame < 1) {
      logError("%s:%d: expected 'FRAME PHASE ID X Y', got '%s'", sourceName.c_str(), lineNo,
               printable(line).c_str());
      continue;
    }
    if (phase == "back") {
      script.events_.push_back({frame, TouchPhase::BEGAN, 0, Vec2(), true});
      continue;
    }
    auto p = phaseOf(phase);
    if (!p) {
      logError("%s:%d: unknown phase '%s'", sourceName.c_str(), lineNo, printable(phase).c_str());
      continue;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) {
      logError("%s:%d: coordinates out of range, got '%s'", sourceName.c_str(), lineNo, printable(line).c_str());
      continue;
    }
    script.events_.push_back({frame, *p, id, Vec2(x, y)});
  }
  // inject's binary search and lastFrame need this order. The sort is stable so that a "began" and
  // an "ended" of the same frame keep the order they were written in.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
  return script;
}

std::optional<TouchScript> TouchScript::load(const std::string& path) {
  std::ifstream f(path);
  if (!f) {
    logError("touch script cannot be read: %s", path.c_str());
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), path);
}

void TouchScript::inject(long frame, const std::function<void()>& onBack) const {
  // Finds the first event not before this frame: with frames 1, 3, 3, 7, asking for 3 starts at
  // the second event and the loop stops at 7; asking for 4 lands on 7 and queues nothing.
  auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                             [](const ScriptedTouch& e, long f) { return e.frame < f; });
  Director& d = Director::instance();
  const Size win = d.getWinSize();
  for (; it != events_.end() && it->frame == frame; ++it) {
    if (it->back) {
      if (onBack) onBack();
      continue;
    }
    // A point outside the window touches its edge, as a finger dragged off it does.
    Vec2 p(std::clamp(it->pos.x, 0.f, win.width), std::clamp(it->pos.y, 0.f, win.height));
    d.queueTouch(it->phase, it->id, p);
  }
}

}  // namespace eng

#pragma once
// Writes a run's input as a touch script (docs/touch-script.md): a header,
// then one line per touch queued on the director and per back key, with the
// frame that dispatches it. Every line is flushed at once, so a run that is
// killed keeps what it recorded.
#include <cstdio>
#include <map>
#include <string>

#include "engine/director/Touch.h"

namespace eng {

class TouchRecorder {
 public:
  ~TouchRecorder();
  // Opens `path` and writes "# velmora-record" and "# KEY VALUE" lines.
  // False (logged) when the file cannot be written.
  bool open(const std::string& path, const std::map<std::string, std::string>& header);
  bool isOpen() const { return file_ != nullptr; }
  void touch(long frame, TouchPhase phase, int id, Vec2 pos);
  void back(long frame);
  void close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace eng

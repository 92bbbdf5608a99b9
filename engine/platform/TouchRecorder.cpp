/*
 * Writes input as text lines that TouchScript::parse can read back. open must succeed first: until
 * then, and after close, file_ is null and touch and back do nothing.
 */
#include "engine/platform/TouchRecorder.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
// These words must stay among those phaseOf in TouchScript.cpp accepts, or a replay drops the
// line.
const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::BEGAN: return "began";
    case TouchPhase::MOVED: return "moved";
    case TouchPhase::ENDED: return "ended";
    case TouchPhase::CANCELLED: return "cancelled";
  }
  return "cancelled";
}
}  // namespace

TouchRecorder::~TouchRecorder() { close(); }

bool TouchRecorder::open(const std::string& path, const std::map<std::string, std::string>& header) {
  // Reopening ends the previous recording first, so its handle is not lost.
  close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    logError("record: %s cannot be written; this run is not recorded", path.c_str());
    return false;
  }
  // parse compares this first line exactly before it reads the header.
  std::fprintf(file_, "# velmora-record\n");
  for (const auto& [key, value] : header) std::fprintf(file_, "# %s %s\n", key.c_str(), value.c_str());
  std::fflush(file_);
  return true;
}

void TouchRecorder::touch(long frame, TouchPhase phase, int id, Vec2 pos) {
  if (!file_) return;
  // %.9g gives every float back exactly, so the replay sees the same points.
  std::fprintf(file_, "%ld %s %d %.9g %.9g\n", frame, phaseName(phase), id, double(pos.x), double(pos.y));
  std::fflush(file_);
}

void TouchRecorder::back(long frame) {
  if (!file_) return;
  // The zeros fill ID, X and Y, since parse wants five fields on back lines too.
  std::fprintf(file_, "%ld back 0 0 0\n", frame);
  std::fflush(file_);
}

void TouchRecorder::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace eng

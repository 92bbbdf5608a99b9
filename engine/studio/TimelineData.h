#pragma once
// The immutable part of a timeline as read from a studio file: tracks of
// keyframes per node property, named animations (frame ranges) and named
// frame events. Shared by every Timeline made from the same file.
#include <string>
#include <vector>

#include "engine/actions/Easing.h"

namespace eng {

enum class TrackProperty { POSITION, SCALE, ROTATION, ROTATION_SKEW, SKEW, ANCHOR, VISIBLE, OPACITY, COLOR, IMAGE, Z };

// How the value moves from a key to the next one.
struct KeyEase {
  enum class Type { LINEAR, HOLD, CURVE } type = Type::LINEAR;
  EaseKind kind = EaseKind::In;
  float param = 0;
  float apply(float t) const;
};

struct Keyframe {
  int frame = 0;
  float v[3] = {0, 0, 0};  // x,y / value / r,g,b depending on the property
  std::string image;       // IMAGE only
  KeyEase ease;
};

// Frames first..last, both included.
struct FrameSpan {
  int first = 0, last = 0;
};

struct Track {
  std::string target;  // node identifier ("" = the timeline's own node)
  TrackProperty property = TrackProperty::POSITION;
  std::vector<Keyframe> keys;  // strictly increasing frames, at least one
  int line = 0;                // where it was written, for messages
  // The frames whose value may differ from the frame before's, in order
  // (markMovingFrames); unmarked, every frame counts as one.
  std::vector<FrameSpan> moving;
  bool movingMarked = false;
};

struct AnimationInfo {
  std::string name;
  int startIndex = 0;
  int endIndex = 0;
};

struct FrameEvent {
  int frame = 0;
  std::string name;
};

struct TimelineData {
  static constexpr int kFramesPerSecond = 60;
  int duration = 0;  // last frame of the whole timeline
  std::vector<AnimationInfo> animations;
  std::vector<FrameEvent> events;  // sorted by frame, file order within a frame
  std::vector<Track> tracks;

  const AnimationInfo* findAnimation(const std::string& name) const;
};

// The value of a track at a frame: held before the first and after the last key,
// eased between keys. Visibility, image and z change only at keys. `image` is set for IMAGE tracks.
// keyHint (may be null): the index of the last key at or before the frame
// sampled before; the search for the key starts there when the frame has not
// gone back past it (a playing timeline moves on a frame at a time).
void sampleTrack(const Track& t, int frame, float out[3], const std::string** image, size_t* keyHint = nullptr);

// Fills t.moving from its keys: between two keys of different values (the
// whole stretch, or only its last frame after a hold), and at every key but
// the first of a track that changes only at keys.
void markMovingFrames(Track& t);

// Parses an easing name ("linear", "hold", "sine-in-out", "back-out" ...).
bool parseEaseName(const std::string& name, KeyEase& out);

}  // namespace eng

#pragma once
// A studio timeline: an action run on a node (node->runAction(timeline)) that
// poses the node's tree frame by frame at 60 frames a second. It never ends by
// itself; stopping the node's actions stops it.
//
// Tracks bind, when the timeline starts on its node, to the nodes of that
// node's tree by identifier (an explicit id, else the name path below the
// node), so a timeline read from one file can run on a tree read from
// another file whose node names match.
//
// Playing a range [start, end]: the pose of `start` is set at once; the play
// head enters `start` at the next step and one frame further every 1/60 s.
// Entering a frame fires the frame's events; entering `end` also fires the
// last-frame callback (at the end of every pass when looping). A loop shows
// every frame of the range once per pass, `end` included, then wraps to
// `start`. Callbacks may play, pause, clear the callbacks, or remove the node.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "engine/studio/TimelineData.h"

namespace eng {

class Timeline : public Action {
 public:
  static constexpr int kFramesPerSecond = TimelineData::kFramesPerSecond;

  static Timeline* create(std::shared_ptr<const TimelineData> data);
  Timeline* clone() const override;

  // --- playing ---
  // The named animation once or looping (un-pauses). Unknown names log a warning.
  void play(const std::string& animationName, bool loop);
  // From `start` to the last frame of the timeline.
  void gotoFrameAndPlay(int start, bool loop);
  void gotoFrameAndPlay(int start, int end, bool loop);
  // Poses the tree at `frame` and stops there.
  void gotoFrameAndPause(int frame);
  void pause();
  void resume();
  bool isPlaying() const { return playing_; }
  bool isLooping() const { return loop_; }

  // --- queries ---
  int getCurrentFrame() const { return current_; }
  int getStartFrame() const { return start_; }
  int getEndFrame() const { return end_; }
  int getDuration() const { return data_->duration; }
  bool isAnimationInfoExists(const std::string& name) const;
  // {name, start, end}; all empty / 0 when there is no such animation.
  AnimationInfo getAnimationInfo(const std::string& name) const;
  const TimelineData& data() const { return *data_; }

  // --- callbacks (one of each; nullptr clears) ---
  void setLastFrameCallFunc(std::function<void()> f) { lastFrame_ = std::move(f); }
  void clearLastFrameCallFunc() { lastFrame_ = nullptr; }
  void setFrameEventCallFunc(std::function<void(const std::string& eventName)> f) { frameEvent_ = std::move(f); }
  void clearFrameEventCallFunc() { frameEvent_ = nullptr; }

  // --- action ---
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;

 private:
  Timeline() = default;
  struct Binding {
    Node* node = nullptr;
    RefPtr<Node> keep;  // descendants are kept; the target itself is not (no cycle)
    std::string lastImage;
    // What the last pose set, to leave a track alone on the next frame when
    // its value stays and the node still shows it.
    bool posed = false;
    float last[3] = {0, 0, 0};
    uint32_t version = 0;  // the node's transform version after that pose
    size_t span = 0;       // where the frame is in the track's moving spans
    size_t key = 0;        // the key at or before the frame last sampled
  };
  void bind(Node* target);
  // Poses every bound track at `frame`; on the frame after the one posed
  // last, only the tracks whose value moves or whose node no longer shows it.
  void applyPose(int frame);
  bool stillShows(const Track& t, const Binding& b) const;
  // Enters a frame: pose, events, end of range. False when a callback changed
  // what plays (or removed the node): the caller must stop advancing.
  bool enterFrame(int frame);
  void startRange(int start, int end, bool loop);
  int clampFrame(int f) const;

  std::shared_ptr<const TimelineData> data_;
  std::vector<Binding> bindings_;  // one per track
  std::function<void()> lastFrame_;
  std::function<void(const std::string&)> frameEvent_;
  int start_ = 0, end_ = 0, current_ = 0;
  bool loop_ = false;
  bool playing_ = false;
  bool posed_ = false;        // a play or goto has chosen a frame
  bool enterStart_ = false;   // the next step enters `current_` before advancing
  double elapsed_ = 0;        // time towards the next frame
  unsigned generation_ = 0;   // bumped by every play / goto
  int lastPosed_ = -1;        // the frame of the last pose, -1 before the first
};

}  // namespace eng

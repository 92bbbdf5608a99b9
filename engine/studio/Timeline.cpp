/*
 * Plays a range of frames on a node tree at a fixed frame rate. startWithTarget binds each track
 * to a node, and the play and goto calls choose the range and pose its first frame at once. step
 * then turns elapsed time into whole frames, and enterFrame poses each one, fires its events and,
 * at the end of the range, the last-frame callback. Callbacks may restart or stop the timeline, so
 * generation_ changes with every new start or goto and tells the running loop to give up.
 */
#include "engine/studio/Timeline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/studio/NodeId.h"
#include "engine/studio/StudioBuilder.h"

namespace eng {

namespace {
constexpr double kFrameTime = 1.0 / Timeline::kFramesPerSecond;
// Summed time can fall just short of a full frame through rounding; without this slack that frame
// would come one step late.
constexpr double kTolerance = 1e-6;
constexpr int kMaxFramesPerStep = 600;  // a stalled frame does not replay minutes

// Goes parent first, and emplace keeps the first entry, so with duplicate ids the earliest node
// wins. The root itself is not entered.
void collectIds(Node* n, std::unordered_map<std::string, Node*>& out) {
  for (Node* c : n->getChildren()) {
    if (const std::string* id = explicitNodeId(c)) out.emplace(*id, c);
    collectIds(c, out);
  }
}
uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
  auto* t = new Timeline();
  // data_ is never null after this, which lets the other methods use it unchecked.
  t->data_ = data ? std::move(data) : std::make_shared<TimelineData>();
  t->autorelease();
  return t;
}

Timeline* Timeline::clone() const { return create(data_); }

bool Timeline::isAnimationInfoExists(const std::string& name) const { return data_->findAnimation(name) != nullptr; }

AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
  const AnimationInfo* a = data_->findAnimation(name);
  return a ? *a : AnimationInfo{};
}

int Timeline::clampFrame(int f) const { return std::clamp(f, 0, data_->duration); }

void Timeline::play(const std::string& name, bool loop) {
  const AnimationInfo* a = data_->findAnimation(name);
  if (!a) {
    logWarn("timeline: no animation named '%s'", name.c_str());
    return;
  }
  startRange(a->startIndex, a->endIndex, loop);
}

void Timeline::gotoFrameAndPlay(int start, bool loop) { startRange(start, data_->duration, loop); }
void Timeline::gotoFrameAndPlay(int start, int end, bool loop) { startRange(start, end, loop); }

// Poses the first frame now but leaves its events to the next step, through enterStart_. An end
// before the start becomes the start: 50 to 20 plays frame 50 alone.
void Timeline::startRange(int start, int end, bool loop) {
  start_ = clampFrame(start);
  end_ = std::max(start_, clampFrame(end));
  current_ = start_;
  loop_ = loop;
  playing_ = true;
  posed_ = true;
  enterStart_ = true;
  elapsed_ = 0;
  ++generation_;
  applyPose(current_);
}

void Timeline::gotoFrameAndPause(int frame) {
  current_ = clampFrame(frame);
  // Outside the old range, a later resume runs from here to the end of the timeline; inside it,
  // the range stays.
  if (current_ < start_ || current_ > end_) {
    start_ = current_;
    end_ = data_->duration;
  }
  playing_ = false;
  posed_ = true;
  enterStart_ = false;
  elapsed_ = 0;
  ++generation_;
  applyPose(current_);
}

void Timeline::pause() { playing_ = false; }
void Timeline::resume() {
  if (posed_) playing_ = true;
}

// ------------------------------------------------------------ binding and posing

void Timeline::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  bind(target);
  if (posed_) applyPose(current_);
}

void Timeline::stop() {
  bindings_.clear();
  Action::stop();
}

void Timeline::bind(Node* target) {
  bindings_.clear();
  lastPosed_ = -1;
  bindings_.resize(data_->tracks.size());
  if (!target) return;
  std::unordered_map<std::string, Node*> ids;
  collectIds(target, ids);
  // bindings_ runs parallel to the tracks by index. An empty target means the root, then an
  // explicit id is tried, and last a path; a track that finds no node is skipped when posing.
  for (size_t i = 0; i < data_->tracks.size(); ++i) {
    const std::string& key = data_->tracks[i].target;
    Node* n = nullptr;
    if (key.empty()) n = target;
    else if (auto it = ids.find(key); it != ids.end()) n = it->second;
    else n = target->getChildByPath(key);
    bindings_[i].node = n;
    if (n && n != target) bindings_[i].keep = n;
  }
}

// Tells whether the node still has what this track last set. If other code has changed it,
// applyPose writes the value again even where the track is at rest.
bool Timeline::stillShows(const Track& t, const Binding& b) const {
  const Node* n = b.node;
  switch (t.property) {
    case TrackProperty::VISIBLE: return n->isVisible() == (b.last[0] >= 0.5f);
    case TrackProperty::OPACITY: return n->getOpacity() == toByte(b.last[0]);
    case TrackProperty::COLOR: return n->getColor() == Color3B(toByte(b.last[0]), toByte(b.last[1]), toByte(b.last[2]));
    case TrackProperty::IMAGE: return true;  // set only when it differs from the last one set
    case TrackProperty::Z: return n->getLocalZOrder() == int(b.last[0]);
    default: return n->getTransformVersion() == b.version;  // nothing has moved the node since
  }
}

void Timeline::applyPose(int frame) {
  const bool next = lastPosed_ >= 0 && frame == lastPosed_ + 1;
  lastPosed_ = frame;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    Node* n = b.node;
    if (!n) continue;
    const Track& t = data_->tracks[i];
    const auto& spans = t.moving;
    // After a jump, search for the first span that ends at or after the frame; otherwise just move
    // on. With spans 0..10 and 20..30, frame 15 lands on the second, which has not begun, so the
    // track is at rest.
    if (!next)
      b.span = size_t(std::lower_bound(spans.begin(), spans.end(), frame,
                                       [](const FrameSpan& s, int f) { return s.last < f; }) -
                      spans.begin());
    while (b.span < spans.size() && spans[b.span].last < frame) ++b.span;
    const bool moves = !t.movingMarked || (b.span < spans.size() && spans[b.span].first <= frame);
    if (next && b.posed && !moves && stillShows(t, b)) continue;
    b.posed = true;
    float v[3];
    const std::string* image = nullptr;
    sampleTrack(t, frame, v, &image, &b.key);
    std::copy(v, v + 3, b.last);
    switch (t.property) {
      case TrackProperty::POSITION: n->setPosition(v[0], v[1]); break;
      case TrackProperty::SCALE: n->setScale(v[0], v[1]); break;
      case TrackProperty::ROTATION: n->setRotation(v[0]); break;
      case TrackProperty::ROTATION_SKEW:
        n->setRotationSkewX(v[0]);
        n->setRotationSkewY(v[1]);
        break;
      case TrackProperty::SKEW:
        n->setSkewX(v[0]);
        n->setSkewY(v[1]);
        break;
      case TrackProperty::ANCHOR: n->setAnchorPoint({v[0], v[1]}); break;
      case TrackProperty::VISIBLE: n->setVisible(v[0] >= 0.5f); break;
      case TrackProperty::OPACITY: n->setOpacity(toByte(v[0])); break;
      case TrackProperty::COLOR: n->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2]))); break;
      case TrackProperty::IMAGE:
        if (image && *image != b.lastImage) {
          b.lastImage = *image;
          setStudioImage(n, *image);
        }
        break;
      case TrackProperty::Z: {
        int z = int(v[0]);
        if (n->getLocalZOrder() != z) n->setLocalZOrder(z);
        break;
      }
    }
  }
  // Stamped after all tracks are set, because several may move one node. Stamped inside the loop,
  // an earlier track would see the later one's change as foreign and write again on the next
  // frame.
  for (Binding& b : bindings_)
    if (b.node) b.version = b.node->getTransformVersion();
}

// ------------------------------------------------------------ stepping

bool Timeline::enterFrame(int frame) {
  // False tells step to stop: a callback has started another range, paused or stopped the
  // timeline, or a range without loop has ended.
  const unsigned gen = generation_;
  auto stillOurs = [&] { return generation_ == gen && target_ != nullptr && playing_; };
  applyPose(frame);
  const auto& events = data_->events;
  auto range = std::equal_range(events.begin(), events.end(), FrameEvent{frame, {}},
                                [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
  for (auto it = range.first; it != range.second; ++it) {
    if (frameEvent_) {
      auto cb = frameEvent_;  // the callback may replace or clear itself
      cb(it->name);
      if (!stillOurs()) return false;
    }
  }
  if (frame != end_) return true;
  // Cleared before the callback, so that a play call made inside it stays in force.
  if (!loop_) playing_ = false;
  if (lastFrame_) {
    auto cb = lastFrame_;
    cb();
  }
  return stillOurs();
}

void Timeline::step(float dt) {
  if (!playing_ || !target_) return;
  if (enterStart_) {
    enterStart_ = false;
    if (!enterFrame(current_)) return;
  }
  elapsed_ += dt;
  // A step of 2.5 frame times enters two frames, so no events are skipped, and keeps the half for
  // the next step.
  for (int n = 0; elapsed_ + kTolerance >= kFrameTime && playing_; ++n) {
    elapsed_ -= kFrameTime;
    if (n >= kMaxFramesPerStep) {
      elapsed_ = 0;
      break;
    }
    int next = current_ + 1;
    if (next > end_) {
      // Reached when a finished timeline is resumed: it stops again without a second last-frame
      // callback.
      if (!loop_) {
        playing_ = false;
        break;
      }
      next = start_;
    }
    current_ = next;
    if (!enterFrame(current_)) return;
  }
}

}  // namespace eng

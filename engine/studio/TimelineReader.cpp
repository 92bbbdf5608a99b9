// Reading of the <timeline> element of a studio file.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "engine/studio/StudioReader.h"

namespace eng {

namespace {

// One counter, started in readTimeline and passed on to readTrack, is held against this limit.
constexpr size_t kMaxElements = 200000;  // animations, events, tracks and keys together

struct PropertyName {
  const char* name;
  TrackProperty property;
};
const PropertyName kProperties[] = {
    {"position", TrackProperty::POSITION}, {"scale", TrackProperty::SCALE},
    {"rotation", TrackProperty::ROTATION}, {"rotation-skew", TrackProperty::ROTATION_SKEW},
    {"skew", TrackProperty::SKEW},         {"anchor", TrackProperty::ANCHOR},
    {"visible", TrackProperty::VISIBLE},   {"opacity", TrackProperty::OPACITY},
    {"color", TrackProperty::COLOR},       {"image", TrackProperty::IMAGE},
    {"z", TrackProperty::Z},
};

// Reads the "value" attribute of a key according to the track's property.
void readValue(AttributeReader& r, TrackProperty p, Keyframe& k) {
  // Each case stores into the key only after its attribute was read successfully, so a failed read
  // leaves the key's defaults in place.
  if (!r.has("value")) return r.fail("needs a 'value'");
  Vec2 v;
  switch (p) {
    case TrackProperty::POSITION:
    case TrackProperty::ROTATION_SKEW:
    case TrackProperty::SKEW:
    case TrackProperty::ANCHOR:
      if (r.vec2("value", v)) k.v[0] = v.x, k.v[1] = v.y;
      break;
    case TrackProperty::SCALE:
      if (r.scale("value", v)) k.v[0] = v.x, k.v[1] = v.y;
      break;
    case TrackProperty::ROTATION: r.num("value", k.v[0]); break;
    case TrackProperty::VISIBLE: {
      bool b = true;
      if (r.boolean("value", b)) k.v[0] = b ? 1.f : 0.f;
      break;
    }
    case TrackProperty::OPACITY: {
      int o = 255;
      if (r.integer("value", o, 0, 255)) k.v[0] = float(o);
      break;
    }
    case TrackProperty::COLOR: {
      Color3B c;
      if (r.color3b("value", c)) k.v[0] = c.r, k.v[1] = c.g, k.v[2] = c.b;
      break;
    }
    case TrackProperty::IMAGE: r.assetPath("value", k.image); break;
    case TrackProperty::Z: {
      int z = 0;
      if (r.integer("value", z, -1000000, 1000000)) k.v[0] = float(z);
      break;
    }
  }
}

// Tracks read so far, by (target, property), for the repeat check: an open
// table of indices into the timeline's tracks, sized once for the element
// count, so that reading a track allocates nothing here.
class TrackIndex {
 public:
  // The size is a power of two, so a mask can replace the modulo, and at least twice the track
  // count, so probing soon meets a free slot. For 10 tracks, 16 is less than 20 and the table gets
  // 32 slots.
  TrackIndex(const TimelineData& tl, size_t tracks) : tl_(tl) {
    size_t n = 16;
    while (n < 2 * tracks) n *= 2;
    slots_.assign(n, -1);
  }
  // The track already read for (target, property), else null after taking
  // `index` as the one for it (the track about to be added at that index).
  const Track* findOrAdd(const std::string& target, TrackProperty property, int index) {
    // `index` equals the number of tracks stored so far, so this keeps the table at most half
    // full. The probing loop below has no other end than a match or a free slot.
    if (size_t(index) * 2 >= slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = hashOf(target, property) & mask;; i = (i + 1) & mask) {
      const int at = slots_[i];
      if (at < 0) {
        // The slot is taken before the track exists in the timeline, so the caller must add it at
        // exactly this index or give up reading. readTrack does so: each failure after this call
        // sets the error that ends readTimeline's loop before another lookup.
        slots_[i] = index;
        return nullptr;
      }
      const Track& t = tl_.tracks[size_t(at)];
      if (t.property == property && t.target == target) return &t;
    }
  }

 private:
  static size_t hashOf(const std::string& target, TrackProperty property) {
    // Tracks of one node share the target's hash; multiplying the small property number spreads
    // them over different slots.
    return std::hash<std::string_view>()(target) ^ (size_t(property) * 0x9E3779B97F4A7C15ull);
  }
  // Only when more tracks come than were counted (never with a well-formed count).
  void grow() {
    std::vector<int> old = std::move(slots_);
    slots_.assign(old.size() * 2, -1);
    const size_t mask = slots_.size() - 1;
    for (int at : old) {
      // Free slots are dropped, and so is an index whose track is not in the timeline yet, as it
      // has nothing to hash.
      if (at < 0 || size_t(at) >= tl_.tracks.size()) continue;
      const Track& t = tl_.tracks[size_t(at)];
      // No comparison is needed here, because the entries already differ from one another.
      size_t i = hashOf(t.target, t.property) & mask;
      while (slots_[i] >= 0) i = (i + 1) & mask;
      slots_[i] = at;
    }
  }

  const TimelineData& tl_;
  std::vector<int> slots_;
};

void readTrack(const pugi::xml_node& el, const std::string& text, const LineIndex& lines, TimelineData& tl,
               TrackIndex& seen, size_t& keyCount, ParseError& err) {
  // Built locally and moved into the timeline as the last step, so a track that fails halfway
  // never gets there.
  Track t;
  t.line = lines.line(el);
  AttributeReader r(el, text, err);
  r.str("target", t.target);
  // Done before the repeat check, so that "." and an empty or absent target count as the same
  // node.
  if (t.target == ".") t.target.clear();
  std::string prop;
  // The test of `err` keeps the first message: a missing attribute is reported only when nothing
  // failed earlier. The same pattern recurs below.
  if (!r.str("property", prop) && !err) return r.fail("needs a 'property'");
  r.finish();
  if (err) return;
  auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                         [&](const PropertyName& p) { return prop == p.name; });
  if (it == std::end(kProperties)) return r.fail("has an unknown property '" + prop + "'");
  t.property = it->property;
  if (const Track* first = seen.findOrAdd(t.target, t.property, int(tl.tracks.size())))
    return r.fail("repeats the " + prop + " track of '" + t.target + "' (first at line " + std::to_string(first->line) + ")");

  size_t children = 0;
  // Counts comments and text too, so it is an upper bound on the keys, good enough for reserving
  // once.
  for (pugi::xml_node k = el.first_child(); k; k = k.next_sibling()) ++children;
  t.keys.reserve(std::min(children, kMaxElements));
  for (pugi::xml_node k : el.children()) {
    if (k.type() != pugi::node_element) continue;
    AttributeReader kr(k, text, err);
    if (std::strcmp(k.name(), "key") != 0) return kr.fail("is not allowed in a <track> (only <key>)");
    // The counter already holds the timeline's elements and the keys of earlier tracks, so many
    // small tracks reach the limit just as one large track does.
    if (++keyCount > kMaxElements) return kr.fail("is one element too many (at most 200000 in a timeline)");
    Keyframe key;
    if (!kr.integer("frame", key.frame, 0, limits::kMaxFrame) && !err) return kr.fail("needs a 'frame'");
    // Needs the property settled above, since it decides how the text is read and which of the
    // key's values are filled.
    readValue(kr, t.property, key);
    std::string ease;
    if (kr.str("ease", ease) && !parseEaseName(ease, key.ease)) kr.fail("has an unknown ease '" + ease + "'");
    kr.finish();
    if (err) return;
    // Equal frames are refused as well as backward ones: a key at 10 after a key at 10 fails.
    // sampleTrack divides by the distance between keys and searches them in order.
    if (!t.keys.empty() && key.frame <= t.keys.back().frame)
      return kr.fail("frame " + std::to_string(key.frame) + " does not come after the previous key's frame");
    t.keys.push_back(std::move(key));
  }
  // An empty track may not pass: sampleTrack reads the first key and readTimeline the last one
  // without checking.
  if (t.keys.empty()) return r.fail("has no <key>");
  tl.tracks.push_back(std::move(t));
}

}  // namespace

void readTimeline(const pugi::xml_node& el, const std::string& text, const LineIndex& lines, TimelineData& tl,
                  ParseError& err) {
  AttributeReader r(el, text, err);
  // -1 means no duration was given. Accepted values start at 0, so an explicit 0 stays distinct
  // from an absent one.
  int duration = -1, fps = TimelineData::kFramesPerSecond;
  r.integer("duration", duration, 0, limits::kMaxFrame);
  if (r.integer("fps", fps, 1, 1000) && fps != TimelineData::kFramesPerSecond) r.fail("runs at 60 frames a second only");
  r.finish();
  size_t keyCount = 0;
  size_t tracks = 0;
  // A first pass only counts the tracks, so that the track list and the repeat table can be sized
  // before any is read.
  for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
    if (std::strcmp(c.name(), "track") == 0) ++tracks;
  tracks = std::min(tracks, kMaxElements);
  tl.tracks.reserve(tracks);
  // Keeps a reference to the timeline and looks tracks up through it, so it sees each one as soon
  // as readTrack adds it.
  TrackIndex seen(tl, tracks);
  std::unordered_set<std::string> names;
  for (pugi::xml_node c : el.children()) {
    // Tested on entry, so an error from the previous element stops the reading before another is
    // looked at.
    if (err) return;
    if (c.type() != pugi::node_element) continue;
    AttributeReader cr(c, text, err);
    if (++keyCount > kMaxElements) return cr.fail("is one element too many (at most 200000 in a timeline)");
    const std::string tag = c.name();
    if (tag == "animation") {
      AnimationInfo a;
      if (!cr.str("name", a.name) || a.name.empty()) cr.fail("needs a non-empty 'name'");
      if (!cr.integer("start", a.startIndex, 0, limits::kMaxFrame) && !err) cr.fail("needs a 'start'");
      if (!cr.integer("end", a.endIndex, 0, limits::kMaxFrame) && !err) cr.fail("needs an 'end'");
      cr.finish();
      if (!err && a.endIndex < a.startIndex) cr.fail("ends before it starts");
      // The name is entered only once the rest of the element has passed. Names must be unique
      // because findAnimation returns the first match.
      if (!err && !names.insert(a.name).second) cr.fail("repeats the animation name '" + a.name + "'");
      if (!err) tl.animations.push_back(a);
    } else if (tag == "event") {
      FrameEvent e;
      if (!cr.integer("frame", e.frame, 0, limits::kMaxFrame) && !err) cr.fail("needs a 'frame'");
      if ((!cr.str("name", e.name) || e.name.empty()) && !err) cr.fail("needs a non-empty 'name'");
      cr.finish();
      if (!err) tl.events.push_back(e);
    } else if (tag == "track") {
      readTrack(c, text, lines, tl, seen, keyCount, err);
    } else {
      cr.fail("is not allowed in a <timeline> (only <animation>, <event>, <track>)");
    }
  }
  // Catches an error in the last element, after which the loop does not come round to its own
  // test.
  if (err) return;

  // A stable sort, so events on the same frame keep their order in the file.
  std::stable_sort(tl.events.begin(), tl.events.end(), [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
  int last = 0;
  // Finds the last frame used anywhere. An animation ending at 40, an event at 55 and a last key
  // at 50 give 55: a duration of 50 is then refused, 60 is kept, and with none given the timeline
  // lasts 55.
  for (const auto& a : tl.animations) last = std::max(last, a.endIndex);
  for (const auto& e : tl.events) last = std::max(last, e.frame);
  for (const auto& t : tl.tracks) last = std::max(last, t.keys.back().frame);
  if (duration >= 0 && last > duration)
    return r.fail("has frames up to " + std::to_string(last) + ", beyond its duration " + std::to_string(duration));
  tl.duration = duration >= 0 ? duration : last;
  // Left to the end, when the keys are final; the spans would not follow later changes to them.
  for (auto& t : tl.tracks) markMovingFrames(t);
}

}  // namespace eng

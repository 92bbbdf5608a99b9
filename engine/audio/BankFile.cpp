/*
 * Turns the text of a bank into a BankDef in one pass over its lines. tokenize cuts a line into
 * words, a Words cursor hands them out with checks, and the keyword picks the parser; between
 * "event" and "end", lines go to parseEventLine, which fills the event pushed last. A problem
 * anywhere throws Fail, caught in parseBank, so the caller gets either a whole bank or nullopt
 * with the line and the reason. Order matters inside an event: a parameter must be declared before
 * a sound names it. Bus and parent paths stay plain text here, to be resolved when the bank is
 * registered.
 */
#include "engine/audio/BankFile.h"

#include <charconv>
#include <cmath>
#include <set>

namespace eng::audio {

namespace {

constexpr const char* kMagic = "velmora-bank";

struct Fail {
  std::string message;
};

// Splits one line into words; double quotes hold spaces; '#' outside quotes ends the line.
std::vector<std::string> tokenize(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const size_t end = line.find('"', i + 1);
      if (end == std::string::npos) throw Fail{"unterminated quote"};
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // A bare word also stops at a quote, but keeps a '#': a#b is one word, while ab"c d" gives
      // ab and then c d.
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '"') ++end;
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

class Words {
 public:
  explicit Words(std::vector<std::string> w) : w_(std::move(w)) {}
  bool more() const { return at_ < w_.size(); }
  const std::string& peek() const { return w_[at_]; }
  std::string next(const char* what) {
    if (!more()) throw Fail{std::string("missing ") + what};
    return w_[at_++];
  }
  std::string path(const char* what) {
    std::string p = next(what);
    if (p.empty() || p.size() > kMaxPathBytes) throw Fail{std::string("bad ") + what};
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, pass instead of comparing as
    // negative and being refused.
    for (unsigned char c : p)
      if (c < 0x20 || c == 0x7f) throw Fail{std::string("control character in ") + what};
    return p;
  }
  float number(const char* what, float lo, float hi) {
    const std::string s = next(what);
    float v = 0;
    // from_chars, unlike strtof, ignores the locale: "0.5" reads the same everywhere.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be used up, so 1.5x is refused. from_chars also accepts inf and nan; nan
    // has to go here because it would slip through both range tests below.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
      throw Fail{std::string("bad number for ") + what + ": " + s};
    if (v < lo || v > hi) throw Fail{std::string(what) + " out of range: " + s};
    return v;
  }
  void done() const {
    if (more()) throw Fail{"unexpected word: " + peek()};
  }

 private:
  std::vector<std::string> w_;
  size_t at_ = 0;
};

// Compares names exactly, letter case included, unlike paths. The index returned is what
// Condition::parameter stores.
int findParameter(const EventDef& e, const std::string& name) {
  for (size_t i = 0; i < e.parameters.size(); ++i)
    if (e.parameters[i].name == name) return int(i);
  return -1;
}

BusDef parseBus(Words& w) {
  BusDef b;
  b.path = w.path("bus path");
  while (w.more()) {
    const std::string key = w.next("bus option");
    if (key == "parent") b.parent = w.path("parent bus path");
    else if (key == "volume") b.volume = w.number("volume", 0, 10);
    else throw Fail{"unknown bus option: " + key};
  }
  return b;
}

ParameterDef parseParameter(Words& w, const EventDef& e) {
  ParameterDef p;
  p.name = w.path("parameter name");
  if (findParameter(e, p.name) >= 0) throw Fail{"parameter declared twice: " + p.name};
  if (e.parameters.size() >= kMaxParametersPerEvent) throw Fail{"too many parameters"};
  p.minimum = w.number("parameter minimum", -1e6f, 1e6f);
  p.maximum = w.number("parameter maximum", -1e6f, 1e6f);
  if (!(p.minimum < p.maximum)) throw Fail{"parameter minimum must be below its maximum"};
  // The default must lie within the range, ends included; left out, it is the minimum: 2 10 starts
  // at 2, 2 10 4 starts at 4.
  p.initial = w.more() ? w.number("parameter default", p.minimum, p.maximum) : p.minimum;
  w.done();
  return p;
}

SoundDef parseSound(Words& w, const EventDef& e) {
  if (e.sounds.size() >= kMaxSoundsPerEvent) throw Fail{"too many sounds in one event"};
  SoundDef s;
  s.file = w.path("sound file");
  while (w.more()) {
    const std::string key = w.next("sound option");
    if (key == "loop") {
      s.loop = true;
    } else if (key == "volume") {
      s.volume = w.number("volume", 0, 10);
    } else if (key == "pitch") {
      s.pitch = w.number("pitch", 0.125f, 8);
    } else if (key == "when") {
      if (s.when.size() >= kMaxConditionsPerSound) throw Fail{"too many conditions on one sound"};
      const std::string name = w.path("parameter name");
      Condition c;
      c.parameter = findParameter(e, name);
      if (c.parameter < 0) throw Fail{"sound refers to an undeclared parameter: " + name};
      c.minimum = w.number("range start", -1e6f, 1e6f);
      c.maximum = w.number("range end", -1e6f, 1e6f);
      // The end is exclusive, so equal ends would never match. A value at the parameter's own
      // maximum is matched just by a range that ends above it: for a parameter from 0 to 1, use
      // 0.5 1.1 to include 1.
      if (!(c.minimum < c.maximum)) throw Fail{"empty parameter range"};
      s.when.push_back(c);
    } else {
      throw Fail{"unknown sound option: " + key};
    }
  }
  return s;
}

// One line inside "event ... end".
void parseEventLine(const std::string& key, Words& w, EventDef& e) {
  if (key == "bus") {
    e.bus = w.path("bus path");
  } else if (key == "volume") {
    e.volume = w.number("volume", 0, 10);
  } else if (key == "fadeout") {
    e.fadeOut = w.number("fade-out seconds", 0, 60);
  } else if (key == "onchange") {
    const std::string mode = w.next("onchange mode");
    if (mode == "hold") e.onChange = OnChange::HOLD;
    else if (mode == "cut") e.onChange = OnChange::CUT;
    else if (mode == "crossfade") e.onChange = OnChange::CROSSFADE, e.crossfade = w.number("crossfade seconds", 0, 60);
    else throw Fail{"unknown onchange mode: " + mode};
  } else if (key == "parameter") {
    // Both list parsers read their line to the end themselves, hence the return before done().
    e.parameters.push_back(parseParameter(w, e));
    return;
  } else if (key == "sound") {
    e.sounds.push_back(parseSound(w, e));
    return;
  } else {
    throw Fail{"unknown event line: " + key};
  }
  w.done();
}

}  // namespace

// One looping sound is enough. The mixer keeps such an event playing even while it has no voices.
bool EventDef::loops() const {
  for (const SoundDef& s : sounds)
    if (s.loop) return true;
  return false;
}

std::string pathKey(const std::string& path) {
  std::string k;
  pathKeyInto(path, k);
  return k;
}

void pathKeyInto(std::string_view path, std::string& out) {
  out.assign(path);
  // Just A to Z change, whatever the locale; other bytes are kept as they are.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

std::optional<BankDef> parseBank(const std::string& text, BankError* error) {
  BankDef bank;
  std::set<std::string> eventPaths, busPaths;
  // Points into bank.events; it stays valid because no event is added until "end" clears it.
  EventDef* open = nullptr;
  int openLine = 0;
  bool haveMagic = false;
  int lineNo = 0;
  try {
    if (text.size() > kMaxBankBytes) throw Fail{"bank larger than 1 MB"};
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      ++lineNo;
      if (line.size() > kMaxLineBytes) throw Fail{"line too long"};
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.find('\0') != std::string::npos) throw Fail{"NUL byte"};
      Words w(tokenize(line));
      // Blank and comment lines are skipped before the magic line is looked for, so comments may
      // precede it.
      if (!w.more()) continue;
      const std::string key = w.next("keyword");
      if (!haveMagic) {
        if (key != kMagic) throw Fail{std::string("not a bank file (first line must be \"") + kMagic + " 1\")"};
        if (w.next("version") != "1") throw Fail{"unsupported bank version"};
        w.done();
        haveMagic = true;
      } else if (open) {
        if (key == "end") {
          w.done();
          open = nullptr;
        } else {
          parseEventLine(key, w, *open);
        }
      } else if (key == "bus") {
        if (bank.buses.size() >= kMaxBusesPerBank) throw Fail{"too many buses"};
        BusDef b = parseBus(w);
        // Keys ignore letter case, so Bus:/FX after bus:/fx is a duplicate. The set covers this
        // text alone; buses repeated across banks are settled by Core.
        if (!busPaths.insert(pathKey(b.path)).second) throw Fail{"bus declared twice: " + b.path};
        bank.buses.push_back(std::move(b));
      } else if (key == "event") {
        if (bank.events.size() >= kMaxEventsPerBank) throw Fail{"too many events"};
        EventDef e;
        e.path = w.path("event path");
        w.done();
        if (!eventPaths.insert(pathKey(e.path)).second) throw Fail{"event declared twice: " + e.path};
        bank.events.push_back(std::move(e));
        open = &bank.events.back();
        openLine = lineNo;
      } else {
        throw Fail{"unknown keyword: " + key};
      }
    }
    if (!haveMagic) throw Fail{"empty bank file"};
    if (open) {
      // Reports the line where the event began, not the end of the text where the gap was noticed.
      lineNo = openLine;
      throw Fail{"event without \"end\": " + open->path};
    }
  } catch (const Fail& f) {
    if (error) *error = BankError{lineNo, f.message};
    return std::nullopt;
  }
  return bank;
}

}  // namespace eng::audio

/*
 * Turns the attribute text of one XML element into checked values. The constructor lists the
 * attributes, each typed reader fetches its text through take, which marks it as read, then parses
 * and range-checks it, and finish looks for one left unmarked. They share one ParseError: once it
 * holds a message, the readers return false and later messages are dropped. The UTF-8 check and
 * the number splitter stand apart from the class, as do the line lookups that place an element in
 * its source text.
 */
#include "engine/particles/AttributeReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/FileUtils.h"

namespace eng {

int lineOf(const std::string& text, const pugi::xml_node& n) {
  ptrdiff_t off = n.offset_debug();
  if (off < 0) return 0;
  size_t end = std::min(size_t(off), text.size());
  return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(end), '\n'));
}

// Keeps line_ equal to 1 plus the newlines before offset_, so asking in document order scans the
// text once in total. Although const, the call moves that position, so two threads must not use
// one index at the same time.
int LineIndex::line(const pugi::xml_node& n) const {
  ptrdiff_t off = n.offset_debug();
  if (off < 0) return 0;
  const size_t to = std::min(size_t(off), text_.size());
  // An earlier element cannot be reached by counting forward, so the count restarts at the top of
  // the text.
  if (to < offset_) offset_ = 0, line_ = 1;
  const char* p = text_.data() + offset_;
  const char* end = text_.data() + to;
  while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p))))) ++line_, ++p;
  offset_ = to;
  return line_;
}

// Reads the lead byte for the sequence length, checks the continuation bytes, then rejects code
// points that are encoded too long or out of range. The offset reported is the start of the faulty
// sequence, even when a later byte of it is the wrong one.
bool isValidUtf8(const std::string& text, size_t* badOffset) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    // Eight plain ASCII bytes at a time: most of our text is ASCII.
    if (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, s + i, 8);
      // The mask picks the top bit of each of the eight bytes; all clear means all ASCII, in
      // either byte order.
      if ((word & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    unsigned c = s[i];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length test comes before any continuation byte is read, so a sequence cut off by the end
    // of the text fails here. Lead bytes 0xC0 and 0xC1 could only encode values below 0x80, which
    // fit in one byte.
    bool ok = len != 0 && i + len <= n && !(len == 2 && c < 0xC2);
    for (size_t k = 1; ok && k < len; ++k) ok = (s[i + k] & 0xC0) == 0x80;
    if (ok && len == 3) {
      unsigned cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      // Values below 0x800 fit in two bytes, and 0xD800 to 0xDFFF are surrogates, which UTF-8 does
      // not allow.
      ok = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
    }
    if (ok && len == 4) {
      unsigned cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      // F4 90 80 80, for example, decodes to 0x110000, one past the last code point, and is
      // refused.
      ok = cp >= 0x10000 && cp <= 0x10FFFF;
    }
    if (!ok) {
      if (badOffset) *badOffset = i;
      return false;
    }
    i += len;
  }
  return true;
}

// Runs of separators count as one, so "1, 2" and "1,,2" both give two numbers. Empty or blank text
// succeeds with an empty list, which is why callers check the count themselves.
bool parseFloats(const char* s, std::vector<float>& out) {
  out.clear();
  const char* p = s;
  const char* end = s + std::strlen(s);
  while (p < end) {
    while (p < end && (*p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p >= end) break;
    if (*p == '+') ++p;  // from_chars does not take a leading '+'
    float v = 0;
    auto r = std::from_chars(p, end, v);
    // from_chars accepts "inf" and "nan" as numbers, hence the separate finiteness test.
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    out.push_back(v);
    p = r.ptr;
    // A number must end at a separator or at the end of the text; otherwise "1-2" would be read as
    // 1 and -2.
    if (p < end && !(*p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) return false;
    if (out.size() > 100000) return false;
  }
  return true;
}

namespace {
// The numbers of one attribute: one list per thread that keeps its memory,
// so that reading a scene does not allocate a list per attribute.
std::vector<float>& floats() {
  // Each call on a thread returns the same list, so a reader must be done with its values before
  // anything else fills it.
  thread_local std::vector<float> v;
  return v;
}
}  // namespace

AttributeReader::AttributeReader(const pugi::xml_node& element, const std::string& text, ParseError& err)
    : el_(element), text_(text), err_(err) {
  for (pugi::xml_attribute a = el_.first_attribute(); a; a = a.next_attribute()) {
    // These pointers lead into the XML document, which must therefore outlive the reader.
    const Given g{a.name(), a.value(), false};
    // 'r' (114) sets bit 18, and so does 'R'. A clear bit proves that no given name starts with
    // that letter; a set bit proves nothing, so take still compares names.
    firstLetters_ |= 1u << (unsigned char)(g.name[0] & 31);
    if (givenCount_ < kInlineGiven) given_[givenCount_] = g;
    else moreGiven_.push_back(g);
    ++givenCount_;
  }
}

// Does not mark the attribute as read: a caller that only asks has() still gets it reported by
// finish().
bool AttributeReader::has(const char* name) const {
  for (size_t i = 0; i < givenCount_; ++i) {
    const char* n = i < kInlineGiven ? given_[i].name : moreGiven_[i - kInlineGiven].name;
    if (n[0] == name[0] && std::strcmp(n, name) == 0) return true;
  }
  return false;
}

const char* AttributeReader::take(const char* name) {
  // Most readers ask for many names an element does not have.
  if (!(firstLetters_ & (1u << (unsigned char)(name[0] & 31)))) return nullptr;
  const char* found = nullptr;
  for (size_t i = 0; i < givenCount_; ++i) {
    Given& g = given(i);
    // No early exit after a match, so that a repeated attribute is marked as read too.
    if (g.name[0] != name[0] || std::strcmp(g.name, name) != 0) continue;
    g.read = true;
    if (!found) found = g.value;
  }
  return found;
}

void AttributeReader::fail(const std::string& what) {
  // The first message stays because later errors are often consequences of it.
  if (err_) return;
  err_.message = "line " + std::to_string(lineOf(text_, el_)) + ": <" + el_.name() + "> " + what;
}

void AttributeReader::bad(const char* name, const char* value, const char* expected) {
  std::string v = value;
  // Keeps a huge attribute value from flooding the message.
  if (v.size() > 40) v = v.substr(0, 40) + "...";
  fail(std::string("attribute '") + name + "' should be " + expected + ", not '" + v + "'");
}

bool AttributeReader::str(const char* name, std::string& out) {
  auto a = take(name);
  if (!a || err_) return false;
  out = a;
  return true;
}

bool AttributeReader::assetPath(const char* name, std::string& out) {
  std::string v;
  // Reads into a local first, so that a refused path does not reach `out`.
  if (!str(name, v)) return false;
  if (std::string problem = FileUtils::referenceProblem(v); !problem.empty()) {
    if (v.size() > 40) v = v.substr(0, 40) + "...";
    fail(std::string("attribute '") + name + "': '" + v + "' " + problem);
    return false;
  }
  out = v;
  return true;
}

bool AttributeReader::num(const char* name, float& out, float lo, float hi) {
  auto a = take(name);
  if (!a || err_) return false;
  std::vector<float>& v = floats();
  // bad() returns nothing; the comma makes the whole expression false. The count test refuses both
  // an empty value and "1,2".
  if (!parseFloats(a, v) || v.size() != 1) return bad(name, a, "a number"), false;
  if (v[0] < lo || v[0] > hi) {
    bad(name, a, ("a number in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]").c_str());
    return false;
  }
  out = v[0];
  return true;
}

bool AttributeReader::integer(const char* name, int& out, int lo, int hi) {
  auto a = take(name);
  if (!a || err_) return false;
  const char* s = a;
  const char* end = s + std::strlen(s);
  if (*s == '+') ++s;
  // Parsed wider than int, so that 3000000000 meets the range check instead of being cut down to
  // fit.
  long long v = 0;
  auto r = std::from_chars(s, end, v);
  // r.ptr must reach the end, which refuses "3.5", "12px" and trailing blanks.
  if (r.ec != std::errc() || r.ptr != end || v < lo || v > hi) {
    bad(name, a, ("a whole number in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]").c_str());
    return false;
  }
  out = int(v);
  return true;
}

bool AttributeReader::boolean(const char* name, bool& out) {
  auto a = take(name);
  if (!a || err_) return false;
  if (std::strcmp(a, "1") == 0 || std::strcmp(a, "true") == 0) out = true;
  else if (std::strcmp(a, "0") == 0 || std::strcmp(a, "false") == 0) out = false;
  else return bad(name, a, "true, false, 1 or 0"), false;
  return true;
}

bool AttributeReader::vec2(const char* name, Vec2& out) {
  auto a = take(name);
  if (!a || err_) return false;
  std::vector<float>& v = floats();
  if (!parseFloats(a, v) || v.size() != 2) return bad(name, a, "two numbers \"x,y\""), false;
  for (float f : v)
    if (std::fabs(f) > limits::kMaxCoordinate) return bad(name, a, "within +-1e6"), false;
  out = {v[0], v[1]};
  return true;
}

bool AttributeReader::scale(const char* name, Vec2& out) {
  auto a = take(name);
  if (!a || err_) return false;
  std::vector<float>& v = floats();
  if (!parseFloats(a, v) || v.empty() || v.size() > 2)
    return bad(name, a, "\"s\" or \"sx,sy\""), false;
  for (float f : v)
    if (std::fabs(f) > 1e4f) return bad(name, a, "within +-1e4"), false;
  out = v.size() == 1 ? Vec2(v[0], v[0]) : Vec2(v[0], v[1]);
  return true;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
bool parseColor(const char* s, Color4B& out) {
  size_t n = std::strlen(s);
  if (n > 0 && s[0] == '#') {
    // "#rrggbb" has 7 characters and gives three pairs, leaving alpha at 255; 9 characters give a
    // fourth pair for alpha. "#ff8000" becomes 255, 128, 0, 255.
    if (n != 7 && n != 9) return false;
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (n - 1) / 2; ++i) {
      int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
      if (hi < 0 || lo < 0) return false;
      c[i] = uint8_t(hi * 16 + lo);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  std::vector<float>& v = floats();
  if (!parseFloats(s, v) || (v.size() != 3 && v.size() != 4)) return false;
  // Whole numbers from 0 to 255 only, so the casts below lose nothing and a colour written in
  // 0..1, such as "0.5,0.5,0.5", is refused.
  for (float f : v)
    if (f < 0 || f > 255 || f != std::floor(f)) return false;
  out = {uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v.size() == 4 ? v[3] : 255)};
  return true;
}
}  // namespace

bool AttributeReader::color4b(const char* name, Color4B& out) {
  auto a = take(name);
  if (!a || err_) return false;
  if (!parseColor(a, out)) return bad(name, a, "a colour \"#rrggbb\", \"#rrggbbaa\" or \"r,g,b\""), false;
  return true;
}

bool AttributeReader::color3b(const char* name, Color3B& out) {
  auto a = take(name);
  if (!a || err_) return false;
  Color4B c;
  if (!parseColor(a, c)) return bad(name, a, "a colour \"#rrggbb\" or \"r,g,b\""), false;
  out = {c.r, c.g, c.b};
  return true;
}

bool AttributeReader::color4f(const char* name, Color4F& out) {
  auto a = take(name);
  if (!a || err_) return false;
  std::vector<float>& v = floats();
  if (!parseFloats(a, v) || v.size() != 4) return bad(name, a, "four numbers \"r,g,b,a\" in 0..1"), false;
  for (float f : v)
    if (f < 0 || f > 1) return bad(name, a, "four numbers \"r,g,b,a\" in 0..1"), false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// The result is a position in `words`, so a caller that casts it to an enum must list the words in
// the enum's order.
bool AttributeReader::choice(const char* name, const std::vector<const char*>& words, int& out) {
  auto a = take(name);
  if (!a || err_) return false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (std::strcmp(a, words[i]) == 0) {
      out = int(i);
      return true;
    }
  }
  std::string list;
  for (size_t i = 0; i < words.size(); ++i) list += (i ? ", " : "") + std::string(words[i]);
  bad(name, a, ("one of " + list).c_str());
  return false;
}

bool AttributeReader::points(const char* name, std::vector<Vec2>& out, size_t minCount) {
  auto a = take(name);
  if (!a || err_) return false;
  std::vector<float>& v = floats();
  // With minCount 3, "0,0 10,0 5,8" passes: six numbers, three points. An odd count would leave an
  // x without its y.
  if (!parseFloats(a, v) || v.size() % 2 != 0 || v.size() / 2 < minCount || v.size() / 2 > 1000)
    return bad(name, a, ("at least " + std::to_string(minCount) + " points \"x,y x,y ...\"").c_str()), false;
  out.clear();
  for (size_t i = 0; i < v.size(); i += 2) {
    if (std::fabs(v[i]) > limits::kMaxCoordinate || std::fabs(v[i + 1]) > limits::kMaxCoordinate)
      return bad(name, a, "points within +-1e6"), false;
    out.push_back({v[i], v[i + 1]});
  }
  return true;
}

void AttributeReader::finish() {
  // After an error the caller may have stopped reading early, and unread attributes would then
  // mean nothing.
  if (err_) return;
  for (size_t i = 0; i < givenCount_; ++i) {
    if (!given(i).read) {
      fail(std::string("has an unknown attribute '") + given(i).name + "'");
      return;
    }
  }
}

}  // namespace eng

#pragma once
// Strict reading of XML attributes for our content formats (studio scenes and
// particle emitters). Every attribute an element carries must be read by the
// caller; finish() reports the first one nobody asked for, so a misspelt
// attribute is an error rather than a silent default.
//
// The first problem found is kept in a shared ParseError; later calls become
// no-ops, so a reader can run straight through and check once at the end.
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Limits that keep absurd input from costing memory or time.
namespace limits {
constexpr float kMaxCoordinate = 1e6f;  // any position, size, speed ...
constexpr int kMaxFrame = 100000;       // about 28 minutes at 60 fps
constexpr int kMaxParticles = 10000;
constexpr int kMaxNodes = 20000;
constexpr int kMaxDepth = 64;
}  // namespace limits

struct ParseError {
  std::string message;  // empty while all is well
  explicit operator bool() const { return !message.empty(); }
};

// Line number of an element, from its byte offset in the source text.
int lineOf(const std::string& text, const pugi::xml_node& n);

// The same for many elements of one text, asked in document order: each
// call counts only the newlines since the previous one (an element before
// the previous one counts from the start again).
class LineIndex {
 public:
  explicit LineIndex(const std::string& text) : text_(text) {}
  int line(const pugi::xml_node& n) const;

 private:
  const std::string& text_;
  mutable size_t offset_ = 0;  // where the previous call stopped
  mutable int line_ = 1;       // the line at offset_
};

class AttributeReader {
 public:
  AttributeReader(const pugi::xml_node& element, const std::string& text, ParseError& err);

  bool has(const char* name) const;
  // Each reader leaves `out` untouched when the attribute is absent and
  // returns whether it was present and valid.
  bool str(const char* name, std::string& out);
  // A path of an asset (image, font, scene file): relative to the asset root
  // and staying under it (FileUtils::referenceProblem), else an error.
  bool assetPath(const char* name, std::string& out);
  bool num(const char* name, float& out, float lo = -limits::kMaxCoordinate, float hi = limits::kMaxCoordinate);
  bool integer(const char* name, int& out, int lo, int hi);
  bool boolean(const char* name, bool& out);
  // "x,y"
  bool vec2(const char* name, Vec2& out);
  // "s" (both) or "sx,sy"
  bool scale(const char* name, Vec2& out);
  // "#rrggbb", "#rrggbbaa" or "r,g,b" / "r,g,b,a" in 0..255
  bool color4b(const char* name, Color4B& out);
  bool color3b(const char* name, Color3B& out);
  // "r,g,b,a" floats in 0..1
  bool color4f(const char* name, Color4F& out);
  // One of the given words; returns its index through `out`.
  bool choice(const char* name, const std::vector<const char*>& words, int& out);
  // "x,y x,y ..." (at least `minCount` points)
  bool points(const char* name, std::vector<Vec2>& out, size_t minCount);

  // Reports the first attribute that was not read. Call after reading.
  void finish();
  // Records an error about this element (keeps the first one).
  void fail(const std::string& what);
  bool failed() const { return bool(err_); }
  const pugi::xml_node& element() const { return el_; }

 private:
  // The value of the element's attribute of that name (the first, if it is
  // given twice), null when absent; every attribute of that name counts as read.
  const char* take(const char* name);
  void bad(const char* name, const char* value, const char* expected);

  // The element's attributes in their order, listed once by the constructor
  // (name and value kept, so a lookup does not go back to the document),
  // each with whether a reader has asked for it.
  struct Given {
    const char* name;
    const char* value;
    bool read;
  };
  Given& given(size_t i) { return i < kInlineGiven ? given_[i] : moreGiven_[i - kInlineGiven]; }

  pugi::xml_node el_;
  const std::string& text_;
  ParseError& err_;
  static constexpr size_t kInlineGiven = 16;
  Given given_[kInlineGiven];  // the first givenCount_ are set
  std::vector<Given> moreGiven_;  // past the first kInlineGiven
  size_t givenCount_ = 0;
  uint32_t firstLetters_ = 0;  // bit (c & 31) for the first letter c of each given name
};

// Whether `text` is well-formed UTF-8; otherwise `badOffset` gets the first bad byte.
bool isValidUtf8(const std::string& text, size_t* badOffset);

// Splits on commas and blanks and parses each piece as a finite float.
bool parseFloats(const char* s, std::vector<float>& out);

}  // namespace eng

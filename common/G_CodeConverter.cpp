#include "common/G_CodeConverter.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

// The generated table: the UTF-16 unit of every GBK pair, lead 0x81..0xFE by
// trail 0x40..0xFE; 0 = not a character.
constexpr int kLeadFirst = 0x81, kLeadCount = 126;
constexpr int kTrailFirst = 0x40, kTrailCount = 191;
constexpr uint16_t kGbkUnits[] = {
#include "common/GBKTable.inc"
};
static_assert(sizeof kGbkUnits / sizeof kGbkUnits[0] == kLeadCount * kTrailCount,
              "GBKTable.inc does not match its layout; regenerate it with tools/gbk_table");

// A unit's UTF-8 bytes packed into one integer, first byte most significant.
constexpr uint32_t packUtf8(uint32_t u) {
  if (u < 0x80) return u;
  if (u < 0x800) return (0xC0 | u >> 6) << 8 | (0x80 | (u & 0x3F));
  return (0xE0 | u >> 12) << 16 | (0x80 | (u >> 6 & 0x3F)) << 8 | (0x80 | (u & 0x3F));
}

// Both directions, worked out by the compiler: read-only data of the
// executable, so nothing is built or zeroed when the first text is converted.
struct Tables {
  std::array<uint32_t, 65536> gbk2utf8{};
  std::array<uint32_t, 65536> uni2gbk{};
  constexpr Tables() {
    for (uint32_t b = 0; b < 0x80; ++b) gbk2utf8[b] = uni2gbk[b] = b;
    for (int l = 0; l < kLeadCount; ++l) {
      for (int t = 0; t < kTrailCount; ++t) {
        uint16_t u = kGbkUnits[l * kTrailCount + t];
        if (u == 0) continue;
        uint32_t code = (kLeadFirst + l) << 8 | (kTrailFirst + t);
        gbk2utf8[code] = packUtf8(u);
        if (uni2gbk[u] == 0) uni2gbk[u] = code;  // the lowest code wins, as in the C library
      }
    }
  }
};

constexpr Tables kTables;

const Tables& tables() { return kTables; }

// Appends bytes to an optional buffer and counts them.
struct Writer {
  char* target;
  int n = 0;
  void put(uint32_t byte) {
    if (target) target[n] = static_cast<char>(byte & 0xFF);
    ++n;
  }
  int finish() {
    if (target) target[n] = 0;
    return n;
  }
};

const unsigned char* bytes(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

}  // namespace

G_CodeConverter* G_CodeConverter::getInstance() {
  static G_CodeConverter instance;
  return &instance;
}

G_CodeConverter::G_CodeConverter()
    : mGbk2Utf8(tables().gbk2utf8.data()), mUni2Gbk(tables().uni2gbk.data()) {}

std::string G_CodeConverter::GBKString2UTF8(const char* text) {
  std::vector<char> buf(gbk2utf8(text, nullptr) + 1);
  gbk2utf8(text, buf.data());
  return std::string(buf.data());  // up to the first zero byte
}

std::string G_CodeConverter::UTF8String2GBK(const std::string& text) {
  std::vector<char> buf(text.size() + 2, 0);
  int n = utf82gbk(text.c_str(), buf.data());
  std::string out;
  for (int i = 0; i < n; ++i)
    if (buf[i] != 0) out += buf[i];
  return out;
}

int G_CodeConverter::gbk2utf8(const char* source, char* target) {
  Writer w{target};
  const unsigned char* s = bytes(source ? source : "");
  while (*s) {
    if (*s < 0x80) {
      w.put(mGbk2Utf8[*s++]);
      continue;
    }
    if (s[1] == 0) break;  // a lead byte with nothing after it
    uint32_t e = mGbk2Utf8[s[0] << 8 | s[1]];
    s += 2;
    // Two-byte UTF-8 entries fit in 16 bits (the last is U+0451, 0xD191).
    if (e > 0xFFFF) w.put(e >> 16);
    w.put(e >> 8);
    w.put(e);
  }
  return w.finish();
}

int G_CodeConverter::utf82gbk(const char* source, char* target) {
  Writer w{target};
  int len = source ? static_cast<int>(std::strlen(source)) : 0;
  for (int pos = 0; pos < len;) {
    uint16_t unit = 0;
    int l = 0;
    if (utf82UnicodeChar(source + pos, unit, l, len - pos) != 0) {
      ++pos;
      continue;
    }
    pos += l;
    uint32_t g = mUni2Gbk[unit];
    if (l == 1) {
      w.put(g);
    } else {
      w.put(g >> 8);
      w.put(g);
    }
  }
  return w.finish();
}

int G_CodeConverter::utf82UnicodeChar(const char* source, uint16_t& unit, int& length, int remaining) {
  if (!source || remaining < 1) return 2;
  const unsigned char* s = bytes(source);
  int need;
  uint32_t cp;
  if (s[0] < 0x80) {
    need = 1, cp = s[0];
  } else if (s[0] >= 0xC2 && s[0] <= 0xDF) {
    need = 2, cp = s[0] & 0x1F;
  } else if (s[0] >= 0xE0 && s[0] <= 0xEF) {
    need = 3, cp = s[0] & 0x0F;
  } else if (s[0] >= 0xF0 && s[0] <= 0xF4) {
    need = 4, cp = s[0] & 0x07;
  } else {
    return 1;  // a continuation byte, or a byte no UTF-8 text contains
  }
  if (need > remaining) return 2;
  for (int i = 1; i < need; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 2;
    cp = cp << 6 | (s[i] & 0x3F);
  }
  unit = need == 4 ? 0xFFFD : static_cast<uint16_t>(cp);
  length = need;
  return 0;
}

int G_CodeConverter::UTF82Unicode(const char* source, int length, uint16_t* units, int& count) {
  const int capacity = count;
  int n = 0;
  const unsigned char* s = bytes(source ? source : "");
  if (!source) length = 0;
  for (int i = 0; i < length;) {
    unsigned char b = s[i];
    int need = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 0;
    if (need == 0) {  // stray continuation byte or an impossible byte
      ++i;
      continue;
    }
    if (i + need > length) break;  // cut off at the end
    if (need == 4) {                // beyond the 16-bit range
      i += 4;
      continue;
    }
    uint32_t u = need == 1 ? b : need == 2 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k < need; ++k) u = u << 6 | (s[i + k] & 0x3F);
    i += need;
    if (units) {
      if (n >= capacity - 1) break;  // keep room for the terminating zero
      units[n] = static_cast<uint16_t>(u);
    }
    ++n;
  }
  if (units && capacity > 0) units[n] = 0;
  count = n;
  return n;
}

uint16_t G_CodeConverter::gbk2UnicodeChar(const char* source) {
  if (!source || !source[0]) return 0;
  const char one[3] = {source[0], bytes(source)[0] >= 0x80 ? source[1] : '\0', '\0'};
  char utf8[4];
  int n = gbk2utf8(one, utf8);
  uint16_t unit = 0;
  int l = 0;
  if (n == 0 || utf82UnicodeChar(utf8, unit, l, n) != 0) return 0;
  return unit;
}

int G_CodeConverter::gbk2Unicode(const char* source, int length, uint16_t* units) {
  if (!source) return 0;
  int chars = 0;
  for (int i = 0; i < length;) {
    int width = bytes(source)[i] >= 0x80 ? 2 : 1;
    if (i + width > length) break;  // a lead byte cut off at the end
    if (units) {
      const char one[3] = {source[i], width == 2 ? source[i + 1] : '\0', '\0'};
      units[chars] = gbk2UnicodeChar(one);
    }
    ++chars;
    i += width;
  }
  return chars;
}

int G_CodeConverter::unicode2gbk(const uint16_t* units, int count, char* target) {
  Writer w{target};
  for (int i = 0; units && i < count; ++i) {
    uint32_t g = mUni2Gbk[units[i]];
    if (units[i] < 0x80) {
      w.put(g);
    } else {
      w.put(g >> 8);
      w.put(g);
    }
  }
  return w.finish();
}

int G_CodeConverter::unicodeLength(const uint16_t* units) {
  int n = 0;
  while (units && units[n]) ++n;
  return n;
}

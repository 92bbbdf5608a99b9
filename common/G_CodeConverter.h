#pragma once
// Conversion between GBK (code page 936), UTF-8 and 16-bit code units (UCS-2).
// The game keeps its Chinese texts in GBK and passes each through
// GBKString2UTF8 just before it reaches a widget. See docs/text-encoding.md.
//
// Byte-level functions take zero-terminated input unless a length is given and
// write into a caller's buffer; a null buffer only counts. Buffer sizes that are
// always enough: gbk2utf8 3/2 x input + 1, utf82gbk input + 1, unicode2gbk
// 2 x count + 1, gbk2Unicode `length` units.
#include <cstdint>
#include <string>

class G_CodeConverter {
 public:
  static G_CodeConverter* getInstance();

  std::string GBKString2UTF8(const char* text);
  std::string GBKString2UTF8(const std::string& text) { return GBKString2UTF8(text.c_str()); }
  // Characters without a GBK form are dropped.
  std::string UTF8String2GBK(const std::string& text);
  std::string utf82gbkDropInvalidCharacter(const std::string& text) { return UTF8String2GBK(text); }

  // GBK -> UTF-8. A lead byte at the very end is dropped; a pair that is not a
  // GBK character becomes two zero bytes (so the text reads as ending there).
  int gbk2utf8(const char* source, char* target);
  // UTF-8 -> GBK. Bytes that start no valid sequence are skipped; a character
  // without a GBK form becomes two zero bytes.
  int utf82gbk(const char* source, char* target);
  // Decodes one UTF-8 sequence from at most `remaining` bytes. Returns 0 (decoded),
  // 1 (the byte cannot start a sequence) or 2 (cut off, or a bad continuation byte).
  // A four-byte sequence decodes to U+FFFD: it is outside the 16-bit range.
  int utf82UnicodeChar(const char* source, uint16_t& unit, int& length, int remaining);
  // UTF-8 -> units without validation. `count` is the capacity of `units` on entry
  // (the terminating zero unit included) and the number of units written on return;
  // with null `units` it only counts. Four-byte sequences are skipped.
  int UTF82Unicode(const char* source, int length, uint16_t* units, int& count);
  // One GBK character (1 or 2 bytes, zero-terminated) -> unit; 0 when it is none.
  uint16_t gbk2UnicodeChar(const char* source);
  // GBK bytes -> units (not terminated); returns the number of characters.
  int gbk2Unicode(const char* source, int length, uint16_t* units);
  int unicode2gbk(const uint16_t* units, int count, char* target);
  static int unicodeLength(const uint16_t* units);

 private:
  G_CodeConverter();

  // Constant tables shared by all users, built once from common/GBKTable.inc.
  // mGbk2Utf8: GBK code (byte, or lead x 256 + trail) -> UTF-8 bytes packed first
  // byte most significant. mUni2Gbk: unit -> GBK code. 0 = no mapping.
  const uint32_t* mGbk2Utf8;
  const uint32_t* mUni2Gbk;
};

/*
 * Pins how G_CodeConverter turns GBK into UTF-8 and back, and how it decodes either into 16-bit
 * units. Small tables cover the edge cases first: bad pairs, cut-off sequences, characters without
 * a counterpart. The raw-buffer calls are used in two passes, where a null output only counts and
 * a second call writes, so several tests check that both passes agree. The last test walks the
 * double-byte range and compares each pair with the C library's converter.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/G_CodeConverter.h"

namespace {

G_CodeConverter& cv() { return *G_CodeConverter::getInstance(); }

// The same three characters in both encodings: two bytes each in GBK and three each in UTF-8, so 6
// bytes against 9.
const char* kHuangCunYiGbk = "\xBB\xC4\xB4\xE5\xD2\xBB";  // 荒村一
const char* kHuangCunYiUtf8 = "\xE8\x8D\x92\xE6\x9D\x91\xE4\xB8\x80";

// Serves both directions: gbk is the input in one table and the expected result in the other.
struct GbkCase {
  const char* name;
  std::string gbk;
  std::string utf8;
};

TEST(GbkToUtf8, Cases) {
  // Literals such as "\xBB" "B" are split because a hex escape takes in every hex digit that
  // follows it, and B would become part of the byte.
  const GbkCase cases[] = {
      {"empty", "", ""},
      {"ascii passes unchanged", "Level 1-2: go! ~\\", "Level 1-2: go! ~\\"},
      {"one character", "\xD2\xBB", "\xE4\xB8\x80"},
      {"three characters", kHuangCunYiGbk, kHuangCunYiUtf8},
      {"mixed with ascii", "A\xD2\xBB" "B", "A\xE4\xB8\x80" "B"},
      {"two-byte utf-8 (U+0451)", "\xA7\xD7", "\xD1\x91"},
      {"trail bytes below 0x80", "\x81\x40\x81\x5C", "\xE4\xB8\x82\xE4\xB9\x97"},
      {"lone lead byte at the end is dropped", "AB\xD2", "AB"},
      {"invalid pair ends the text", "\xD2\xBB\x81\x30\xD2\xBB", "\xE4\xB8\x80"},
      {"lead byte 0x80 makes no character", "\x80" "A", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cv().GBKString2UTF8(c.gbk), c.utf8) << c.name;
    EXPECT_EQ(cv().GBKString2UTF8(c.gbk.c_str()), c.utf8) << c.name;
  }
  EXPECT_EQ(cv().GBKString2UTF8(static_cast<const char*>(nullptr)), "");
}

// The count is 3 bytes for the first character, 2 zeros for the bad pair and 1 for the A, so 6.
// Read as a C string the result stops at those zeros, which is why the table above expects the
// text to end at an invalid pair.
TEST(GbkToUtf8, InvalidPairWritesTwoZeroBytesAndKeepsCounting) {
  const char* src = "\xD2\xBB\x81\x30" "A";
  char out[16];
  // A non-zero fill shows that the zeros found later were really written.
  std::memset(out, 0x55, sizeof out);
  ASSERT_EQ(cv().gbk2utf8(src, out), 6);
  // The explicit length of 7 keeps the embedded zeros in the comparison and takes in the final
  // zero, which the returned 6 leaves out.
  EXPECT_EQ(std::string(out, 7), std::string("\xE4\xB8\x80\0\0A\0", 7));
}

TEST(Utf8ToGbk, Cases) {
  const GbkCase cases[] = {
      {"empty", "", ""},
      {"ascii", "abc 123", "abc 123"},
      {"three characters", kHuangCunYiGbk, kHuangCunYiUtf8},
      {"no GBK form (euro sign, emoji) is dropped", "A\xD2\xBB" "B", "A\xE2\x82\xAC\xE4\xB8\x80\xF0\x9F\x98\x80" "B"},
      {"invalid bytes are skipped", "AB\xD2\xBB", "A\x80\xFF" "B\xE4\xB8\x80\xE4\xB8"},
  };
  // Both functions must drop the same input: characters GBK lacks, stray bytes and a sequence cut
  // off at the end.
  for (const auto& c : cases) {
    EXPECT_EQ(cv().UTF8String2GBK(c.utf8), c.gbk) << c.name;
    EXPECT_EQ(cv().utf82gbkDropInvalidCharacter(c.utf8), c.gbk) << c.name;
  }
}

TEST(Utf8ToUnicodeChar, Statuses) {
  // Status 0 is a decoded character, 1 a first byte that cannot begin one, 2 a sequence that is
  // cut off or broken. The emoji does not fit one 16-bit unit, so it gives 0xFFFD but still
  // reports its 4 bytes, letting a caller step over it.
  struct Case {
    std::string bytes;
    int remaining, status, unit, length;
  } cases[] = {
      {"A", 1, 0, 'A', 1},
      {"\xD1\x91", 2, 0, 0x451, 2},
      {"\xE4\xB8\x80", 3, 0, 0x4E00, 3},
      {"\xF0\x9F\x98\x80", 4, 0, 0xFFFD, 4},
      {"\x80", 1, 1, -1, -1},
      {"\xC0\x80", 2, 1, -1, -1},
      {"\xFF", 1, 1, -1, -1},
      {"\xE4\xB8\x80", 2, 2, -1, -1},  // cut off by the remaining length
      {"\xE4\x41\x80", 3, 2, -1, -1},  // not a continuation byte
      {"A", 0, 2, -1, -1},
  };
  for (const auto& c : cases) {
    uint16_t unit = 0;
    int length = -1;
    EXPECT_EQ(cv().utf82UnicodeChar(c.bytes.c_str(), unit, length, c.remaining), c.status) << c.bytes;
    // Unit and length are compared only on success; the -1 entries are never looked at.
    if (c.status == 0) {
      EXPECT_EQ(unit, c.unit) << c.bytes;
      EXPECT_EQ(length, c.length) << c.bytes;
    }
  }
}

TEST(Utf8ToUnicode, DecodesSkipsAndStaysInsideTheBuffer) {
  // 'A', stray continuation, 一, emoji (skipped), ё, then a cut-off sequence.
  const std::string src = "A\x80\xE4\xB8\x80\xF0\x9F\x98\x80\xD1\x91\xE4\xB8";
  // The emoji leaves no unit here, although utf82UnicodeChar reports it as 0xFFFD with status 0.
  const std::vector<uint16_t> want = {'A', 0x4E00, 0x451};
  int count = 0;
  EXPECT_EQ(cv().UTF82Unicode(src.data(), src.size(), nullptr, count), 3);
  EXPECT_EQ(count, 3);

  std::vector<uint16_t> units(8, 0xEEEE);
  // With a buffer, count goes in as its capacity in units, the closing zero included.
  count = 8;
  ASSERT_EQ(cv().UTF82Unicode(src.data(), src.size(), units.data(), count), 3);
  EXPECT_EQ(std::vector<uint16_t>(units.begin(), units.begin() + 3), want);
  EXPECT_EQ(units[3], 0);
  EXPECT_EQ(G_CodeConverter::unicodeLength(units.data()), 3);

  // The buffer has one unit more than count admits; that last unit must keep its fill, or the call
  // wrote past its limit.
  std::vector<uint16_t> small(4, 0xEEEE);
  count = 3;  // room for two units and the zero
  EXPECT_EQ(cv().UTF82Unicode(src.data(), src.size(), small.data(), count), 2);
  EXPECT_EQ(small[2], 0);
  EXPECT_EQ(small[3], 0xEEEE);
  EXPECT_EQ(G_CodeConverter::unicodeLength(nullptr), 0);
}

TEST(GbkUnicode, RoundTripAndCounts) {
  const std::string gbk = std::string(kHuangCunYiGbk) + "A";
  const std::vector<uint16_t> want = {0x8352, 0x6751, 0x4E00, 'A'};
  EXPECT_EQ(cv().gbk2Unicode(gbk.data(), gbk.size(), nullptr), 4);
  // One unit per byte is always enough, since a character takes one or two GBK bytes. The 7 bytes
  // here give 4 units.
  std::vector<uint16_t> units(gbk.size());
  ASSERT_EQ(cv().gbk2Unicode(gbk.data(), gbk.size(), units.data()), 4);
  units.resize(4);
  EXPECT_EQ(units, want);

  EXPECT_EQ(cv().unicode2gbk(units.data(), units.size(), nullptr), 7);
  char back[16];
  ASSERT_EQ(cv().unicode2gbk(units.data(), units.size(), back), 7);
  // Building the string without a length relies on unicode2gbk having written the closing zero.
  EXPECT_EQ(std::string(back), gbk);

  EXPECT_EQ(cv().gbk2UnicodeChar("\xD2\xBB"), 0x4E00);
  EXPECT_EQ(cv().gbk2UnicodeChar("\xD2"), 0);      // lone lead byte
  EXPECT_EQ(cv().gbk2UnicodeChar("\x81\x30"), 0);  // not a character
  // A lead byte cut off by the length is not read past.
  EXPECT_EQ(cv().gbk2Unicode("A\xD2\xBB", 2, nullptr), 1);
}

TEST(GbkCounts, CountingAndConvertingAgree) {
  const std::string texts[] = {"", "plain", kHuangCunYiGbk, "x\xD2\xBB\x81\x30y\xA7\xD7\xD2"};
  for (const auto& t : texts) {
    // Two GBK bytes become at most three in UTF-8, plus the closing zero: the last text has 9
    // bytes and gets room for 14.
    std::vector<char> out(t.size() * 3 / 2 + 1);
    EXPECT_EQ(cv().gbk2utf8(t.c_str(), nullptr), cv().gbk2utf8(t.c_str(), out.data())) << t;
    const std::string utf8 = cv().GBKString2UTF8(t) + "\x80\xE4\xB8";  // invalid tail too
    // GBK never needs more bytes than the UTF-8 it came from, so the source size plus a zero is
    // enough.
    std::vector<char> gbk(utf8.size() + 1);
    EXPECT_EQ(cv().utf82gbk(utf8.c_str(), nullptr), cv().utf82gbk(utf8.c_str(), gbk.data())) << t;
  }
}

// Every pair against the C library's CP936 converter: catches a stale or damaged table.
TEST(GbkTable, MatchesTheSystemMapping) {
  iconv_t cd = iconv_open("UTF-8", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no CP936 converter in this C library";
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      // The third byte ends the pair, which is handed to the converter as a C string.
      char pair[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      char in[2] = {pair[0], pair[1]}, out[8];
      char* ip = in;
      char* op = out;
      size_t il = 2, ol = sizeof out;
      // Puts the descriptor back in its initial state, so a rejected pair cannot affect the next.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // Success also requires both bytes to be consumed.
      bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && il == 0;
      std::string want = ok ? std::string(out, op) : "";
      if (want.size() < 2) want.clear();  // not a single double-byte character
      // Pairs the C library rejects are checked too: they must give empty text.
      ASSERT_EQ(cv().GBKString2UTF8(pair), want) << std::hex << lead << " " << trail;
      if (!want.empty()) {
        ++characters;
        ASSERT_EQ(cv().UTF8String2GBK(want), std::string(pair)) << std::hex << lead << " " << trail;
      }
    }
  }
  iconv_close(cd);
  // The loops try 126 * 191 = 24066 pairs. Without this floor, a library that rejected nearly all
  // of them would pass by comparing empty with empty.
  EXPECT_GT(characters, 20000);
}

}  // namespace

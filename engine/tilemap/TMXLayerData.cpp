/*
 * Turns the text of a tile layer into 32-bit GIDs, either from comma-separated decimal numbers or
 * from base64 that may wrap a zlib or gzip stream. The base64 path runs in stages: text to raw
 * bytes, raw bytes to inflated bytes, then four bytes to one GID. A stage that fails ends the
 * decoding with an error text, and an empty string means success. The output vector is cleared
 * first and may hold part of a layer after a CSV error, so callers must check the result before
 * using it.
 */
#include "engine/tilemap/TMXLayerData.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string countMismatch(size_t got, size_t want) {
  return "layer data holds " + std::to_string(got) + " tiles, the layer needs " + std::to_string(want);
}

int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Standard alphabet, whitespace ignored, '=' padding only at the end.
bool decodeBase64(std::string_view text, std::vector<unsigned char>& out) {
  uint32_t acc = 0;
  int bits = 0, digits = 0, padding = 0;
  out.reserve(text.size() / 4 * 3);
  for (char c : text) {
    if (isSpace(c)) continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    int d = base64Digit(c);
    if (d < 0 || padding) return false;
    acc = (acc << 6) | uint32_t(d);
    bits += 6;
    ++digits;
    // Digits bring 6 bits each, and a byte leaves as soon as 8 are waiting. For "AQ" the digits 0
    // and 16 make 12 bits with the value 16; the byte is 16 >> 4 = 1 and 4 bits stay for the next
    // digit.
    if (bits >= 8) {
      bits -= 8;
      out.push_back((unsigned char)(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  // A single digit left over carries 6 bits, too few for a byte. Missing padding is accepted, but
  // padding that is present must complete a group of four.
  if (padding > 2 || digits % 4 == 1) return false;
  if (padding && (digits + padding) % 4 != 0) return false;
  return true;
}

// Inflates into exactly `want` bytes; more or fewer is an error.
std::string inflateExactly(const std::vector<unsigned char>& in, bool gzip, size_t want,
                           std::vector<unsigned char>& out) {
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
  z_stream z{};
  if (inflateInit2(&z, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) return "cannot start zlib";
  out.assign(want, 0);
  z.next_in = const_cast<unsigned char*>(in.data());
  z.avail_in = uInt(in.size());
  z.next_out = out.data();
  z.avail_out = uInt(want);
  int rc = Z_OK;
  while (rc == Z_OK && z.avail_out > 0) rc = inflate(&z, Z_NO_FLUSH);
  size_t produced = want - z.avail_out;
  std::string err;
  // Z_OK here means the loop stopped because the output is full, while zlib may still have the end
  // marker and checksum to read. One spare byte of room lets it finish: if that byte gets filled,
  // the data is too long.
  if (rc == Z_OK) {
    // Output is full: the stream must end here without another byte.
    unsigned char extra;
    z.next_out = &extra;
    z.avail_out = 1;
    rc = inflate(&z, Z_NO_FLUSH);
    if (z.avail_out == 0) err = "layer data is longer than the layer";
    else if (rc != Z_STREAM_END) err = rc == Z_BUF_ERROR ? "compressed layer data is truncated" : "bad compressed layer data";
  } else if (rc == Z_BUF_ERROR) {
    err = "compressed layer data is truncated";
  } else if (rc != Z_STREAM_END) {
    err = std::string("bad ") + (gzip ? "gzip" : "zlib") + " layer data" + (z.msg ? std::string(" (") + z.msg + ")" : "");
  } else if (produced != want) {
    err = countMismatch(produced / 4, want / 4);
  }
  inflateEnd(&z);
  return err;
}

}  // namespace

std::string decodeTMXCsv(std::string_view text, size_t count, std::vector<uint32_t>& out) {
  out.clear();
  out.reserve(std::min(count, text.size() / 2 + 1));  // each GID takes at least "0,"
  size_t i = 0, n = text.size(), got = 0;
  auto skipSpace = [&] { while (i < n && isSpace(text[i])) ++i; };
  skipSpace();
  while (i < n) {
    if (!std::isdigit((unsigned char)text[i])) return "bad CSV layer data near offset " + std::to_string(i);
    uint64_t v = 0;
    while (i < n && std::isdigit((unsigned char)text[i])) {
      v = v * 10 + uint64_t(text[i] - '0');
      // Tested after every digit, so v is at most 0xFFFFFFFF before the next multiplication and
      // cannot overflow 64 bits, however many digits follow.
      if (v > 0xFFFFFFFFu) return "GID out of range in CSV layer data";
      ++i;
    }
    if (++got > count) return "layer data is longer than the layer";
    out.push_back(uint32_t(v));
    skipSpace();
    if (i < n) {
      if (text[i] != ',') return "bad CSV layer data near offset " + std::to_string(i);
      // A comma at the very end is accepted, because the outer loop then finds no more text. Two
      // commas in a row fail at the digit test.
      ++i;
      skipSpace();
    }
  }
  return got == count ? "" : countMismatch(got, count);
}

std::string decodeTMXBase64(std::string_view text, std::string_view compression, size_t count,
                            std::vector<uint32_t>& out) {
  out.clear();
  if (compression != "" && compression != "zlib" && compression != "gzip")
    return "compression '" + std::string(compression) + "' is not supported";
  std::vector<unsigned char> raw;
  if (!decodeBase64(text, raw)) return "bad base64 layer data";
  std::vector<unsigned char> bytes;
  if (compression.empty()) {
    if (raw.size() != count * 4) {
      if (raw.size() % 4) return "base64 layer data is not a whole number of GIDs";
      return countMismatch(raw.size() / 4, count);
    }
    bytes.swap(raw);
  } else {
    // Deflate cannot expand more than about 1032:1; don't allocate for what cannot come.
    if (raw.size() * 1032 + 64 < count * 4) return "compressed layer data is too short for the layer";
    std::string err = inflateExactly(raw, compression == "gzip", count * 4, bytes);
    if (!err.empty()) return err;
  }
  out.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const unsigned char* b = &bytes[k * 4];
    // Built byte by byte, so the host's byte order does not matter. Bytes 01 00 00 80 give
    // 0x80000001, tile 1 with the horizontal flip bit. The casts come before the shifts so that
    // the top byte is not shifted into the sign of an int.
    out[k] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  return "";
}

}  // namespace eng

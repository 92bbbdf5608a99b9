/*
 * Reads the declared size out of an image header by its signature and words the complaint when a
 * size is out of bounds. The lengths are checked before the bytes are read, so truncated data
 * gives no size instead of a read past the end. The two public functions are independent of each
 * other.
 */
#include "engine/render/ImageLimits.h"

#include <cstring>

namespace eng {

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }
int32_t le32(const uint8_t* p) {
  return int32_t(uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

std::optional<ImageSize> jpegSize(const uint8_t* d, size_t n) {
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return std::nullopt;
    uint8_t marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    uint16_t len = be16(d + i + 2);
    // C4, C8 and CC lie within the range but are not frame headers, so they hold no size and are
    // stepped over like other segments.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > n) return std::nullopt;
      // A frame header stores the height before the width.
      return ImageSize{be16(d + i + 7), be16(d + i + 5)};
    }
    if (len < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 leads
    // to 20. A length under 2 was refused above.
    i += 2 + size_t(len);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> peekImageSize(const uint8_t* d, size_t n) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!d) return std::nullopt;
  if (n >= 24 && std::memcmp(d, kPng, 8) == 0 && std::memcmp(d + 12, "IHDR", 4) == 0)
    return ImageSize{be32(d + 16), be32(d + 20)};
  if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return jpegSize(d, n);
  if (n >= 10 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
    return ImageSize{le16(d + 6), le16(d + 8)};
  if (n >= 26 && d[0] == 'B' && d[1] == 'M') {
    // Widened to 64 bits so that negating the lowest 32-bit value cannot overflow.
    int64_t h = le32(d + 22);
    return ImageSize{le32(d + 18), h < 0 ? -h : h};  // negative height: top row first
  }
  return std::nullopt;
}

std::string imageSizeProblem(int64_t w, int64_t h, int maxSide) {
  if (maxSide <= 0 || maxSide > kMaxImageSide) maxSide = kMaxImageSide;
  auto size = std::to_string(w) + "x" + std::to_string(h) + " pixels";
  if (w <= 0 || h <= 0) return size + ", not an image size";
  if (w > maxSide || h > maxSide) return size + ", larger than " + std::to_string(maxSide) + " a side";
  // The sides are already bounded, so the product cannot overflow. 5000x4000 passes the side check
  // but its 20,000,000 pixels exceed 16,777,216.
  if (w * h > kMaxImagePixels)
    return size + ", more than the limit of " + std::to_string(kMaxImagePixels) + " pixels";
  return "";
}

}  // namespace eng

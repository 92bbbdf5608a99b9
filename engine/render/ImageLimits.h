#pragma once
// Size limits of images loaded from files, checked from the file's header
// before any pixel is decoded: a tiny compressed file can claim an image of
// gigabytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// The largest side of an image the game loads (also the renderer's texture
// limit) and the most pixels in one image (64 MB of RGBA).
inline constexpr int kMaxImageSide = 8192;
inline constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;

struct ImageSize {
  int64_t width = 0;
  int64_t height = 0;
};

// The pixel size a PNG, JPEG, GIF or BMP header declares; nullopt for other
// formats or a header too short to tell (the decoder then decides).
std::optional<ImageSize> peekImageSize(const uint8_t* data, size_t size);

// "" when the size is within the limits, else what is wrong ("30000x30000
// pixels, larger than 8192 a side"). `maxSide`: the renderer's own largest
// texture side when it is smaller than kMaxImageSide; 0 when unknown.
std::string imageSizeProblem(int64_t width, int64_t height, int maxSide = 0);

}  // namespace eng

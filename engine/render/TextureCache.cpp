/*
 * Loads image files into textures and keeps them by path and variant, so that a repeated request
 * returns the same texture. The get methods all go through load, which looks in the cache, reads
 * the file and hands the bytes to decode; decode checks the size, unpacks, then applies the colour
 * key and the transposition. A failure anywhere ends in one shared placeholder, which is cached
 * like an image, so a bad file is not read again until clear.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/ImageLimits.h"
#include "engine/render/Renderer.h"

namespace eng {

TextureCache& TextureCache::instance() {
  static TextureCache c;
  return c;
}

// An opaque magenta square, made on first use and then shared by every image that fails.
Texture* TextureCache::placeholder() {
  if (!placeholder_) {
    constexpr int kSide = 8;
    uint8_t px[kSide * kSide * 4];
    for (int i = 0; i < kSide * kSide; ++i) {
      px[i * 4 + 0] = 255;
      px[i * 4 + 1] = 0;
      px[i * 4 + 2] = 255;
      px[i * 4 + 3] = 255;
    }
    placeholder_ = Renderer::instance().createTexture(kSide, kSide, px);
  }
  return placeholder_.get();
}

namespace {
// ARGB8888 pixels of one colour lose their alpha.
SDL_Surface* keyOut(SDL_Surface* s, Color3B key) {
  // The input surface is freed whether or not the conversion works, so the caller must go on with
  // the returned surface only.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return nullptr;
  // The key in the pixels' own layout with alpha 0: for (255, 0, 255) it is 0x00FF00FF, so an
  // opaque 0xFFFF00FF matches on its low 24 bits and is replaced by the key itself.
  const uint32_t rgb = uint32_t(key.r) << 16 | uint32_t(key.g) << 8 | key.b;
  for (int y = 0; y < argb->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] & 0xFFFFFFu) == rgb) row[x] = rgb;  // alpha 0
  }
  return argb;
}

// Swaps rows and columns: the pixel at (x, y) goes to (y, x), so a 3x2 image comes out 2x3. Frees
// `s` in every case and returns null on failure.
SDL_Surface* transpose(SDL_Surface* s) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  SDL_Surface* t = argb ? SDL_CreateRGBSurfaceWithFormat(0, argb->h, argb->w, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
  if (t) {
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
      for (int x = 0; x < argb->w; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(t->pixels) + size_t(x) * size_t(t->pitch))[y] = row[x];
    }
  }
  if (argb) SDL_FreeSurface(argb);
  return t;
}
}  // namespace

namespace {
// The running renderer's largest texture side, 0 when it names none.
int rendererMaxSide() {
  SDL_Renderer* r = Renderer::instance().sdl();
  SDL_RendererInfo info;
  if (!r || SDL_GetRendererInfo(r, &info) != 0) return 0;
  const int w = info.max_texture_width, h = info.max_texture_height;
  // With both sides named the smaller one is the limit; with only one named, that one: 0 and 4096
  // give 4096, and two zeros give 0.
  return w > 0 && h > 0 ? std::min(w, h) : std::max(w, h);
}
}  // namespace

Texture* TextureCache::decode(const std::string& path, const std::vector<uint8_t>& bytes,
                              std::optional<Color3B> transparent, bool transposed) {
  // The header's size is checked before decoding; formats whose header we do
  // not read are checked once decoded, before a texture is made of them.
  if (auto size = peekImageSize(bytes.data(), bytes.size())) {
    std::string problem = imageSizeProblem(size->width, size->height, rendererMaxSide());
    if (!problem.empty()) {
      logError("image too large: %s (%s; drawing a placeholder)", path.c_str(), problem.c_str());
      return nullptr;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  // The 1 makes IMG_Load_RW close `rw` even when decoding fails. The stream reads `bytes` in
  // place, so they have to stay alive until this returns.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    logError("image cannot be decoded: %s (%s; drawing a placeholder)", path.c_str(), IMG_GetError());
    return nullptr;
  }
  std::string problem = imageSizeProblem(s->w, s->h, rendererMaxSide());
  if (!problem.empty()) {
    logError("image too large: %s (%s; drawing a placeholder)", path.c_str(), problem.c_str());
    SDL_FreeSurface(s);
    return nullptr;
  }
  // Both helpers free the surface they are given, so nothing is left to free here when one of them
  // returns null.
  if ((transparent && !(s = keyOut(s, *transparent))) || (transposed && !(s = transpose(s)))) {
    logError("image cannot be converted: %s (%s; drawing a placeholder)", path.c_str(), SDL_GetError());
    return nullptr;
  }
  return Texture::createFromSurface(s);
}

Texture* TextureCache::get(const std::string& path) { return load(path, std::nullopt, false); }
Texture* TextureCache::get(const std::string& path, std::optional<Color3B> transparent) {
  return load(path, transparent, false);
}
Texture* TextureCache::getTransposed(const std::string& path, std::optional<Color3B> transparent) {
  return load(path, transparent, true);
}

Texture* TextureCache::load(const std::string& path, std::optional<Color3B> transparent, bool transposed) {
  char suffix[16] = "";
  if (transparent) std::snprintf(suffix, sizeof suffix, "\n#%02x%02x%02x", transparent->r, transparent->g, transparent->b);
  // A transposed image.png keyed on red is stored as "image.png\n#ff0000\nT"; without a key or
  // transposition the cache key is the plain path.
  const std::string key = path + suffix + (transposed ? "\nT" : "");
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second.get();

  // Another variant of an image that failed says nothing more.
  auto plain = cache_.find(path);
  if (key != path && plain != cache_.end() && isPlaceholder(plain->second.get())) return plain->second.get();
  Texture* t = nullptr;
  if (!FileUtils::exists(path)) {
    logError("image not found: %s (drawing a placeholder)", path.c_str());
  } else if (auto bytes = FileUtils::readBytes(path)) {  // readBytes logs its own failures
    t = decode(path, *bytes, transparent, transposed);
  }
  if (!t) {
    t = placeholder();
    // The failure is also stored under the plain path, because that is where the check above looks
    // when another variant is asked for.
    cache_[path] = t;
  }
  cache_[key] = t;
  return t;
}

void TextureCache::clear() {
  cache_.clear();
  placeholder_.reset();
}

}  // namespace eng

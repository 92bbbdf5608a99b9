#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/ImageLimits.h"
#include "engine/render/Renderer.h"

namespace eng {

TextureCache& TextureCache::instance() {
  static TextureCache c;
  return c;
}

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

Texture* TextureCache::decode(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The header's size is checked before decoding; formats whose header we do
  // not read are checked once decoded, before a texture is made of them.
  if (auto size = peekImageSize(bytes.data(), bytes.size())) {
    std::string problem = imageSizeProblem(size->width, size->height);
    if (!problem.empty()) {
      logError("image too large: %s (%s; drawing a placeholder)", path.c_str(), problem.c_str());
      return nullptr;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    logError("image cannot be decoded: %s (%s; drawing a placeholder)", path.c_str(), IMG_GetError());
    return nullptr;
  }
  std::string problem = imageSizeProblem(s->w, s->h);
  if (!problem.empty()) {
    logError("image too large: %s (%s; drawing a placeholder)", path.c_str(), problem.c_str());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return Texture::createFromSurface(s);
}

Texture* TextureCache::get(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) return it->second.get();

  Texture* t = nullptr;
  if (!FileUtils::exists(path)) {
    logError("image not found: %s (drawing a placeholder)", path.c_str());
  } else if (auto bytes = FileUtils::readBytes(path)) {  // readBytes logs its own failures
    t = decode(path, *bytes);
  }
  if (!t) t = placeholder();
  cache_[path] = t;
  return t;
}

void TextureCache::clear() {
  cache_.clear();
  placeholder_.reset();
}

}  // namespace eng

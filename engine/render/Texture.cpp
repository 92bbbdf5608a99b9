/*
 * Keeps each image as ARGB8888 pixels in main memory and makes its SDL texture only when one is
 * asked for, on the renderer active at that moment. A generation number ties each SDL handle to
 * the renderer it was made on; when it no longer matches, sdlTexture drops the handle and builds
 * another from the kept pixels. Render targets take the same path but start without pixels.
 */
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace detail {
namespace {
SDL_Renderer* g_active = nullptr;
uint32_t g_generation = 1;
}  // namespace
SDL_Renderer* activeRenderer() { return g_active; }
uint32_t rendererGeneration() { return g_generation; }
void setActiveRenderer(SDL_Renderer* r) {
  // Only a null renderer raises the number, so a change of renderer has to pass through null for
  // the old handles to be given up.
  if (!r) ++g_generation;
  g_active = r;
}
}  // namespace detail

Texture::~Texture() {
  // Destroying an SDL renderer frees its textures too, so a handle from an earlier generation must
  // not be destroyed again.
  if (tex_ && generation_ == detail::rendererGeneration() && detail::activeRenderer()) SDL_DestroyTexture(tex_);
  if (pixels_) SDL_FreeSurface(pixels_);
}

// Takes ownership of `s`, which is either kept or freed once converted. Null gives a 1x1
// transparent texture.
Texture* Texture::createFromSurface(SDL_Surface* s) {
  if (!s) s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = c;
  }
  auto* t = new Texture();
  t->pixels_ = s;
  if (s) {
    t->width_ = s->w;
    t->height_ = s->h;
  } else {
    logError("texture: cannot convert pixels (%s)", SDL_GetError());
  }
  t->autorelease();
  return t;
}

SDL_Texture* Texture::sdlTexture() const {
  SDL_Renderer* r = detail::activeRenderer();
  if (!r) return nullptr;
  uint32_t gen = detail::rendererGeneration();
  // A target's picture drawn on the CPU since SDL last saw it.
  const bool sendCopy = sdlBehind_ && copyGeneration_ == gen && copyVersion_ == version_ && !copy_.empty();
  sdlBehind_ = false;
  // A failed creation leaves tex_ null with the generation already set, so it is not tried or
  // logged again until the generation changes.
  if (generation_ == gen) {  // made (or failed) on this renderer
    if (sendCopy && tex_) SDL_UpdateTexture(tex_, nullptr, copy_.data(), width_ * 4);
    return tex_;
  }
  tex_ = nullptr;
  generation_ = gen;
  if (target_) {
    tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (tex_ && sendCopy) {
      SDL_UpdateTexture(tex_, nullptr, copy_.data(), width_ * 4);
    } else if (tex_) {
      // The contents of a new target are undefined, so it is cleared to transparent before use,
      // and the caller's target is put back.
      SDL_Texture* prev = SDL_GetRenderTarget(r);
      SDL_SetRenderTarget(r, tex_);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      SDL_SetRenderTarget(r, prev);
    }
  } else if (pixels_) {
    tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (tex_) SDL_UpdateTexture(tex_, nullptr, pixels_->pixels, pixels_->pitch);
  }
  if (!tex_) {
    logError("texture: cannot create a %dx%d texture (%s)", width_, height_, SDL_GetError());
    return nullptr;
  }
  // Filter when enlarging on a GPU; the software renderer samples its
  // triangles nearest, so its rectangles do the same.
  SDL_RendererInfo info;
  bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetTextureScaleMode(tex_, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return tex_;
}

RenderTarget* RenderTarget::create(int w, int h) {
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
    logError("render target: bad size %dx%d", w, h);
    return nullptr;
  }
  auto* rt = new RenderTarget();
  rt->w_ = w;
  rt->h_ = h;
  auto* t = new Texture();
  t->width_ = w;
  t->height_ = h;
  t->target_ = true;
  rt->texture_ = t;
  t->release();  // the target holds the only reference
  rt->autorelease();  // its SDL texture is made when first drawn into or shown
  return rt;
}

}  // namespace eng

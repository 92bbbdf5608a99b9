// A window without a GPU: SDL's software renderer draws each triangle
// through its own blitters, many times slower than the engine's span
// blitter, which only draws into a surface it can reach. Such a window gets
// the off-screen frame of the headless host, shown once a frame by one
// streaming texture.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RendererImpl.h"

namespace eng {

bool Renderer::Impl::drawWindowInSoftware() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  SDL_DisplayMode desk;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desk) == 0) w = std::max(w, desk.w), h = std::max(h, desk.h);
  w = std::max(w, 1), h = std::max(h, 1);
  present = sdl;
  ownsPresent = ownsRenderer;
  sdl = nullptr;
  ownsRenderer = true;
  surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
  if (sdl) presentTex = SDL_CreateTexture(present, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!presentTex) {
    logError("renderer: cannot make the window's %dx%d software frame (%s)", w, h, SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(presentTex, SDL_BLENDMODE_NONE);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
  ensureFrame();
  return true;
}

void Renderer::Impl::presentSoftware() {
  SDL_RenderFlush(sdl);
  const SDL_Rect r{0, 0, frameW, frameH};
  SDL_UpdateTexture(presentTex, &r, surface->pixels, surface->pitch);
  SDL_SetRenderTarget(present, nullptr);
  SDL_RenderSetViewport(present, nullptr);
  SDL_RenderSetClipRect(present, nullptr);
  // Over the whole window: stretched only when the window outgrew the surface.
  SDL_RenderCopy(present, presentTex, &r, nullptr);
  SDL_RenderPresent(present);
}

}  // namespace eng

/*
 * Saves the pixels that readPixels returns as a PNG, logging and returning false when there are
 * none or the write fails.
 */
#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

bool Renderer::saveScreenshot(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> px = readPixels(&w, &h);
  if (px.empty()) {
    logError("screenshot: no frame to save to %s", path.c_str());
    return false;
  }
  // The surface borrows px's memory, so px must outlive it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) logError("screenshot: cannot write %s (%s)", path.c_str(), SDL_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace eng

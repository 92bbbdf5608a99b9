/*
 * Holds the one View, which opens the window or the off-screen target and keeps the director
 * informed of the frame size. setHeadless and setFrameSize belong before create, which reads both;
 * setDesignResolutionSize reaches the renderer only once that is ready.
 */
#include "engine/platform/View.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/director/Director.h"

namespace eng {

View& View::instance() {
  static View v;
  return v;
}

void View::setFrameSize(Size s) {
  frameSize_ = s;
  Director::instance().setFrameSize(s);
}

bool View::create(const std::string& title) {
  title_ = title;
  // A further call only stores the title; the window or target is kept.
  if (created_) return true;
  Renderer& r = Renderer::instance();
  if (headless_) {
    if (!r.initOffscreen(int(frameSize_.width), int(frameSize_.height))) {
      logError("off-screen renderer could not be created");
      return false;
    }
  } else {
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(frameSize_.width),
                               int(frameSize_.height), SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      logError("window could not be opened: %s", SDL_GetError());
      return false;
    }
    if (!r.initWindow(window_)) {
      logError("renderer for the window could not be created: %s", SDL_GetError());
      // Undone so that a failed create leaves no window behind and can be tried again.
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return false;
    }
    int w, h;
    // The window may have opened at another size than requested, so the actual one is taken over.
    SDL_GetWindowSize(window_, &w, &h);
    frameSize_ = Size(float(w), float(h));
  }
  Director::instance().setFrameSize(frameSize_);
  created_ = true;
  return true;
}

void View::destroy() {
  // The renderer goes first because it draws into the window.
  Renderer::instance().shutdown();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  created_ = false;
}

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
  Director::instance().setDesignResolution(Size(w, h), policy);
  if (Renderer::instance().isReady()) Renderer::instance().setDesignResolution(Size(w, h), policy);
}

}  // namespace eng

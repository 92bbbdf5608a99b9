#pragma once
// The game's view of the screen: the window on the desktop, a fixed frame
// size headless. Start-up creates it, reads the frame size and fits the
// design resolution with one of the two policies.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

struct SDL_Window;

namespace eng {

class View {
 public:
  static View& instance();

  void setHeadless(bool h) { headless_ = h; }
  bool isHeadless() const { return headless_; }

  bool exists() const { return created_; }
  // Desktop: opens the window (and its renderer); headless: an off-screen
  // target of the frame size. Returns false when no window can be opened.
  bool create(const std::string& title);
  void destroy();
  const std::string& title() const { return title_; }

  Size getFrameSize() const { return frameSize_; }
  // Before create(): the window's (or the off-screen target's) pixel size.
  void setFrameSize(Size s);

  // Fits the design resolution onto the frame (director and renderer).
  void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);

  SDL_Window* window() const { return window_; }

 private:
  bool headless_ = true;
  bool created_ = false;
  std::string title_;
  Size frameSize_{1280, 720};
  SDL_Window* window_ = nullptr;
};

}  // namespace eng

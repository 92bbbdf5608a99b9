#pragma once
// The renderer: textured triangles in design coordinates, queued during a
// frame's visit and drawn sorted by global z (stable, so scene order holds
// within one global z). Built on SDL_Renderer (SDL_RenderGeometry); the same
// code draws into a window or, headless, into an off-screen target.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

enum class BlendFactor { ZERO, ONE, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, DST_ALPHA, ONE_MINUS_DST_ALPHA, SRC_COLOR, ONE_MINUS_SRC_COLOR, DST_COLOR, ONE_MINUS_DST_COLOR };

struct BlendFunc {
  BlendFactor src = BlendFactor::ONE;
  BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
  bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  static const BlendFunc ALPHA_PREMULTIPLIED;      // {ONE, ONE_MINUS_SRC_ALPHA}
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}
  static const BlendFunc ADDITIVE;                 // {SRC_ALPHA, ONE}
  static const BlendFunc DISABLE;                  // {ONE, ZERO}
};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{BlendFactor::SRC_ALPHA, BlendFactor::ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};

// One vertex: position in design units (or target units inside a render
// texture), colour with alpha, texture coordinates in [0, 1].
struct Vertex {
  float x, y;
  Color4B color;
  float u, v;
};

// How the design resolution is fitted to the window.
enum class ResolutionPolicy { EXACT_FIT, SHOW_ALL };

// A GPU texture (or a headless pixel buffer). Sizes in pixels.
class Texture : public Ref {
 public:
  ~Texture() override;
  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Texture* sdlTexture() const { return tex_; }
  // Pixels are stored with premultiplied alpha (like the art pipeline's PNGs
  // after loading), so the default blend is {ONE, ONE_MINUS_SRC_ALPHA}.
  bool premultiplied() const { return premultiplied_; }

 private:
  friend class Renderer;
  friend class TextureCache;
  Texture() = default;
  SDL_Texture* tex_ = nullptr;
  int width_ = 0, height_ = 0;
  bool premultiplied_ = true;
};

// An off-screen target that nodes can be drawn into (render textures).
class RenderTarget : public Ref {
 public:
  static RenderTarget* create(int w, int h);
  Texture* texture() const { return texture_.get(); }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  friend class Renderer;
  RenderTarget() = default;
  RefPtr<Texture> texture_;
  int w_ = 0, h_ = 0;
};

class Renderer {
 public:
  static Renderer& instance();

  // Window host: draw into the window's renderer.
  bool initWindow(SDL_Window* window);
  // Headless host: draw into an off-screen target of the given pixel size.
  bool initOffscreen(int width, int height);
  bool isReady() const;
  void shutdown();

  // Design size and the policy that maps it onto the output size.
  void setDesignResolution(Size design, ResolutionPolicy policy);
  Size designSize() const;
  ResolutionPolicy policy() const;
  Size outputSize() const;  // pixels
  // Window pixel (top-left origin) -> design point (bottom-left origin), honouring the policy.
  Vec2 windowToDesign(Vec2 pixel) const;

  // Frame: clear, queue, flush, present.
  void beginFrame(Color4B clear = {0, 0, 0, 255});
  void submit(float globalZ, Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
              BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED);
  void endFrame();  // flushes the queue to the output and presents (window) or keeps it (headless)

  // Render textures: draw what is queued between begin and end into a target.
  // Target space is the target's own pixels, origin bottom-left; `virtualSize`
  // maps that many design units onto the target (the "virtual viewport").
  void beginTarget(RenderTarget* t, Color4B clear, Size virtualSize);
  void endTarget();

  // The last finished frame as a PNG (both hosts).
  bool saveScreenshot(const std::string& path);
  // RGBA8 pixels of the last finished frame, top row first (tests).
  std::vector<uint8_t> readPixels(int* w, int* h);

  // A texture with the given RGBA8 pixels (straight alpha), top row first.
  Texture* createTexture(int w, int h, const uint8_t* rgba);

  SDL_Renderer* sdl() const;

  struct Impl;

 private:
  Renderer();
  ~Renderer();
  std::unique_ptr<Impl> impl_;
};

// Images by path (PNG through SDL2_image), cached. Missing images give a
// small magenta placeholder and one log line.
class TextureCache {
 public:
  static TextureCache& instance();
  Texture* get(const std::string& path);
  void clear();

 private:
  std::vector<std::pair<std::string, RefPtr<Texture>>> cache_;
};

}  // namespace eng

#pragma once
// The renderer: textured triangles in design coordinates, queued during a
// frame's visit and drawn sorted by global z (stable, so scene order holds
// within one global z). Built on SDL_Renderer (SDL_RenderGeometry); the same
// code draws into a window or, headless, into an off-screen target.
// docs/rendering.md describes the path, the blend mapping and the policies.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

namespace detail {
struct TextureAccess;  // the renderer's software path (engine/render/DirectDraw.h)
}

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

// How the vertex colours of a submit are meant.
//  STRAIGHT: (r, g, b) is the colour, a its coverage (sprites, layers, text).
//  PREMULTIPLIED: (r, g, b) is what the pixel adds and a what it covers; r, g, b
//  may exceed a, which with {ONE, ONE_MINUS_SRC_ALPHA} gives a glow (draw
//  nodes, streaks with that blend).
enum class VertexColors { STRAIGHT, PREMULTIPLIED };

// Where a submit's corners land. WHOLE rounds each corner to the nearest
// pixel of the destination: quads that share an edge in design units then
// share it in pixels too, at any scale, so a grid of tiles shows no gap (or
// doubled column) between neighbours. A moving quad then moves in whole
// pixels; meant for static grids such as tile layers.
enum class PixelSnap { NONE, WHOLE };

// How the design resolution is fitted to the window.
enum class ResolutionPolicy { EXACT_FIT, SHOW_ALL };

// An image on the renderer. Sizes in pixels. Image and text textures keep a
// CPU copy of their pixels, so they exist before a renderer does and survive
// a renderer restart; the SDL texture is made on first use.
//
// The game's blend pairs treat textures as premultiplied (the default is
// {ONE, ONE_MINUS_SRC_ALPHA}); they are stored with straight alpha for SDL
// and the renderer maps the pairs accordingly.
class Texture : public Ref {
 public:
  ~Texture() override;
  // Takes ownership of the surface (any format; converted to ARGB8888). Never null.
  static Texture* createFromSurface(SDL_Surface* surface);
  int width() const { return width_; }
  int height() const { return height_; }
  Size size() const { return Size(float(width_), float(height_)); }
  // The SDL texture on the running renderer; null when none runs.
  SDL_Texture* sdlTexture() const;
  bool premultiplied() const { return premultiplied_; }
  // Render-target textures hold the picture bottom row first, as the game's
  // art expects: a sprite of one shows it upright when flipped vertically.
  bool isRenderTarget() const { return target_; }

 private:
  friend class Renderer;
  friend class RenderTarget;
  friend struct detail::TextureAccess;
  Texture() = default;
  SDL_Surface* pixels_ = nullptr;  // ARGB8888, straight alpha (not for targets)
  // Targets: counts changes of the picture; the software path keeps a CPU
  // copy of it, read back when the count or the renderer has changed.
  uint32_t version_ = 1;
  mutable std::vector<uint32_t> copy_;
  mutable uint32_t copyVersion_ = 0, copyGeneration_ = 0;
  // Targets filled on the CPU: the copy holds the picture and the SDL
  // texture (made if need be) gets it when SDL next asks for it.
  mutable bool sdlBehind_ = false;
  mutable std::vector<int32_t> opaqueRuns_;  // of the CPU pixels (images: made on first use)
  // A faded copy of the CPU pixels, for a large picture drawn at one opacity
  // frame after frame (made once the same opacity comes twice in a row).
  mutable std::vector<uint32_t> faded_;
  mutable uint8_t fadedBy_ = 0, lastFade_ = 0;
  mutable uint32_t fadedVersion_ = 0, fadedGeneration_ = 0;
  mutable SDL_Texture* tex_ = nullptr;
  mutable uint32_t generation_ = 0;  // renderer generation tex_ belongs to
  int width_ = 0, height_ = 0;
  bool premultiplied_ = true;
  bool target_ = false;
};

// An off-screen target that nodes can be drawn into (render textures). It
// starts transparent. Without a running renderer it keeps its size and draws nothing.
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

// A picture of solid-colour triangles rasterised once at the pixel size of
// the frame and drawn from then on as a textured rectangle (drawable nodes
// keep one per large static shape; Renderer::submitBaked fills it). It is
// made again when the shape's outline in pixels or its colours change, or the
// renderer restarts; moving the shape only moves the picture (to the nearest
// pixel).
struct BakedPicture {
  RefPtr<RenderTarget> target;
  std::vector<Vec2> shape;  // pixel positions relative to the first vertex
  std::vector<Color4B> colors;
  std::vector<int> idx;
  Vec2 origin;                     // the first vertex in the picture's pixels
  int opaqueFrom = 0, opaqueTo = 0;  // rows that are opaque all across
  int innerFrom = 0, innerTo = 0;    // rows opaque but for their first and last pixel
  uint32_t generation = 0;           // renderer generation of the picture
  void clear() { *this = BakedPicture(); }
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
  // Points in the letter-box bars map outside the design rectangle.
  Vec2 windowToDesign(Vec2 pixel) const;
  // Design point -> output pixel (top-left origin).
  Vec2 designToOutput(Vec2 design) const;

  // Frame: clear, queue, flush, present.
  void beginFrame(Color4B clear = {0, 0, 0, 255});
  void submit(float globalZ, Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
              BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED,
              VertexColors colors = VertexColors::STRAIGHT, PixelSnap snap = PixelSnap::NONE);
  // Straight-coloured triangles drawn "over" (as {ONE, ONE_MINUS_SRC_ALPHA}
  // would draw them), from a picture baked the first time and whenever they
  // change shape or colour; `modulate` tints and fades the picture as
  // vertex colours would. Opaque rows of the picture are copied without
  // blending when `modulate` is opaque. Returns false, drawing nothing, when
  // the shape is too small to be worth a picture or the destination is a
  // render target (the caller submits the triangles instead).
  bool submitBaked(float globalZ, BakedPicture& pic, const Vertex* v, int nv, const int* idx, int ni,
                   Color4B modulate);
  void endFrame();  // flushes the queue to the output and presents (window) or keeps it (headless)

  // Render textures: draw what is queued between begin and end into a target.
  // Target space is the target's own pixels, origin bottom-left; `virtualSize`
  // maps that many design units onto the target (the "virtual viewport");
  // a zero size means one unit per pixel. Targets nest; each end flushes its
  // target at once, so begin/end also work outside a frame.
  void beginTarget(RenderTarget* t, Color4B clear, Size virtualSize);
  // General form: `virtualRect` is the design rectangle that fills the target
  // (zero size: the target's size at that origin); no clear keeps the contents.
  void beginTarget(RenderTarget* t, std::optional<Color4B> clear, Rect virtualRect);
  void endTarget();
  int targetDepth() const;

  // The last finished frame as a PNG (both hosts).
  bool saveScreenshot(const std::string& path);
  // RGBA8 pixels of the last finished frame, top row first (tests).
  std::vector<uint8_t> readPixels(int* w, int* h);
  // RGBA8 pixels of a texture as stored (targets: bottom row of the picture first).
  std::vector<uint8_t> readTexturePixels(Texture* t, int* w, int* h);

  // A texture with the given RGBA8 pixels (straight alpha), top row first.
  // Works without a running renderer.
  Texture* createTexture(int w, int h, const uint8_t* rgba);

  // The off-screen frame draws its upright textured rectangles (sprites,
  // tiles, particles, pictures; scaled, tinted, blended, added, multiplied)
  // with the engine's own span blitter (SpanBlit.h) instead of SDL's software
  // renderer, to within a level or two of 255 per channel. On by default;
  // off sends every draw to SDL (tests compare the two).
  void setSpanBlitter(bool on);
  bool spanBlitter() const;

  SDL_Renderer* sdl() const;
  // Counts draw calls (SDL_RenderGeometry calls and span-blitted commands)
  // of the last flushes (benchmarks, tests).
  int drawCallsLastFrame() const;

  struct Impl;

 private:
  Renderer();
  ~Renderer();
  std::unique_ptr<Impl> impl_;
};

// Images by path (PNG through SDL2_image), cached. Missing or broken images,
// and images beyond the size limits of ImageLimits.h (checked before the
// pixels are decoded), give a small magenta placeholder and one log line
// naming the file.
class TextureCache {
 public:
  static TextureCache& instance();
  Texture* get(const std::string& path);
  // The image with every pixel of colour `transparent` made fully transparent
  // (tile sets' "trans" colour); cached apart from the plain image.
  Texture* get(const std::string& path, std::optional<Color3B> transparent);
  // The same image turned on its side (pixel (x, y) moved to (y, x)), so that
  // a diagonally flipped tile is drawn as a plain, exact rectangle.
  Texture* getTransposed(const std::string& path, std::optional<Color3B> transparent);
  bool isPlaceholder(const Texture* t) const { return t && t == placeholder_.get(); }
  void clear();

 private:
  Texture* placeholder();
  // Null when logged. `transparent`: see get.
  Texture* decode(const std::string& path, const std::vector<uint8_t>& bytes, std::optional<Color3B> transparent,
                  bool transposed);
  Texture* load(const std::string& path, std::optional<Color3B> transparent, bool transposed);
  std::unordered_map<std::string, RefPtr<Texture>> cache_;
  RefPtr<Texture> placeholder_;
};

}  // namespace eng

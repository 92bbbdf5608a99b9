/*
 * Queues triangles in a stack of passes and hands them to SDL when a pass closes. The bottom pass
 * is normally the screen, and each render target opened on top of it receives the submits until it
 * ends. A submit is converted to destination pixels and blend steps at once, so later mapping
 * changes do not affect what is queued. Both init functions begin with a shutdown and finish with
 * an open frame, and all state lives in one Impl shared by the methods.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/TriangleDiagonals.h"

namespace eng {

Renderer& Renderer::instance() {
  static Renderer r;
  return r;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, because the header only declares it and unique_ptr
// needs the full type to delete it.
Renderer::~Renderer() { shutdown(); }

bool Renderer::initWindow(SDL_Window* window) {
  // Runs before the null check, so a failed call also leaves the previous renderer closed.
  shutdown();
  Impl& m = *impl_;
  if (!window) return false;
  // A software renderer's window shows its picture itself (X11's shared
  // memory, say) rather than through a second, GL renderer that would itself
  // run in software where there is no GPU. A GPU renderer never uses it; the
  // environment's SDL_FRAMEBUFFER_ACCELERATION still decides when set.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A renderer the window already has is borrowed: ownsRenderer stays false and shutdown leaves it
  // alive. Otherwise an accelerated one is tried first, then a software one.
  m.sdl = SDL_GetRenderer(window);
  m.ownsRenderer = m.sdl == nullptr;
  if (!m.sdl) m.sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!m.sdl) m.sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!m.sdl) {
    logError("renderer: cannot create a renderer for the window (%s)", SDL_GetError());
    return false;
  }
  m.window = window;
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(m.sdl, &info) == 0;
  if (known) logInfo("renderer: %s", info.name);
  // Without a GPU the frame is drawn as the headless host draws it.
  if (known && (info.flags & SDL_RENDERER_SOFTWARE)) {
    if (!m.drawWindowInSoftware()) {
      shutdown();
      return false;
    }
    logInfo("renderer: the window's frame is drawn off screen and shown by the software renderer");
  } else {
    m.ensureFrame();
    if (!m.frame) {
      shutdown();
      return false;
    }
  }
  detail::setActiveRenderer(m.sdl);
  // Opens the bottom pass, since submit drops everything while the depth is 0.
  beginFrame();
  return true;
}

bool Renderer::initOffscreen(int width, int height) {
  shutdown();
  Impl& m = *impl_;
  if (width <= 0 || height <= 0) {
    logError("renderer: bad off-screen size %dx%d", width, height);
    return false;
  }
  m.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  // shutdown left m.sdl null, so the one test below catches a failed surface as well as a failed
  // renderer.
  if (m.surface) m.sdl = SDL_CreateSoftwareRenderer(m.surface);
  if (!m.sdl) {
    logError("renderer: cannot create the off-screen renderer (%s)", SDL_GetError());
    shutdown();
    return false;
  }
  m.ownsRenderer = true;
  detail::setActiveRenderer(m.sdl);
  SDL_FillRect(m.surface, nullptr, SDL_MapRGBA(m.surface->format, 0, 0, 0, 255));
  beginFrame();
  return true;
}

bool Renderer::isReady() const { return impl_->sdl != nullptr; }

void Renderer::shutdown() {
  Impl& m = *impl_;
  m.passes.clear();  // releases queued textures while their renderer still exists
  m.depth = 0;
  // Textures go before the renderer because SDL_DestroyRenderer frees its own textures and would
  // leave these pointers dangling. The surface goes after the software renderer that draws into
  // it. Nulling the pointers below lets shutdown run repeatedly, as each init and the destructor
  // do.
  if (m.frame) SDL_DestroyTexture(m.frame);
  if (m.presentTex) SDL_DestroyTexture(m.presentTex);
  if (m.sdl && m.ownsRenderer) SDL_DestroyRenderer(m.sdl);
  if (m.present && m.ownsPresent) SDL_DestroyRenderer(m.present);
  if (m.surface) SDL_FreeSurface(m.surface);
  if (m.sdl) detail::setActiveRenderer(nullptr);
  m.frame = nullptr;
  m.presentTex = nullptr;
  m.present = nullptr;
  m.ownsPresent = false;
  m.sdl = nullptr;
  m.surface = nullptr;
  m.window = nullptr;
  m.frameW = m.frameH = 0;
}

void Renderer::setDesignResolution(Size design, ResolutionPolicy policy) {
  if (design.width <= 0 || design.height <= 0) {
    logError("renderer: bad design resolution %gx%g", design.width, design.height);
    return;
  }
  impl_->design = design;
  impl_->policy = policy;
  // The bottom pass can itself be a target, when beginTarget was called outside a frame; its
  // mapping then depends on the target and is left alone. Vertices already queued keep their old
  // pixel positions.
  if (impl_->depth > 0 && !impl_->passes[0].target) impl_->passes[0].map = impl_->screenMapping();
}

Size Renderer::designSize() const { return impl_->design; }
ResolutionPolicy Renderer::policy() const { return impl_->policy; }
Size Renderer::outputSize() const { return impl_->output(); }

Vec2 Renderer::windowToDesign(Vec2 pixel) const {
  const Impl& m = *impl_;
  if (m.window) {  // window points -> output pixels (high-density displays differ)
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m.window, &ww, &wh);
    Size o = m.output();
    // With a window 800 points wide and an output of 1600 pixels, x = 100 becomes 100 * 1600 / 800
    // = 200. A zero window size skips the scaling and avoids dividing by zero.
    if (ww > 0 && wh > 0) pixel = Vec2(pixel.x * o.width / float(ww), pixel.y * o.height / float(wh));
  }
  return m.screenMapping().toDesign(pixel);
}

Vec2 Renderer::designToOutput(Vec2 design) const { return impl_->screenMapping().toPixel(design); }

void Renderer::beginFrame(Color4B clear) {
  Impl& m = *impl_;
  if (!m.sdl) return;
  if (m.depth > 1) logWarn("renderer: %d render target(s) left open at the start of a frame", m.depth - 1);
  m.ensureFrame();
  // Targets still open are abandoned without a flush here, whereas endFrame closes them through
  // endTarget.
  m.depth = 0;
  Pass& p = m.push();
  p.clear = clear;
  p.map = m.screenMapping();
}

namespace {
// Blending or adding with nothing but zero alpha leaves every pixel as it was.
bool invisible(const BlendStep& step, const Vertex* v, int nv) {
  // Other modes must still draw: with SDL_BLENDMODE_NONE, for example, a zero-alpha source
  // overwrites the destination. Alpha is tested after the step's colour operation, as that is the
  // colour queued.
  if (step.path != BlendPath::SDL || (step.mode != SDL_BLENDMODE_BLEND && step.mode != SDL_BLENDMODE_ADD)) return false;
  for (int k = 0; k < nv; ++k)
    if (applyColorOp(step.op, v[k].color).a != 0) return false;
  return true;
}

// Solid colour that covers everything it touches: blending it changes
// nothing, and SDL's software fill blends each triangle through a scratch
// surface of its whole bounding box, many times the cost of filling it.
bool opaqueFill(const Texture* tex, const BlendStep& step, const Vertex* v, int nv) {
  // Textured draws are refused because their texels may be translucent even where the vertex
  // colours are opaque.
  if (tex || step.path != BlendPath::SDL || step.mode != SDL_BLENDMODE_BLEND) return false;
  for (int k = 0; k < nv; ++k)
    if (applyColorOp(step.op, v[k].color).a != 255) return false;
  return true;
}
}  // namespace

void Renderer::submit(float globalZ, Texture* tex, const Vertex* v, int nv, const int* idx, int ni,
                      BlendFunc blend, VertexColors colors, PixelSnap snap) {
  Impl& m = *impl_;
  if (!m.sdl || m.depth == 0 || !v || !idx || nv <= 0) return;
  // Drops an incomplete last triangle: 8 indices become 6, and 2 become 0, which queues nothing.
  ni -= ni % 3;
  if (ni <= 0) return;
  // All indices are checked before anything is queued, so one bad index drops the whole draw. The
  // flag keeps a repeated mistake from logging every time.
  for (int k = 0; k < ni; ++k) {
    if (idx[k] < 0 || idx[k] >= nv) {
      if (!m.warnedIndex) logError("renderer: index %d out of range (%d vertices); draw dropped", idx[k], nv);
      m.warnedIndex = true;
      return;
    }
  }
  if (tex && !detail::TextureAccess::ready(*tex)) return;
  Pass& p = m.passes[m.depth - 1];
  if (tex && p.target && tex == p.target->texture()) return;  // a target cannot draw itself

  // One vertex with a channel above its alpha is enough: (200, 100, 50) with alpha 120 counts,
  // since 200 > 120.
  bool overbright = false;
  if (colors == VertexColors::PREMULTIPLIED)
    for (int k = 0; k < nv && !overbright; ++k)
      overbright = v[k].color.r > v[k].color.a || v[k].color.g > v[k].color.a || v[k].color.b > v[k].color.a;
  BlendPlan plan = planBlend(blend, colors, overbright);

  for (int s = 0; s < plan.count; ++s) {
    const BlendStep& step = plan.steps[s];
    if (step.path == BlendPath::SKIP || invisible(step, v, nv)) continue;
    // The command records offsets, not pointers, because the pass's arrays may move as they grow.
    // Each blend step gets its own copy of the vertices, as its colour operation may differ.
    Command c{globalZ, tex, step, blend, int(p.verts.size()), nv, int(p.idx.size()), ni};
    if (opaqueFill(tex, step, v, nv)) c.step.mode = SDL_BLENDMODE_NONE;
    for (int k = 0; k < nv; ++k) {
      Vec2 q = p.map.toPixel(Vec2(v[k].x, v[k].y));
      // Rounding follows the mapping, so it acts on destination pixels: corners that both map to
      // 10.6 both land on 11.
      if (snap == PixelSnap::WHOLE) q = Vec2(std::round(q.x), std::round(q.y));
      Color4B col = applyColorOp(step.op, v[k].color);
      p.verts.push_back({{q.x, q.y}, {col.r, col.g, col.b, col.a}, {v[k].u, v[k].v}});
    }
    // Indices stay relative to this command's first vertex, c.v0. The diagonals are then chosen on
    // the queued copy, leaving the caller's array untouched.
    p.idx.insert(p.idx.end(), idx, idx + ni);
    chooseDiagonals(p.verts.data() + c.v0, p.idx.data() + c.i0, ni, tex != nullptr);
    p.cmds.push_back(std::move(c));
  }
}

void Renderer::endFrame() {
  Impl& m = *impl_;
  if (!m.sdl) return;
  if (m.depth > 1) {
    logWarn("renderer: %d render target(s) left open at the end of a frame", m.depth - 1);
    while (m.depth > 1) endTarget();
  }
  // Without an open pass there would be no passes[0] to flush; this opens one with the default
  // opaque black clear.
  if (m.depth == 0) beginFrame();
  Pass& p = m.passes[0];
  m.flush(p);
  p.reset();
  // The depth is unchanged, so the bottom pass stays open and takes submits made before the next
  // beginFrame.
  p.map = m.screenMapping();
  if (m.window && m.frame) {
    SDL_SetRenderTarget(m.sdl, nullptr);
    SDL_RenderSetClipRect(m.sdl, nullptr);
    SDL_SetRenderDrawColor(m.sdl, 0, 0, 0, 255);
    SDL_RenderClear(m.sdl);
    // The finished frame replaces the back buffer as it is; blending would mix its alpha with the
    // black clear.
    SDL_SetTextureBlendMode(m.frame, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(m.sdl, m.frame, nullptr, nullptr);
    SDL_RenderPresent(m.sdl);
  } else if (m.present) {
    m.presentSoftware();
  } else {
    SDL_RenderFlush(m.sdl);
  }
  // Kept apart from the running count, so drawCallsLastFrame reports a finished total while the
  // next one builds up.
  m.drawCallsShown = m.drawCalls;
  m.drawCalls = 0;
}

void Renderer::beginTarget(RenderTarget* t, Color4B clear, Size virtualSize) {
  beginTarget(t, std::optional<Color4B>(clear), Rect(0, 0, virtualSize.width, virtualSize.height));
}

void Renderer::beginTarget(RenderTarget* t, std::optional<Color4B> clear, Rect virtualRect) {
  Impl& m = *impl_;
  if (!t) {
    logError("renderer: beginTarget without a target");
    return;
  }
  Pass& p = m.push();
  p.target = t;
  p.clear = clear;
  p.map = ViewMapping::forTarget(virtualRect, t->width(), t->height());
}

void Renderer::endTarget() {
  Impl& m = *impl_;
  if (m.depth == 0 || !m.passes[m.depth - 1].target) {
    logWarn("renderer: endTarget without beginTarget");
    return;
  }
  Pass& p = m.passes[m.depth - 1];
  // Flushed now, while the enclosing pass is still queued, so the target's picture is complete
  // before an outer draw that uses its texture runs.
  m.flush(p);
  p.reset();
  --m.depth;
  if (m.sdl) {
    SDL_RenderFlush(m.sdl);
    // A null frame selects SDL's default target, which for the off-screen host is its surface.
    SDL_SetRenderTarget(m.sdl, m.frame);
  }
}

int Renderer::targetDepth() const {
  const Impl& m = *impl_;
  int d = m.depth;
  // The screen pass is not counted: two targets nested in a frame give depth 3 and return 2, while
  // one target opened outside a frame gives 1 and returns 1.
  if (d > 0 && !m.passes[0].target) --d;
  return d;
}

std::vector<uint8_t> Renderer::readPixels(int* w, int* h) {
  Impl& m = *impl_;
  *w = *h = 0;
  if (!m.sdl) return {};
  int pw = int(m.output().width), ph = int(m.output().height);
  // A window's pixels are read at the size of its frame. Both out pointers must be non-null, and
  // they stay 0 when nothing could be read.
  if (m.window) pw = m.frameW, ph = m.frameH;
  std::vector<uint8_t> px = m.read(m.frame, pw, ph);
  if (px.empty()) return px;
  for (size_t k = 3; k < px.size(); k += 4) px[k] = 255;  // the screen has no alpha
  *w = pw;
  *h = ph;
  return px;
}

std::vector<uint8_t> Renderer::readTexturePixels(Texture* t, int* w, int* h) {
  Impl& m = *impl_;
  *w = *h = 0;
  if (!t) return {};
  std::vector<uint8_t> px;
  // A target's picture is read back through SDL and needs a running renderer; an image is
  // converted from its CPU copy and does not.
  if (t->target_) {
    SDL_Texture* st = t->sdlTexture();
    if (!m.sdl || !st) return {};
    px = m.read(st, t->width(), t->height());
  } else if (t->pixels_) {
    px.resize(size_t(t->width()) * size_t(t->height()) * 4);
    SDL_ConvertPixels(t->width(), t->height(), SDL_PIXELFORMAT_ARGB8888, t->pixels_->pixels, t->pixels_->pitch,
                      SDL_PIXELFORMAT_RGBA32, px.data(), t->width() * 4);
  }
  if (!px.empty()) {
    *w = t->width();
    *h = t->height();
  }
  return px;
}

Texture* Renderer::createTexture(int w, int h, const uint8_t* rgba) {
  if (w <= 0 || h <= 0 || !rgba) {
    logError("renderer: createTexture with bad size %dx%d", w, h);
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    logError("renderer: cannot allocate a %dx%d texture (%s)", w, h, SDL_GetError());
    return nullptr;
  }
  // The input rows must be tightly packed, w * 4 bytes each. The new surface is not freed here
  // because createFromSurface takes ownership of it.
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  return Texture::createFromSurface(s);
}

void Renderer::setSpanBlitter(bool on) { impl_->spanBlitter = on; }
bool Renderer::spanBlitter() const { return impl_->spanBlitter; }
SDL_Renderer* Renderer::sdl() const { return impl_->sdl; }
int Renderer::drawCallsLastFrame() const { return impl_->drawCallsShown; }

}  // namespace eng

#pragma once
// The renderer's inside, shared by Renderer.cpp (the public calls) and
// RenderFlush.cpp (drawing a queue). Not for use outside engine/render.
#include <SDL.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/BlendPlan.h"
#include "engine/render/CoveredRows.h"
#include "engine/render/DirectDraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/ViewMapping.h"

namespace eng {

// One submit (or one step of it): a range of its pass's vertices and indices.
struct Command {
  float z;
  RefPtr<Texture> tex;  // null: solid colour
  BlendStep step;
  BlendFunc blend;  // what the CPU path composites with
  int v0, nv, i0, ni;
};

// One drawing destination with its queue: the frame, or a render target.
// Vertices are already in the destination's pixels.
struct Pass {
  RefPtr<RenderTarget> target;  // null: the frame
  std::optional<Color4B> clear;
  ViewMapping map;
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  std::vector<Command> cmds;
  void reset() {
    target.reset();
    clear.reset();
    verts.clear();
    idx.clear();
    cmds.clear();
  }
};

inline SDL_Rect roundRect(const Rect& r) {
  int x0 = int(std::lround(r.getMinX())), y0 = int(std::lround(r.getMinY()));
  int x1 = int(std::lround(r.getMaxX())), y1 = int(std::lround(r.getMaxY()));
  return {x0, y0, x1 - x0, y1 - y0};
}

struct Renderer::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdl = nullptr;
  bool ownsRenderer = false;
  SDL_Surface* surface = nullptr;  // off-screen output (and the software window's frame)
  SDL_Texture* frame = nullptr;    // window output: drawn here, then presented
  int frameW = 0, frameH = 0;
  // A window whose renderer is SDL's software one draws its frame into
  // `surface` as the headless host does (with `sdl` a software renderer on
  // it, so the span blitter serves it) and shows it through `present`, the
  // window's own renderer, by one streaming texture. The surface is as large
  // as the desktop, so that the window can grow without a new renderer (which
  // would lose the render targets' pictures); the frame is its top-left
  // frameW x frameH.
  SDL_Renderer* present = nullptr;
  SDL_Texture* presentTex = nullptr;
  bool ownsPresent = false;
  Size design{1280, 720};
  ResolutionPolicy policy = ResolutionPolicy::SHOW_ALL;
  std::vector<Pass> passes;
  int depth = 0;  // passes in use; passes[0] is the frame once a renderer runs
  int drawCalls = 0, drawCallsShown = 0;
  std::vector<SDL_Vertex> batchV;
  std::vector<int> batchI;
  std::vector<int> order;              // a flush's draw order (kept to reuse its memory)
  std::vector<SDL_FPoint> bakeQ;       // submitBaked's pixel positions
  std::vector<uint8_t> bakePixels;     // a new picture read back for its opaque rows
  std::vector<SpanQuad> quads;         // a command's rectangles for the span blitter
  std::vector<detail::SolidPiece> pieces;  // a command's solid rectangles and triangles
  std::vector<const TriangleCorner*> fan;  // the triangles of `pieces` (drawSolid)
  std::vector<detail::TexturedPiece> texturedPieces;  // a command's rotated or skewed textured triangles
  detail::CoveredRows covered;         // a flush's rows hidden under later opaque pictures
  std::vector<std::pair<int, int>> visibleRows;  // per draw of `order`: the rows [first, second) it may touch
  int rowLo = 0, rowHi = 0;            // those of the draw under way (direct drawing)
  // Wide pictures: what later draws paint over of each of their rows
  // (`hiddenRuns` from hiddenAt[k], rows visibleRows[k]; -1: none kept).
  std::vector<int> hiddenAt;
  std::vector<HiddenRuns> hiddenRuns;
  int hiddenNow = -1;                  // hiddenAt of the draw under way
  bool spanBlitter = true;             // Renderer::setSpanBlitter
  bool sdlPending = false;             // SDL has draws queued that the frame's pixels lack yet
  bool warnedIndex = false;

  Size output() const;
  ViewMapping screenMapping() const { return ViewMapping::forScreen(design, output(), policy); }
  void ensureFrame();
  Pass& push();

  // Draws a pass's queue, sorted by global z, into its destination.
  void flush(Pass& p);
  std::vector<uint8_t> read(SDL_Texture* target, int w, int h);
  // The software window: takes over its renderer for presenting and draws
  // into a surface of its own instead. False (logged) when that cannot be made.
  bool drawWindowInSoftware();
  void presentSoftware();

 private:
  SDL_Texture* passTexture(const Pass& p) const { return p.target ? p.target->texture()->sdlTexture() : frame; }
  void bind(const Pass& p);
  void clearPass(const Pass& p);
  void geometry(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Vertex* v, int nv, const int* idx, int ni);
  void composite(Pass& p, const Command& c);
  // The off-screen frame's pixels, drawn into directly; false elsewhere.
  bool directTarget(const Pass& p, PixelView* out) const;
  // Fills `quads` and `src` when the command can be drawn by the span blitter.
  bool directQuads(const Pass& p, const Command& c, PixelView* src);
  void drawDirect(const Pass& p, const Command& c, const PixelView& src, const PixelView& dst);
  // Solid blended or added triangles, drawn by the span blitter's filler
  // (fills `pieces`, which drawSolid draws).
  bool solidDirect(const Pass& p, const Command& c);
  void drawSolid(const Pass& p, const Command& c, const PixelView& dst);
  // Textured triangles that are not upright rectangles, drawn by the
  // triangle filler (fills `texturedPieces` and `src`).
  bool texturedDirect(const Pass& p, const Command& c, PixelView* src);
  void drawTextured(const Pass& p, const Command& c, const PixelView& src, const PixelView& dst);
  // A render target's queue from `from` on when it is solid triangles only,
  // on the software renderer: filled by the triangle filler into the
  // target's CPU copy, which then becomes its picture (SDL's own fill walks
  // every pixel of each triangle's bounding box). False, drawing nothing,
  // when a command is of another kind; `covered`: the first one draws over
  // every pixel.
  bool solidTarget(Pass& p, size_t from, bool covered);
  // What direct drawing may touch of the frame; SDL's queued draws are finished first.
  IntRect directClip(const Pass& p, const PixelView& dst);
  // Fills `visibleRows` for the draws of `order` from `from` on: each draw's
  // rows less those at its ends that later opaque pictures paint over.
  void hideCovered(const Pass& p, size_t from, const SDL_Rect& bounds);
  // A picture copied (not blended) by the span blitter over every pixel of `bounds`.
  bool copiesOverAll(const Pass& p, const Command& c, const SDL_Rect& bounds);
};

}  // namespace eng

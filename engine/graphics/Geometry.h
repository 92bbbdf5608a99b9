#pragma once
// Triangle meshes for the drawable nodes, built in node space: convex and
// concave fills, strokes with mitred joins, circles, rounded rectangles,
// capsules, and linear gradients as vertex colours. No anti-aliasing: edges
// are exact and neighbouring triangles never overlap, so translucent shapes
// blend evenly.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

struct Mesh {
  std::vector<Vertex> v;
  std::vector<int> idx;
  void clear() {
    v.clear();
    idx.clear();
  }
  bool empty() const { return idx.empty(); }
};

// A colour over the plane: solid, or a linear gradient between two colours.
struct Paint {
  Color4B from, to;
  Vec2 dir{1, 0};
  float lo = 0, hi = 0;
  static Paint solid(Color4B c) { return {c, c}; }
  // `angleDegrees`: 0 runs left to right, 90 bottom to top. The gradient spans `pts` along that direction.
  static Paint linear(Color4B from, Color4B to, float angleDegrees, const std::vector<Vec2>& pts);
  Color4B at(Vec2 p) const;
};

namespace geom {

// Segments for a curve of this radius, so no chord strays more than a quarter unit.
int segmentsFor(float radius);
// Points of an ellipse, counter-clockwise from angle `start` (radians); `segments` 0 picks one.
std::vector<Vec2> ellipse(Vec2 centre, float rx, float ry, int segments = 0, float start = 0);
std::vector<Vec2> roundedRect(Rect r, float radius);
// Outline of a segment from a to b with round caps of radius r (a capsule).
std::vector<Vec2> capsule(Vec2 a, Vec2 b, float r);

// Fills a convex polygon (a fan).
void fillConvex(Mesh& m, const std::vector<Vec2>& pts, const Paint& paint);
// Fills any simple polygon (ear clipping; either winding).
void fillPolygon(Mesh& m, const std::vector<Vec2>& pts, const Paint& paint);
// A line of the given width along the points, centred on them; joins are mitred
// (mitres longer than three half-widths are cut short).
void stroke(Mesh& m, const std::vector<Vec2>& pts, bool closed, float width, const Paint& paint);
void quad(Mesh& m, Rect r, Color4B c);

}  // namespace geom

// Vertex colours taken as a GPU would take them with this pair: with a source
// factor of ONE they are premultiplied values, otherwise straight colours.
inline VertexColors literalColors(BlendFunc b) {
  return b.src == BlendFactor::ONE ? VertexColors::PREMULTIPLIED : VertexColors::STRAIGHT;
}

// Moves a node-space mesh (or part of it) to world space, tints it and submits it.
// Indices count from `v` minus `indexBase` (for a part of a larger mesh).
void submitMesh(Renderer& r, float globalZ, const AffineTransform& nodeToWorld, const Vertex* v, int nv,
                const int* idx, int ni, Texture* tex, BlendFunc blend, VertexColors colors, uint8_t opacity,
                const Color3B& tint, int indexBase = 0);
inline void submitMesh(Renderer& r, float globalZ, const AffineTransform& m, const Mesh& mesh, Texture* tex,
                       BlendFunc blend, VertexColors colors, uint8_t opacity, const Color3B& tint) {
  submitMesh(r, globalZ, m, mesh.v.data(), int(mesh.v.size()), mesh.idx.data(), int(mesh.idx.size()), tex,
             blend, colors, opacity, tint);
}

}  // namespace eng

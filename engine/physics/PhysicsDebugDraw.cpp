// Debug drawing: every shape of every simulated body, filled and outlined,
// over the scene (static blue, dynamic green, disabled grey).
#include <vector>

#include "engine/physics/B2Convert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
constexpr float kDebugGlobalZ = 1.0e6f;  // above everything the scene draws
constexpr float kOutline = 1.5f;
constexpr int kCircleSegments = 20;

void addTriangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color4B col) {
  for (Vec2 p : {a, b, c}) out.push_back(Vertex{p.x, p.y, col, 0, 0});
}

// A convex outline in world units: a fan for the fill, a thin quad per edge.
void addOutline(std::vector<Vertex>& out, const std::vector<Vec2>& pts, Color4B fill, Color4B edge) {
  // A fan from the first corner holds only for convex outlines. Four corners give two triangles;
  // two points give none, so the spin line is drawn as edge alone.
  for (size_t i = 1; i + 1 < pts.size(); ++i) addTriangle(out, pts[0], pts[i], pts[i + 1], fill);
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    // The edge direction turned a quarter left and scaled to half the width, so the quad straddles
    // the line: from (0, 0) to (10, 0), n is (0, 0.75) and the quad spans y -0.75 to 0.75.
    const Vec2 n = Vec2(a.y - b.y, b.x - a.x).getNormalized() * (kOutline / 2);
    addTriangle(out, a - n, b - n, b + n, edge);
    addTriangle(out, a - n, b + n, a + n, edge);
  }
}

Color4B colourOf(const PhysicsBody& b, uint8_t alpha) {
  // Tested first, so a disabled body is grey whether it is dynamic or not.
  if (!b.isEnabled()) return {160, 160, 160, alpha};
  return b.isDynamic() ? Color4B{60, 220, 90, alpha} : Color4B{70, 140, 255, alpha};
}
}  // namespace

std::vector<Vertex> PhysicsWorld::debugTriangles() const {
  std::vector<Vertex> out;
  for (auto& body : bodies_) {
    // Must come before the b2() calls below, since a body that is not simulated may have no b2Body
    // to read a pose from.
    if (!body->isInSimulation()) continue;
    const Vec2 pos = b2conv::fromB2(body->b2()->GetPosition());
    const float angle = body->b2()->GetAngle();
    const Color4B fill = colourOf(*body, 70), edge = colourOf(*body, 220);
    for (auto& shape : body->getShapes()) {
      if (shape->getType() == PhysicsShape::Type::CIRCLE) {
        std::vector<Vec2> ring;
        // A circle's centre turns with the body, so its offset is rotated before it is added.
        const Vec2 c = pos + shape->getOffset().rotated(angle);
        for (int i = 0; i < kCircleSegments; ++i)
          ring.push_back(c + Vec2(shape->getRadius(), 0).rotated(angle + 2 * kPi * i / kCircleSegments));
        addOutline(out, ring, fill, edge);
        addOutline(out, {c, c + Vec2(shape->getRadius(), 0).rotated(angle)}, fill, edge);  // shows the spin
        continue;
      }
      for (auto& piece : shape->getPieces()) {
        std::vector<Vec2> world;
        // Piece points already contain the shape's offset, so only the body's pose is applied
        // here.
        for (const Vec2& p : piece) world.push_back(pos + p.rotated(angle));
        addOutline(out, world, fill, edge);
      }
    }
  }
  return out;
}

void PhysicsWorld::drawOverlay(Renderer& r) {
  if (!debugDraw_) return;
  const std::vector<Vertex> v = debugTriangles();
  if (v.empty()) return;
  std::vector<int> idx(v.size());
  // No vertex is shared between triangles, so the index list just counts up.
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = int(i);
  r.submit(kDebugGlobalZ, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()),
           BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

}  // namespace eng

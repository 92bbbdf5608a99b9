#pragma once
// The shapes of a body: box, circle, polygon and edge box, each with an
// offset from the body's origin. Sizes are world design units: a shape does
// not follow its node's scale.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;
struct b2MassData;

namespace eng {

class PhysicsBody;

class PhysicsShape : public Ref {
 public:
  enum class Type { CIRCLE, BOX, POLYGON, EDGE_BOX };

  static PhysicsShape* createBox(const Size& size, const PhysicsMaterial& m = kDefaultMaterial,
                                 const Vec2& offset = Vec2());
  static PhysicsShape* createCircle(float radius, const PhysicsMaterial& m = kDefaultMaterial,
                                    const Vec2& offset = Vec2());
  // Convex, 3 to 8 points (more are refused with a log line).
  static PhysicsShape* createPolygon(const Vec2* points, int count, const PhysicsMaterial& m = kDefaultMaterial,
                                     const Vec2& offset = Vec2());
  // A hollow rectangle: four walls centred on the rectangle's edges, each
  // reaching `border` to either side, so the inner faces lie `border` inside
  // the edge lines.
  static PhysicsShape* createEdgeBox(const Size& size, const PhysicsMaterial& m = kDefaultMaterial,
                                     float border = 1.0f, const Vec2& offset = Vec2());

  Type getType() const { return type_; }
  PhysicsBody* getBody() const { return body_; }
  const PhysicsMaterial& getMaterial() const { return material_; }
  const Vec2& getOffset() const { return offset_; }
  // Convex pieces in body space (design units); empty for a circle.
  const std::vector<std::vector<Vec2>>& getPieces() const { return pieces_; }
  // Circles only.
  float getRadius() const { return radius_; }
  // Design units²; mass = density × area.
  float getArea() const;

  // Internal to the physics layer.
  void setBody(PhysicsBody* b) { body_ = b; }
  void createFixtures(b2Body* body);
  void forgetFixtures() { fixtures_.clear(); }
  // Mass properties in metres at a Box2D density (about the body origin).
  void computeMass(float b2Density, b2MassData* out) const;
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 private:
  PhysicsShape() = default;
  static PhysicsShape* make(Type t, const PhysicsMaterial& m, const Vec2& offset);

  Type type_ = Type::BOX;
  PhysicsMaterial material_;
  Vec2 offset_;
  float radius_ = 0;
  std::vector<std::vector<Vec2>> pieces_;
  PhysicsBody* body_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
};

}  // namespace eng

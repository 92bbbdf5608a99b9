#pragma once
// A rigid body on a node. The body follows its node's world pose (a moved
// node teleports its body before the next step, velocity kept) and a dynamic
// body writes its pose back to the node after each step. Node angles are
// degrees clockwise; body angles are radians counter-clockwise.
//
// Changes that restructure the world (type, enabled, collision row, mass,
// shapes, teleports of node-less bodies) asked for during a step or a contact
// callback wait until the step ends and then apply in the order they were
// asked; their getters report the state in effect. Velocities, forces,
// impulses, damping, limits and the tag apply at once.
#include <functional>
#include <vector>

#include "engine/physics/PhysicsShape.h"
#include "engine/scene/Node.h"

class b2Body;
class b2World;

namespace eng {

class PhysicsWorld;

class PhysicsBody : public NodeComponent {
 public:
  static PhysicsBody* create();
  static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& m = kDefaultMaterial,
                                const Vec2& offset = Vec2());
  static PhysicsBody* createCircle(float radius, const PhysicsMaterial& m = kDefaultMaterial,
                                   const Vec2& offset = Vec2());
  static PhysicsBody* createPolygon(const Vec2* points, int count, const PhysicsMaterial& m = kDefaultMaterial,
                                    const Vec2& offset = Vec2());
  static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& m = kDefaultMaterial,
                                    float border = 1.0f, const Vec2& offset = Vec2());
  ~PhysicsBody() override;

  void addShape(PhysicsShape* shape);
  // Starts a body that is on no node and in no world again as a new body of
  // the same shapes (a new id, every setting at its first value); the shapes
  // keep the memory of their fixtures. False, and nothing changed, while it is
  // on a node or in a world (a removal waiting for the step's end included).
  bool renew();
  const std::vector<RefPtr<PhysicsShape>>& getShapes() const { return shapes_; }
  PhysicsShape* getFirstShape() const { return shapes_.empty() ? nullptr : shapes_[0].get(); }

  Node* getNode() const { return node_; }
  PhysicsWorld* getWorld() const { return world_; }
  // Simulated and not on its way out: the only bodies contact callbacks name.
  bool isInSimulation() const { return b2_ != nullptr && !removing_; }

  // --- kind ---
  void setDynamic(bool dynamic);
  bool isDynamic() const { return s_.dynamic_; }
  // A disabled body neither collides nor reports; enabling restores it.
  void setEnabled(bool enabled);
  bool isEnabled() const { return s_.enabled_; }
  void setRotationEnable(bool enable);
  bool isRotationEnabled() const { return s_.rotationEnabled_; }
  void setGravityEnable(bool enable);
  bool isGravityEnabled() const { return s_.gravity_; }
  void setTag(int tag) { s_.tag_ = tag; }
  int getTag() const { return s_.tag_; }

  // --- collision row (set group, category, collision, contact test, in that order) ---
  void setGroup(int group);
  void setCategoryBitmask(uint32_t mask);
  void setCollisionBitmask(uint32_t mask);
  void setContactTestBitmask(uint32_t mask);
  int getGroup() const { return s_.filter_.group; }
  uint32_t getCategoryBitmask() const { return s_.filter_.category; }
  uint32_t getCollisionBitmask() const { return s_.filter_.collision; }
  uint32_t getContactTestBitmask() const { return s_.filter_.contactTest; }
  const CollisionFilter& getFilter() const { return s_.filter_; }

  // --- mass (design mass units: density × area) ---
  // Sets the total mass; 0 (or less) returns to the shapes' material mass.
  void setMass(float mass);
  // Adds to the total; a total that is not positive falls back to kDefaultMass.
  void addMass(float delta);
  // The mass the body has as a dynamic body.
  float getMass() const;
  // Rotational inertia about the centre of mass, design units.
  float getMoment() const;

  // --- motion (design units / s; radians / s counter-clockwise) ---
  void setVelocity(const Vec2& v);
  Vec2 getVelocity() const;
  void setAngularVelocity(float w);
  float getAngularVelocity() const;
  // Caps the speed after every step and on setVelocity; 0 pins the body in place.
  void setVelocityLimit(float limit);
  float getVelocityLimit() const { return s_.velocityLimit_; }
  // Keeps the spin in [-L, L]; a negative L holds it at exactly L.
  void setAngularVelocityLimit(float limit);
  float getAngularVelocityLimit() const { return s_.angularLimit_; }
  void setLinearDamping(float d);
  float getLinearDamping() const { return s_.linearDamping_; }
  void setAngularDamping(float d);
  float getAngularDamping() const { return s_.angularDamping_; }

  // --- forces: they act on every step until resetForces ---
  void applyForce(const Vec2& force);  // at the centre of mass
  void applyTorque(float torque);
  void resetForces();
  const Vec2& getForce() const { return s_.force_; }
  float getTorque() const { return s_.torque_; }
  void applyImpulse(const Vec2& impulse);  // at the centre of mass, once
  void applyAngularImpulse(float impulse);

  // --- pose: world design units, radians counter-clockwise ---
  Vec2 getPosition() const;
  float getRotation() const;
  // A body on a node moves its node; a node-less body is teleported.
  void setPosition(const Vec2& worldPosition);
  void setRotation(float radians);
  // Where the body's origin sits from the node's anchor, in the node's rotated frame.
  void setPositionOffset(const Vec2& offset);
  const Vec2& getPositionOffset() const { return s_.offset_; }

  // NodeComponent: the body joins the physics world of its node's scene.
  void onAttach(Node* owner) override;
  void onDetach(Node* owner) override;
  void onNodeEnter(Node* owner) override;
  void onNodeExit(Node* owner) override;

  // Internal to the physics layer.
  uint32_t id() const { return id_; }
  b2Body* b2() const { return b2_; }

 private:
  friend class PhysicsWorld;
  PhysicsBody();
  struct Pose {
    Vec2 position;
    float angle = 0;
  };

  // Runs a world change now, or at the end of the step when the world is locked.
  void change(std::function<void()> op);
  void createIn(b2World* world);
  void destroyIn(b2World* world);
  void forgetWorld();
  void refilter();
  void applyMass();
  void clampVelocity();
  void clampAngularVelocity();
  Pose nodePose() const;
  uint64_t nodePoseKey() const;
  void followNode();
  void beforeStep();
  void afterStep(float dt);
  void writeBackToNode();

  static uint32_t nextId_;
  uint32_t id_;
  std::vector<RefPtr<PhysicsShape>> shapes_;
  Node* node_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  b2Body* b2_ = nullptr;
  bool removing_ = false;

  // Everything a new body starts with; renew() starts again from here.
  struct Settings {
    bool dynamic_ = true;
    bool enabled_ = true;
    bool rotationEnabled_ = true;
    bool gravity_ = true;
    int tag_ = 0;
    CollisionFilter filter_;

    float massOverride_ = 0;  // 0: the material mass
    float addedMass_ = 0;

    Vec2 velocity_;  // while not simulated
    float angularVelocity_ = 0;
    float velocityLimit_ = kNoLimit;
    float angularLimit_ = kNoLimit;
    float linearDamping_ = 0;
    float angularDamping_ = 0;
    Vec2 force_;
    float torque_ = 0;

    Pose pose_;  // node-less bodies while not simulated
    Vec2 offset_;
    uint64_t syncedKey_ = 0;  // node pose key at the last sync
    bool poseDirty_ = true;
    Vec2 pinnedAt_;  // where the body was when the step began (pixels)
  };
  Settings s_;
};

}  // namespace eng

#pragma once
// The physics world of one scene, over Box2D, in design units. One step per
// frame at the frame's dt (at most kMaxPhysicsStep); bodies never sleep, so
// static bodies moved by their nodes keep making contacts.
//
// A frame's step: joints waiting for their bodies are made; bodies whose
// node moved are teleported to it; speeds are clamped and the persistent
// forces applied; Box2D steps, calling the contact listeners; the world
// changes asked for meanwhile are applied in order; speeds are clamped again;
// dynamic bodies write their pose back to their nodes.
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

class b2World;

namespace eng {

class ContactRouter;

class PhysicsWorld : public SceneExtension {
 public:
  // Makes the world of `scene` and attaches it (scene->setExtension). With a
  // null scene the world stands alone (stepped by hand).
  static PhysicsWorld* create(Scene* scene);
  ~PhysicsWorld() override;

  void setGravity(const Vec2& g);
  Vec2 getGravity() const;
  // Draws every shape over the scene.
  void setDebugDraw(bool on) { debugDraw_ = on; }
  bool isDebugDraw() const { return debugDraw_; }

  // Bodies on nodes join and leave with their nodes; node-less bodies are
  // added and removed here.
  void addBody(PhysicsBody* body);
  void removeBody(PhysicsBody* body);
  const std::vector<RefPtr<PhysicsBody>>& getBodies() const { return bodies_; }
  void addJoint(PhysicsJoint* joint);
  void removeJoint(PhysicsJoint* joint);
  size_t getJointCount() const { return joints_.size(); }

  void step(Scene* scene, float dt) override;
  void drawOverlay(Renderer& r) override;
  // Triangles of the debug drawing in design units (three vertices each).
  std::vector<Vertex> debugTriangles() const;

  // True during a step, a contact callback, or while changes are applied.
  bool isLocked() const;
  // Internal: runs `op` now, or when the step ends if the world is locked.
  // `keep` stays alive until then.
  void run(Ref* keep, std::function<void()> op);
  b2World* b2() const { return world_.get(); }

 private:
  friend class ContactRouter;
  PhysicsWorld();
  void applyDeferred();
  void makeWaitingJoints();
  void dropEndedJoints();
  void jointEnded(PhysicsJoint* j);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRouter> router_;
  std::vector<RefPtr<PhysicsBody>> bodies_;
  std::vector<RefPtr<PhysicsJoint>> joints_;
  struct Deferred {
    RefPtr<Ref> keep;
    std::function<void()> op;
  };
  std::vector<Deferred> deferred_;
  int applying_ = 0;  // inside run, applyDeferred, a contact callback or the step's own loops
  bool debugDraw_ = false;
};

}  // namespace eng

#pragma once
// Scenes and layers. A scene is the root the director runs; it can carry one
// extension that is stepped once per frame after the scheduler (the physics
// world) and drawn over the scene (debug drawing).
#include "engine/scene/Node.h"

namespace eng {

class Scene;

class SceneExtension : public Ref {
 public:
  virtual void step(Scene* scene, float dt) = 0;
  virtual void drawOverlay(Renderer& r) {}
};

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

  void setExtension(SceneExtension* e) { extension_ = e; }
  template <class T = class PhysicsWorld>
  T* getPhysicsWorld() const { return static_cast<T*>(extension_.get()); }
  SceneExtension* getExtension() const { return extension_.get(); }

  void visit(Renderer& r, const VisitState& parent) override;

 protected:
  RefPtr<SceneExtension> extension_;
};

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
};

// A rectangle of one colour (content size = the rectangle, anchor at 0,0).
class LayerColor : public Layer {
 public:
  static LayerColor* create(const Color4B& c);
  static LayerColor* create(const Color4B& c, float width, float height);
  bool initWithColor(const Color4B& c, float width, float height);
  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;
  void setBlendFunc(const struct BlendFunc& b);

 private:
  int blendSrc_ = -1, blendDst_ = -1;  // -1: default blend
};

}  // namespace eng

/*
 * Sets up the root scene, its layers and a layer that fills a rectangle with one colour. Each init
 * writes the inherited transform fields directly and then marks the transform dirty. Drawing runs
 * the node tree first and then the scene's extension, while the coloured layer turns its content
 * size into two triangles per draw call.
 */
#include "engine/scene/Scene.h"

#include "engine/render/Renderer.h"

namespace eng {

Scene* Scene::create() { return createAndInit<Scene>(); }

bool Scene::init() {
  ignoreAnchor_ = true;
  anchor_ = Vec2(0.5f, 0.5f);
  contentSize_ = Size(1280, 720);
  // The fields above were written without their setters, so this call is what makes the cached
  // local and world transforms stale.
  markTransformDirty();
  return true;
}

void Scene::visit(Renderer& r, const VisitState& parent) {
  Node::visit(r, parent);
  if (extension_) extension_->drawOverlay(r);
}

Layer* Layer::create() { return createAndInit<Layer>(); }

bool Layer::init() {
  ignoreAnchor_ = true;
  anchor_ = Vec2(0.5f, 0.5f);
  contentSize_ = Size(1280, 720);
  markTransformDirty();
  return true;
}

LayerColor* LayerColor::create(const Color4B& c) { return create(c, 1280, 720); }

LayerColor* LayerColor::create(const Color4B& c, float w, float h) {
  auto* l = new LayerColor();
  if (l->initWithColor(c, w, h)) {
    l->autorelease();
    return l;
  }
  delete l;
  return nullptr;
}

bool LayerColor::initWithColor(const Color4B& c, float w, float h) {
  // Layer::init sets a content size of 1280 by 720, so the requested size must be written after
  // it.
  Layer::init();
  color_ = Color3B(c.r, c.g, c.b);
  opacity_ = c.a;
  contentSize_ = Size(w, h);
  markTransformDirty();
  return true;
}

void LayerColor::setBlendFunc(const BlendFunc& b) {
  blendSrc_ = int(b.src);
  blendDst_ = int(b.dst);
}

void LayerColor::draw(Renderer& r, const AffineTransform& m, uint8_t opacity, const Color3B& color) {
  const float w = contentSize_.width, h = contentSize_.height;
  const Color4B c(color.r, color.g, color.b, opacity);
  // Corners run round the rectangle from the local origin, so indices 0,1,2 and 0,2,3 split it
  // along the diagonal from (0, 0) to (w, h).
  const Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = Vertex{p[i].x, p[i].y, c, 0, 0};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  if (blendSrc_ >= 0) blend = BlendFunc{BlendFactor(blendSrc_), BlendFactor(blendDst_)};
  r.submit(globalZ_, nullptr, v, 4, idx, 6, blend);
}

}  // namespace eng

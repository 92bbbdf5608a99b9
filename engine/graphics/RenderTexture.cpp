/*
 * Sends drawing to an off-screen target and shows the result through a child sprite. Both ways to
 * begin go through open(), which hands the target to the renderer, and end() gives it back. The
 * drawing_ flag keeps those two renderer calls paired.
 */
#include "engine/graphics/RenderTexture.h"

#include "engine/core/Log.h"

namespace eng {

RenderTexture* RenderTexture::create(int w, int h) {
  auto* rt = new RenderTexture();
  if (!rt->initWithSize(w, h)) {
    delete rt;
    return nullptr;
  }
  rt->autorelease();
  return rt;
}

bool RenderTexture::initWithSize(int w, int h) {
  if (!Node::init()) return false;
  target_ = RenderTarget::create(w, h);
  // Without a target the node is useless, so create() deletes it and answers null.
  if (!target_) return false;
  virtualRect_ = Rect(0, 0, float(w), float(h));
  setContentSize(Size(float(w), float(h)));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  sprite_ = Sprite::createWithTexture(target_->texture());
  sprite_->setFlippedY(true);
  // The sprite starts at the node's lower left corner and so covers its content; the node's own
  // anchor does the centring.
  sprite_->setAnchorPoint(Vec2(0, 0));
  addChild(sprite_);
  return true;
}

void RenderTexture::open(std::optional<Color4B> clear) {
  // A second begin is dropped together with its clear colour, and the next end() closes the first
  // one.
  if (drawing_) {
    logWarn("render texture: begin while drawing; ignored");
    return;
  }
  drawing_ = true;
  // The virtual rectangle is handed over here, so set it before beginning.
  Renderer::instance().beginTarget(target_.get(), clear, virtualRect_);
}

void RenderTexture::begin() { open(std::nullopt); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  beginWithClear(Color4F(r, g, b, a).toColor4B());
}

void RenderTexture::beginWithClear(const Color4B& c) { open(c); }

void RenderTexture::end() {
  if (!drawing_) {
    logWarn("render texture: end without begin; ignored");
    return;
  }
  drawing_ = false;
  Renderer::instance().endTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::renderNode(Node* n) {
  // Null is skipped silently; a real node outside begin and end gets a warning.
  if (!n) return;
  if (!drawing_) {
    logWarn("render texture: renderNode outside begin/end; ignored");
    return;
  }
  n->visit(Renderer::instance(), VisitState{});
}

}  // namespace eng

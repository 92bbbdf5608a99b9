#pragma once
// Small pieces every mechanism is built from: a studio look with its
// timeline, a static box of a collision row, and playing one animation
// without what the last one would have chained.
#include "common/CollisionMaskManager.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

namespace organ {

// Restitution 0: platforms and falling bodies do not bounce what they meet.
constexpr eng::PhysicsMaterial kDeadMaterial(0.1f, 0, 0.5f);

// A box on `node`, static unless `dynamic`, with `tag` and collision `row`.
inline eng::PhysicsBody* box(eng::Node* node, const eng::Size& size, int tag, int row, bool dynamic = false,
                             const eng::PhysicsMaterial& material = eng::kDefaultMaterial) {
  auto* body = eng::PhysicsBody::createBox(size, material, eng::Vec2());
  body->setDynamic(dynamic);
  body->setTag(tag);
  CollisionMaskManager::getInstance()->setPhyObjectMask(body, row);
  node->setPhysicsBody(body);
  return body;
}

inline eng::PhysicsBody* staticBox(eng::Node* node, const eng::Size& size, int tag, int row) {
  return box(node, size, tag, row, false);
}

// Plays `animation`, replacing whatever the last one would have chained.
inline void playOnly(eng::Timeline* tl, const char* animation, bool loop) {
  tl->clearLastFrameCallFunc();
  tl->play(animation, loop);
}

// Loads `file` as node and timeline, runs the timeline on the node, places it
// at `pos` and adds it to `parent`.
inline void look(eng::Node* parent, const char* file, const eng::Vec2& pos, eng::RefPtr<eng::Node>& node,
                 eng::RefPtr<eng::Timeline>& tl) {
  node = eng::StudioLoader::createNode(file);
  tl = eng::StudioLoader::createTimeline(file);
  node->runAction(tl.get());
  node->setPosition(pos);
  parent->addChild(node.get());
}

}  // namespace organ

/*
 * Builds fire and ice bursts out of separate pieces. A burst asks the tile map for places, queues
 * one delayed action per place that adds a PropetyOb, and queues its own removal last. Each piece
 * plays its animation once and disposes of itself on the last frame. The delays are actions on the
 * node they capture, so they depend on that node staying in the running scene.
 */
#include "mechanisms/PropertyBoom.h"

#include "common/CollisionMaskManager.h"
#include "common/GameKinds.h"
#include "common/TileMapManager.h"
#include "engine/actions/Actions.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"

ASSET_CONTRACT(property_bursts) {
  c.file(PropetyOb::kFireFile).node("body").animation("appear");
  c.file(PropetyOb::kIceFile).node("body").animation("appear");
}

namespace {

// Runs `then` on `node` after `delay` seconds.
void after(eng::Node* node, float delay, std::function<void()> then) {
  node->runAction(eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(then))));
}

// The burst goes, pieces and all, after `lifetime`.
void endAfter(eng::Node* burst, float lifetime) {
  after(burst, lifetime, [burst] {
    // Drops pieces still waiting to be added; those already added leave with the burst as its
    // children.
    burst->stopAllActions();
    burst->removeFromParentAndCleanup(true);
  });
}

}  // namespace

// ---------------------------------------------------------------- one piece

PropetyOb* PropetyOb::create(const eng::Vec2& pos, PropetyObType type, float scaleX, float scaleY) {
  return eng::createAndInit<PropetyOb>(pos, type, scaleX, scaleY);
}

bool PropetyOb::init(const eng::Vec2& pos, PropetyObType type, float scaleX, float scaleY) {
  if (!Node::init()) return false;
  const bool fire = type == e_fire;
  const char* file = fire ? kFireFile : kIceFile;
  m_startSound.Init(fire ? 101 : 99, false);
  m_hitSound.Init(fire ? 102 : 100, false);
  m_pObNode = eng::StudioLoader::createNode(file);
  m_pTimeline = eng::StudioLoader::createTimeline(file);
  m_pObNode->setScale(1);
  m_pObNode->runAction(m_pTimeline.get());
  // Only the "body" child is scaled, so the physics box on its parent keeps kBodySize for large
  // and small pieces alike. A negative scaleX mirrors the picture.
  if (eng::Node* body = m_pObNode->getChildByName("body")) body->setScale(scaleX, scaleY);

  m_pBody = eng::PhysicsBody::createBox(eng::Size(kBodySize, kBodySize));
  // Keeps the piece at its place instead of letting it fall.
  m_pBody->setGravityEnable(false);
  m_pBody->setTag(fire ? e_firePropertyObject : e_icePropertyObject);
  CollisionMaskManager::getInstance()->setPhyObjectMask(m_pBody.get(), fire ? e_firePropertyMask : e_icePropertyMask);
  m_hitSound.PlayAt(pos.x);
  m_pObNode->setPhysicsBody(m_pBody.get());
  m_pObNode->setPosition(pos);
  addChild(m_pObNode.get());

  m_pTimeline->play("appear", false);
  m_pTimeline->setLastFrameCallFunc([this] { dispose(); });
  // Fire sounds at once. The ice delay runs on the piece itself, so the sound needs the piece to
  // live that long.
  if (fire) m_startSound.PlayAt(pos.x);
  else after(this, kIceStartDelay, [this, x = pos.x] { m_startSound.PlayAt(x); });
  return true;
}

void PropetyOb::dispose() {
  // Cleared first so that the timeline cannot call back into a piece that is being removed.
  if (m_pTimeline) m_pTimeline->clearLastFrameCallFunc();
  if (getParent()) removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- fire cross

PropertyBoomFire* PropertyBoomFire::create(const eng::Vec2& pos, const eng::Vec2& velocity) {
  return eng::createAndInit<PropertyBoomFire>(pos, velocity);
}

bool PropertyBoomFire::init(const eng::Vec2& pos, const eng::Vec2& velocity) {
  if (!Node::init()) return false;
  TileMapManager::getInstance()->searchCrossPos(pos, velocity, m_places);
  for (size_t i = 0; i < m_places.size(); ++i) {
    // The first place found gets the large flame, the others the small one.
    const float s = i == 0 ? 1.2f : 0.8f;
    // The pieces arrive 0.01 s later, so right after create the places are known but no piece is a
    // child yet.
    after(this, 0.01f, [this, p = m_places[i], s] { addChild(PropetyOb::create(p, PropetyOb::e_fire, s, s)); });
  }
  {
    // A sound of its own that plays to its end after the burst is gone.
    SoundEvent boom(1);
    boom.Init(kBurstSound, false);
    boom.PlayAt(pos.x);
  }
  endAfter(this, kLifetime);
  return true;
}

// ---------------------------------------------------------------- ice row

PropertyBoomIce* PropertyBoomIce::create(const eng::Vec2& pos, bool leftward, int skip) {
  return eng::createAndInit<PropertyBoomIce>(pos, leftward, skip);
}

bool PropertyBoomIce::init(const eng::Vec2& pos, bool leftward, int skip) {
  if (!Node::init()) return false;
  TileMapManager::getInstance()->searchHorizonPos(pos, kLength, leftward, m_places);
  float delay = 0.01f, size = 0.8f;
  for (const eng::Vec2& p : m_places) {
    // A skipped place adds to the size but not to the delay. With skip 1 and three places, the
    // second gets size 0.9 at 0.01 s and the third 1.0 at 0.21 s.
    if (skip > 0) {
      --skip;
      size += 0.1f;
      continue;
    }
    const float sx = leftward ? -size : size, sy = size;
    after(this, delay, [this, p, sx, sy] { addChild(PropetyOb::create(p, PropetyOb::e_ice, sx, sy)); });
    size += 0.1f;
    delay += 0.2f;
  }
  // Counts skipped places too: three places give 4 * 0.2 + 3 = 3.8 s, none gives 3.2 s.
  m_fLifetime = float(m_places.size() + 1) * 0.2f + 3.0f;
  endAfter(this, m_fLifetime);
  return true;
}

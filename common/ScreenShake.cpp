/*
 * Shakes a node by placing it at a rest point plus one of eight offsets per update. The rest point
 * comes from setInitPos() or, failing that, is read from the target as a run starts, and stop()
 * puts the node back there. A flag shared through GlobalOperationsManager can hold back a move.
 */
#include "common/ScreenShake.h"

#include "app/GlobalOperationsManager.h"
#include "engine/scene/Node.h"

ScreenShake* ScreenShake::create(float duration, float sx, float sy) {
  return eng::createWith(&ScreenShake::initWithDuration, duration, sx, sy);
}

bool ScreenShake::initWithDuration(float duration, float sx, float sy) {
  ActionInterval::initWithDuration(duration);
  m_fStrengthX = sx;
  m_fStrengthY = sy;
  // Strengths 4 and 4 give (0,4), (-4,4), (-4,0), (-4,-4), (0,-4), (4,-4), (4,0), (4,4).
  const float ox[8] = {0, -sx, -sx, -sx, 0, sx, sx, sx};
  const float oy[8] = {sy, sy, 0, -sy, -sy, -sy, 0, sy};
  for (int i = 0; i < 8; ++i) {
    m_fOffsetX[i] = ox[i];
    m_fOffsetY[i] = oy[i];
  }
  m_iStep = 0;
  m_bIsSetInitPos = false;
  return true;
}

void ScreenShake::setInitPos(float x, float y) {
  m_fInitX = x;
  m_fInitY = y;
  m_bIsSetInitPos = true;
}

// Every run starts from the first offset (a kept shake is run again).
void ScreenShake::startWithTarget(eng::Node* target) {
  ActionInterval::startWithTarget(target);
  m_iStep = 0;
  if (!m_bIsSetInitPos && target) {
    // The node's own stored position, not a game class's overridden getter.
    const eng::Vec2 p = target->Node::getPosition();
    m_fInitX = p.x;
    m_fInitY = p.y;
  }
}

void ScreenShake::getShakeFrameOffset(float& x, float& y) {
  x = m_fOffsetX[m_iStep];
  y = m_fOffsetY[m_iStep];
  m_iStep = (m_iStep + 1) % 8;
}

void ScreenShake::update(float) {
  float dx, dy;
  getShakeFrameOffset(dx, dy);
  GlobalOperationsManager* g = GlobalOperationsManager::getInstance();
  if (g->getIsMove()) {
    if (target_) target_->setPosition(m_fInitX + dx, m_fInitY + dy);
  } else {
    // A false flag costs one update its move and is raised again here; the step has advanced all
    // the same.
    g->setIsMove(true);
  }
}

void ScreenShake::stop() {
  if (target_) target_->setPosition(m_fInitX, m_fInitY);
  ActionInterval::stop();
}

// A rest point given by setInitPos() is not carried over: the copy reads its own target's position
// when it starts.
ScreenShake* ScreenShake::clone() const { return create(duration_, m_fStrengthX, m_fStrengthY); }
ScreenShake* ScreenShake::reverse() const { return create(duration_, -m_fStrengthX, -m_fStrengthY); }

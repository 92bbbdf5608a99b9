#include "hud/MainScreenUILayer.h"

MainScreenUILayer* MainScreenUILayer::create(LevelKind area, int level) {
  auto* l = new MainScreenUILayer();
  if (l->initWithLevel(area, level)) {
    l->autorelease();
    return l;
  }
  delete l;
  return nullptr;
}

bool MainScreenUILayer::initWithLevel(LevelKind, int) { return Layer::init(); }

void MainScreenUILayer::newLevelStart(LevelKind, int) { m_fFarthest = 0; }

bool MainScreenUILayer::touchCancelBtn(const eng::Vec2& point) {
  const float d = point.distance(eng::Vec2(kCancelX, kCancelY));
  // An aim that starts inside the circle cannot cancel until the finger has
  // been outside it once.
  if (m_fFarthest > kCancelRadius) return d < kCancelRadius;
  if (d > m_fFarthest) m_fFarthest = d;
  return false;
}

void MainScreenUILayer::cancelBtnDisable() { m_fFarthest = 0; }

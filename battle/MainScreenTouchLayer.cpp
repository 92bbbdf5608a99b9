#include "battle/MainScreenTouchLayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"

namespace {
// Aiming and steering vectors are made from these points: they stay on the
// screen, so every vector the swords get is finite and of screen size.
eng::Vec2 onScreen(eng::Touch* t) {
  const eng::Director& d = eng::Director::instance();
  const eng::Vec2 lo = d.getVisibleOrigin(), p = t->getLocation();
  const eng::Size size = d.getVisibleSize();
  if (!eng::isFinite(p)) {
    eng::logError("battle: touch %d at a point that is not finite; taken as the screen's centre", t->getId());
    return lo + eng::Vec2(size.width / 2, size.height / 2);
  }
  return eng::Vec2(std::clamp(p.x, lo.x, lo.x + size.width), std::clamp(p.y, lo.y, lo.y + size.height));
}
}  // namespace

bool MainScreenTouchLayer::init() {
  if (!Layer::init()) return false;
  auto* l = eng::EventListenerTouchAllAtOnce::create();
  l->onTouchesBegan = [this](const std::vector<eng::Touch*>& t) { touchesBegan(t); };
  l->onTouchesMoved = [this](const std::vector<eng::Touch*>& t) { touchesMoved(t); };
  l->onTouchesEnded = [this](const std::vector<eng::Touch*>& t) { touchesEnded(t); };
  l->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t) { touchesEnded(t); };
  eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, this);
  return true;
}

void MainScreenTouchLayer::touchesBegan(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2> records;
  for (eng::Touch* t : touches) {
    const eng::Vec2 p = onScreen(t);
    m_mStartPoints.emplace(t->getId(), p);  // keeps the first start of an id
    records.push_back({t->getId(), p, {}});
  }
  if (m_pListener && !records.empty()) m_pListener->onTouchesBegan(records);
}

void MainScreenTouchLayer::touchesMoved(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2>& records = m_movedRecords;  // every frame while a finger moves: kept for its memory
  records.clear();
  for (eng::Touch* t : touches) {
    auto it = m_mStartPoints.find(t->getId());
    if (it == m_mStartPoints.end()) continue;  // began before this layer existed
    records.push_back({t->getId(), it->second, onScreen(t) - it->second});
  }
  if (m_pListener && !records.empty()) m_pListener->onTouchesMoved(records);
}

void MainScreenTouchLayer::touchesEnded(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2> records;
  for (eng::Touch* t : touches) {
    m_mStartPoints.erase(t->getId());
    records.push_back({t->getId(), onScreen(t), {}});
  }
  if (m_pListener && !records.empty()) m_pListener->onTouchesEnded(records);
}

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

std::vector<std::pair<int, eng::Vec2>>::iterator MainScreenTouchLayer::findStart(int id) {
  return std::find_if(m_startPoints.begin(), m_startPoints.end(), [id](const auto& s) { return s.first == id; });
}

void MainScreenTouchLayer::touchesBegan(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2>& records = m_beganRecords;
  records.clear();
  for (eng::Touch* t : touches) {
    const eng::Vec2 p = onScreen(t);
    if (findStart(t->getId()) == m_startPoints.end()) m_startPoints.emplace_back(t->getId(), p);  // keeps the first start of an id
    records.push_back({t->getId(), p, {}});
  }
  if (!m_pListener || records.empty()) return;
  eng::RefPtr<MainScreenTouchLayer> keep(this);  // the records are ours: alive while the listener may remove us
  m_pListener->onTouchesBegan(records);
}

void MainScreenTouchLayer::touchesMoved(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2>& records = m_movedRecords;  // every frame while a finger moves: kept for its memory
  records.clear();
  for (eng::Touch* t : touches) {
    auto it = findStart(t->getId());
    if (it == m_startPoints.end()) continue;  // began before this layer existed
    records.push_back({t->getId(), it->second, onScreen(t) - it->second});
  }
  if (!m_pListener || records.empty()) return;
  eng::RefPtr<MainScreenTouchLayer> keep(this);  // the records are ours: alive while the listener may remove us
  m_pListener->onTouchesMoved(records);
}

void MainScreenTouchLayer::touchesEnded(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2>& records = m_endedRecords;
  records.clear();
  for (eng::Touch* t : touches) {
    if (auto it = findStart(t->getId()); it != m_startPoints.end()) m_startPoints.erase(it);
    records.push_back({t->getId(), onScreen(t), {}});
  }
  if (!m_pListener || records.empty()) return;
  eng::RefPtr<MainScreenTouchLayer> keep(this);  // the records are ours: alive while the listener may remove us
  m_pListener->onTouchesEnded(records);
}

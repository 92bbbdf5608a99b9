#include "battle/MainScreenTouchLayer.h"

#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"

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
    m_mStartPoints.emplace(t->getId(), t->getLocation());  // keeps the first start of an id
    records.push_back({t->getId(), t->getLocation(), {}});
  }
  if (m_pListener && !records.empty()) m_pListener->onTouchesBegan(records);
}

void MainScreenTouchLayer::touchesMoved(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2>& records = m_movedRecords;  // every frame while a finger moves: kept for its memory
  records.clear();
  for (eng::Touch* t : touches) {
    auto it = m_mStartPoints.find(t->getId());
    if (it == m_mStartPoints.end()) continue;  // began before this layer existed
    records.push_back({t->getId(), it->second, t->getLocation() - it->second});
  }
  if (m_pListener && !records.empty()) m_pListener->onTouchesMoved(records);
}

void MainScreenTouchLayer::touchesEnded(const std::vector<eng::Touch*>& touches) {
  std::vector<moveVec2> records;
  for (eng::Touch* t : touches) {
    m_mStartPoints.erase(t->getId());
    records.push_back({t->getId(), t->getLocation(), {}});
  }
  if (m_pListener && !records.empty()) m_pListener->onTouchesEnded(records);
}

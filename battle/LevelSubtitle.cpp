#include "battle/LevelSubtitle.h"

#include "common/GameNotifications.h"
#include "engine/director/NotificationCenter.h"

LevelSubtitle* LevelSubtitle::create(const std::vector<std::string>&, const std::string& name, bool isStart,
                                     bool immediate) {
  auto* s = new LevelSubtitle();
  s->m_sName = name;
  s->m_bIsStart = isStart;
  s->m_bImmediate = immediate;
  s->autorelease();
  return s;
}

void LevelSubtitle::onEnter() {
  Node::onEnter();
  auto& nc = eng::NotificationCenter::instance();
  if (m_bIsStart) {
    scheduleOnce([&nc](float) { nc.postNotification(GameNotifications::levelStartBeganFadeOut); }, 1.2f, "fadeOut");
    scheduleOnce([&nc](float) { nc.postNotification(GameNotifications::levelStartComp); }, 1.7f, "comp");
  } else {
    scheduleOnce([&nc](float) { nc.postNotification(GameNotifications::levelOverComp); }, m_bImmediate ? 0.1f : 2.0f, "over");
  }
}

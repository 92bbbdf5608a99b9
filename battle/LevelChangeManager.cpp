#include "battle/LevelChangeManager.h"

#include "battle/LevelSubtitle.h"
#include "common/GameNotifications.h"
#include "engine/director/NotificationCenter.h"

void LevelChangeManager::onEnter() {
  Node::onEnter();
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::levelStartComp,
                                                  [this](eng::Ref*) { onLevelStartComp(); });
}

void LevelChangeManager::onExit() {
  eng::NotificationCenter::instance().removeAllObservers(this);
  Node::onExit();
}

void LevelChangeManager::onLevelStartComp() { m_bLevelChanging = false; }

void LevelChangeManager::replaceSubtitle(LevelSubtitle* s) {
  if (m_pSubtitle) m_pSubtitle->removeFromParent();
  m_pSubtitle = s;
  if (s) addChild(s);
}

void LevelChangeManager::levelStart() {
  m_bLevelChanging = true;
  replaceSubtitle(LevelSubtitle::create({}, levelName(m_eCurLevelKind, m_iCurLevel), true, false));
}

void LevelChangeManager::levelOver(bool immediate) {
  m_bLevelChanging = true;
  replaceSubtitle(LevelSubtitle::create({}, "", false, immediate));
}

bool LevelChangeManager::changeToNextLevel() {
  m_iCurLevel += 1;
  return m_iCurLevel <= m_iTotalLevel;
}

void LevelChangeManager::clickSubtitle(const std::vector<eng::Touch*>& touches) {
  if (m_pSubtitle) m_pSubtitle->click(touches);
}

std::string LevelChangeManager::levelName(LevelKind area, int level) {
  static const char* const areas[] = {"荒村", "熔炎", "极川", "妖塔"};
  static const char* const digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  std::string name = areas[(area >= 0 && area <= 3) ? area : 0];
  if (level >= 20) name += "廿";
  else if (level >= 10) name += "十";
  name += digits[((level % 10) + 10) % 10];
  return name;
}

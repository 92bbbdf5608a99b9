/*
 * Keeps the current area and level and shows one subtitle at a time to open or close a level.
 * levelStart and levelOver choose the lines, put a new subtitle in place of the old one and raise
 * the level-changing flag. The flag drops when the subtitle of a level start posts levelStartComp,
 * so after levelOver it stays up until a following start subtitle has run out. The subtitle does
 * the typing and waiting itself; taps are passed on to it.
 */
#include "battle/LevelChangeManager.h"

#include "audio/SoundEngine.h"
#include "common/Areas.h"
#include "common/G_CodeConverter.h"
#include "common/GameNotifications.h"
#include "engine/director/NotificationCenter.h"

namespace {

struct Line {
  const char* utf8;
  eng::Color3B color;
};

// Converts the UTF-8 literals to GBK, the form LevelSubtitle expects: it steps through a line two
// bytes at a time.
std::vector<ExplainInfo> toLines(std::initializer_list<Line> lines) {
  std::vector<ExplainInfo> out;
  for (const Line& l : lines) out.push_back({G_CodeConverter::getInstance()->UTF8String2GBK(l.utf8), l.color});
  return out;
}

}  // namespace

void LevelChangeManager::onEnter() {
  Node::onEnter();
  // The callback captures this, so onExit has to remove it before the node can go away.
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::levelStartComp,
                                                  [this](eng::Ref*) { onLevelStartComp(); });
}

void LevelChangeManager::onExit() {
  eng::NotificationCenter::instance().removeAllObservers(this);
  Node::onExit();
}

// The one place that lowers the flag.
void LevelChangeManager::onLevelStartComp() { m_bLevelChanging = false; }

// Removing the old subtitle may destroy it, so the pointer is overwritten straight afterwards. A
// null argument just leaves no subtitle.
void LevelChangeManager::replaceSubtitle(LevelSubtitle* s) {
  if (m_pSubtitle) m_pSubtitle->removeFromParent();
  m_pSubtitle = s;
  if (s) addChild(s);
}

void LevelChangeManager::levelStart() {
  m_bLevelChanging = true;
  std::vector<ExplainInfo> lines;
  // On other levels the list stays empty and the subtitle goes straight to the level name.
  if (m_iCurLevel == bossLevel(m_eCurLevelKind)) lines = bossIntroduction(m_eCurLevelKind);
  const std::string name = G_CodeConverter::getInstance()->UTF8String2GBK(levelName(m_eCurLevelKind, m_iCurLevel));
  replaceSubtitle(LevelSubtitle::create(lines, name, true, false));
}

void LevelChangeManager::levelOver(bool immediate) {
  m_bLevelChanging = true;
  std::vector<ExplainInfo> lines;
  if (m_iCurLevel == bossLevel(m_eCurLevelKind)) {
    lines = bossRewards(m_eCurLevelKind);
    if (m_eCurLevelKind == e_demonTower)
      if (SoundEngine* se = SoundEngine::GetInstance()) se->SetAmbParam(4, 0);
  }
  // The name is empty because a closing subtitle finishes with a notification and does not show
  // it.
  replaceSubtitle(LevelSubtitle::create(lines, "", false, immediate));
}

bool LevelChangeManager::changeToNextLevel() {
  // The level moves on even when the answer is false: from level 11 of 11 it becomes 12.
  m_iCurLevel += 1;
  return m_iCurLevel <= m_iTotalLevel;
}

void LevelChangeManager::clickSubtitle(const std::vector<eng::Touch*>& touches) {
  if (m_pSubtitle) m_pSubtitle->click(touches);
}

std::string LevelChangeManager::levelName(LevelKind area, int level) {
  static const char* const digits[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  std::string name = areaDef(area).levelTitle;
  // Works for levels 1 to 29: 26 gives 廿 and 六, 11 gives 十 and 一, and 10 gives 十 alone because
  // digit 0 is an empty string.
  if (level >= 20) name += "廿";
  else if (level >= 10) name += "十";
  // The second modulo keeps the index within 0 to 9 for a negative level too: -3 gives 7.
  name += digits[((level % 10) + 10) % 10];
  return name;
}

int LevelChangeManager::bossLevel(LevelKind area) {
  // The boss waits on the area's last level. A kind that is no area gives 0, which no level
  // counted from 1 can equal.
  return isArea(area) ? areaDef(area).levelCount : 0;
}

std::vector<ExplainInfo> LevelChangeManager::bossIntroduction(LevelKind area) {
  switch (area) {
    case e_village: return toLines({{"遭遇强敌-琵琶歌姬-", {182, 242, 210}}});
    case e_lava: return toLines({{"遭遇强敌-伏魔手-", {255, 234, 169}}});
    case e_glacier: return toLines({{"遭遇强敌-冰封魔-", {191, 220, 255}}});
    case e_demonTower: return toLines({{"遭遇强敌-镇塔明王-", {250, 255, 215}}});
  }
  return {};
}

std::vector<ExplainInfo> LevelChangeManager::bossRewards(LevelKind area) {
  // Each entry is typed and tapped away separately, so the village's four lines take at least four
  // taps.
  switch (area) {
    case e_village:
      return toLines({{"-琵琶歌姬-已被击败", {182, 242, 210}},
                      {"新的区域|熔炎|开启", {255, 234, 169}},
                      {"领悟新剑式“轻剑气”", {95, 243, 252}},
                      {"领悟新剑式“重剑气”", {255, 253, 139}}});
    case e_lava:
      return toLines({{"-伏魔手-已被击败", {255, 234, 169}},
                      {"新的区域|极川|开启", {191, 220, 255}},
                      {"领悟剑附魔“炎”", {255, 234, 169}}});
    case e_glacier:
      return toLines({{"-冰封魔-已被击败", {191, 220, 255}},
                      {"新的区域|妖塔|开启", {200, 206, 255}},
                      {"领悟剑附魔“冰”", {191, 220, 255}},
                      {"“聚魂轮”启动", {95, 243, 252}},
                      {"领悟绝世剑式“剑六十四”，需积聚怪物魂魄发动", {95, 243, 252}},
                      {"领悟绝世剑式“剑不工”，需积聚怪物魂魄发动", {255, 253, 139}}});
    case e_demonTower:
      return toLines({{"-镇塔明王-已被击败", {250, 255, 215}},
                      {"魔域消失了", {200, 206, 255}},
                      {"一切突然变得安静，似乎在等待着什么", {200, 206, 255}}});
  }
  return {};
}

#pragma once
// Level progression: which level of which area is played, how many levels
// the area has, whether a level change is under way (touches then go to the
// subtitle), and the subtitle that opens and closes each level: the level's
// name, and at boss levels the boss's introduction and the rewards.
#include <string>
#include <vector>

#include "battle/LevelSubtitle.h"
#include "common/GameKinds.h"
#include "engine/director/Touch.h"
#include "engine/scene/Node.h"

class LevelChangeManager : public eng::Node {
 public:
  static LevelChangeManager* create() { return eng::createAndInit<LevelChangeManager>(); }
  bool init() override { return Node::init(); }
  void onEnter() override;
  void onExit() override;

  void setCurLevelKind(LevelKind area) { m_eCurLevelKind = area; }
  void setCurLevel(int level) { m_iCurLevel = level; }
  void setTotalLevel(int count) { m_iTotalLevel = count; }
  LevelKind getCurLevelKind() const { return m_eCurLevelKind; }
  int getCurLevel() const { return m_iCurLevel; }
  int getTotalLevel() const { return m_iTotalLevel; }
  bool getLevelChanging() const { return m_bLevelChanging; }
  LevelSubtitle* getSubtitle() const { return m_pSubtitle; }

  // The level name, after the boss's introduction at the boss level.
  void levelStart();
  // The level-over subtitle (the rewards at the boss level); `immediate`: a replay, no fade-in.
  void levelOver(bool immediate);
  // level := level + 1; true while it is within the area's level count.
  bool changeToNextLevel();
  void clickSubtitle(const std::vector<eng::Touch*>& touches);

  // "荒村一", "荒村十一", "妖塔廿六" ... (UTF-8): the area's name and the level in numerals.
  static std::string levelName(LevelKind area, int level);
  // Town 11, fire 21, ice 19, tower 26.
  static int bossLevel(LevelKind area);
  // The subtitle lines (GBK) before and after the boss of an area.
  static std::vector<ExplainInfo> bossIntroduction(LevelKind area);
  static std::vector<ExplainInfo> bossRewards(LevelKind area);

 private:
  void onLevelStartComp();
  void replaceSubtitle(LevelSubtitle* s);

  LevelSubtitle* m_pSubtitle = nullptr;  // a child
  LevelKind m_eCurLevelKind = e_village;
  int m_iCurLevel = 1;
  int m_iTotalLevel = 1;
  bool m_bLevelChanging = false;
};

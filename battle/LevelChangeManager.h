#pragma once
// Level progression: which level of which area is played, the subtitle that
// opens and closes each level, and the level names.
#include <string>
#include <vector>

#include "common/GameKinds.h"
#include "engine/director/Touch.h"
#include "engine/scene/Node.h"

class LevelSubtitle;

class LevelChangeManager : public eng::Node {
 public:
  static LevelChangeManager* create() { return eng::createAndInit<LevelChangeManager>(); }
  bool init() override { return true; }
  void onEnter() override;
  void onExit() override;

  void setCurLevelKind(LevelKind area) { m_eCurLevelKind = area; }
  void setCurLevel(int level) { m_iCurLevel = level; }
  void setTotalLevel(int count) { m_iTotalLevel = count; }
  LevelKind getCurLevelKind() const { return m_eCurLevelKind; }
  int getCurLevel() const { return m_iCurLevel; }
  int getTotalLevel() const { return m_iTotalLevel; }
  bool getLevelChanging() const { return m_bLevelChanging; }

  void levelStart();
  void levelOver(bool immediate);
  // level := level + 1; true while it is within the area's level count.
  bool changeToNextLevel();
  void clickSubtitle(const std::vector<eng::Touch*>& touches);

  // "荒村一", "荒村十一", "妖塔廿六" ...: the area's name and the level in numerals.
  static std::string levelName(LevelKind area, int level);

 private:
  void onLevelStartComp();
  void replaceSubtitle(LevelSubtitle* s);

  LevelKind m_eCurLevelKind = e_village;
  int m_iCurLevel = 1;
  int m_iTotalLevel = 1;
  bool m_bLevelChanging = false;
  LevelSubtitle* m_pSubtitle = nullptr;  // a child
};

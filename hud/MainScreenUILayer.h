#pragma once
// The battle HUD: round clock, cancel area, pause button, sword-light tray
// and sword buttons. This first version keeps the cancel area (with its
// "left the circle once" rule) and a tray that always has a plain cell; the
// clock, tray and buttons arrive with the HUD issue.
#include "common/GameKinds.h"
#include "engine/scene/Scene.h"

class MainScreenUILayer : public eng::Layer {
 public:
  static MainScreenUILayer* create(LevelKind area, int level);
  bool initWithLevel(LevelKind area, int level);

  void newLevelStart(LevelKind area, int level);
  void newLevelScheduleStart() {}
  void stopTimeRound() {}
  void curLevelOver() {}
  void setCanClick(bool on) { m_bCanClick = on; }

  bool touchCancelBtn(const eng::Vec2& point);
  void cancelBtnHighLight() {}
  void cancelBtnStand() {}
  void cancelBtnDisable();
  void setCancelBtnVisable(bool on) {}

  // The enchantment of the next sword-qi cell, or 4 when none is left.
  int getCurSwordLight() const { return 0; }
  void removeSwordLight() {}
  void sendSwordsGrooveNum() {}
  SwordsKind getCurSwordsKind() const { return e_swords; }
  void popDownBtn(bool on) {}
  void clearEnemySoul() {}
  eng::Vec2 getSoulContainerPos() const { return {1180, 80}; }

  // Centre and radius of the cancel circle at the top of the screen.
  static constexpr float kCancelX = 640, kCancelY = 670, kCancelRadius = 60;

 private:
  bool m_bCanClick = false;
  float m_fFarthest = 0;  // farthest distance from the cancel button since the aim began
};

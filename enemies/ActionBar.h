#pragma once
// An enemy's action bar: an icon telling what the enemy does in the coming
// round, over a thin time bar that drains with the round clock (8 s).
#include "engine/scene/Node.h"

namespace eng {
class Timeline;
namespace ui {
class LoadingBar;
}
}  // namespace eng

class ActionBar : public eng::Node {
 public:
  enum ActionBarType : int {
    e_actionAttack = 0,       // "attackIn": an attack that can be interrupted
    e_actionForceAttack = 1,  // "forceAttackIn": an attack that cannot be interrupted
    e_actionWait = 2,         // "waitIn"
    e_actionDefense = 3,      // "defenseIn"
    e_actionNone = 4,         // "attackOut": no icon, time bar hidden; the value at creation
  };

  // `type` is an EnemyHpBar::HPType: boss bars (1) are drawn a little larger.
  static ActionBar* create(int width, int type);
  bool init(int width, int type);
  void onEnter() override;
  void onExit() override;

  void setAction(ActionBarType type);
  ActionBarType getCurAction() const { return m_eCurAction; }

  // Observers: "refreshBar" refills the time bar; the first "switchUpdateBar"
  // ("true" or not) starts or stops its countdown.
  void refreshBar(eng::Ref* payload);
  void switchUpdateBar(eng::Ref* payload);
  void updateBarClock(float dt);

  eng::ui::LoadingBar* getTimeBar() const { return m_pTimeBar; }

  static constexpr float kRoundSeconds = 8;

 private:
  using eng::Node::init;
  eng::ui::LoadingBar* m_pTimeBar = nullptr;
  eng::Timeline* m_pIconTimeline = nullptr;  // run by the icon
  ActionBarType m_eCurAction = e_actionNone;
  bool m_bSwitchHandled = false;
};

#pragma once
// The row of sword-style buttons at the bottom of the HUD and, in the tower,
// the soul container. This version keeps what the battle needs before the
// buttons themselves arrive: the chosen style (the light swords), the row's
// slide out of view during an attack, and the soul count.
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

class SwordsBtnUI : public eng::Node {
 public:
  enum ButtonType : int {
    e_swordsBtn = 0,
    e_heavyBtn = 1,
    e_lightSwordsBtn = 2,
    e_lightHeavyBtn = 3,
    e_godSwordsBtn = 4,
    e_godHeavyBtn = 5,
  };

  static SwordsBtnUI* create(eng::Node* uiRoot);
  bool initWithRoot(eng::Node* uiRoot);

  // Keeps the area's button panel of the UI root (removing the other two),
  // chooses the light swords and finds the soul container.
  void start(LevelKind area, eng::Node* uiRoot);
  void chooseBtn(ButtonType type);
  SwordsKind getChooseKind() const { return m_eChooseKind; }
  // up: the row slides back into view; down: out of view (0.1 s).
  void popDownBtn(bool up);
  void setCanClick(bool on) { m_bCanClick = on; }
  bool getCanClick() const { return m_bCanClick; }
  eng::Vec2 getSoulContainerPos() const { return m_soulContainerPos; }
  void clear();

  void addEnemySoul(float amount);
  void clearEnemySoul();

  // Souls collected, 0 to 6 in steps of 0.5; lives across levels.
  static float s_iSoulNum;
  static constexpr float kMaxSouls = 6;

 private:
  SwordsKind m_eChooseKind = e_swords;
  eng::Vec2 m_soulContainerPos;
  bool m_bCanClick = false;
  eng::Node* m_pBtnPanel = nullptr;  // a child of the UI root
  eng::Vec2 m_panelHome;
};

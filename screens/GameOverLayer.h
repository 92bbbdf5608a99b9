#pragma once
// The screen after the hero's death: the game-over animation, one tip about
// the rules of play, and two buttons: back to the title ("return") or the
// same level again ("repeat"). Only the first press counts.
#include <string>

#include "common/GameKinds.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

class LoadingShade;

class GameOverLayer : public eng::Layer {
 public:
  static eng::Scene* createScene(LevelKind area, int totalLevels, int level);
  static GameOverLayer* create(LevelKind area, int totalLevels, int level);
  bool init(LevelKind area, int totalLevels, int level);

  // The tip for this level (GBK), or the empty text when it has none.
  std::string getSpecialTips() const;
  // A random tip of the area (GBK); empty for an unknown area.
  std::string getNormalTips() const;
  void initTips(eng::Node* root);
  void stopBtnAction();
  void backReturn(eng::Ref* sender);

  eng::ui::Widget* getReturnBtn() const { return m_pReturnBtn; }
  eng::ui::Widget* getRepeatBtn() const { return m_pRepeatBtn; }
  // The tip as shown (UTF-8, with its dashes).
  const std::string& getShownTip() const { return m_sShownTip; }

 private:
  using eng::Layer::init;
  eng::ui::Widget* m_pReturnBtn = nullptr;
  eng::ui::Widget* m_pRepeatBtn = nullptr;
  LevelKind m_eArea = e_village;
  int m_iTotalLevels = 9;
  int m_iLevel = 1;
  LoadingShade* m_pLoadingShade = nullptr;
  std::string m_sShownTip;
};

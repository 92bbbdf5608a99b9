#pragma once
// The battle HUD, above the battlefield: the incense-stick round clock along
// the top edge, the cancel circle for aiming, the pause button, the
// sword-light tray and the sword buttons. The world layer reaches the tray
// and the buttons only through this layer.
//
// Rounds: from the first launch of a level the clock burns for 8 s; each time
// it burns out "enemyRoundComp" is posted (every enemy acts once), a sword-qi
// cell is added and the clock starts over.
#include <vector>

#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/scene/Scene.h"
#include "engine/studio/Timeline.h"

namespace eng {
namespace ui {
class LoadingBar;
class Widget;
}  // namespace ui
}  // namespace eng
class SwordsLightUI;
class SwordsBtnUI;

class MainScreenUILayer : public eng::Layer {
 public:
  static constexpr float kRoundTime = 8;  // seconds of one round
  static constexpr float kCancelX = 640, kCancelY = 660;

  static MainScreenUILayer* create(LevelKind area, int level);
  bool initWithLevel(LevelKind area, int level);
  void onEnter() override;
  void onExit() override;

  // --- level ---
  // Builds the UI of a level: root, tray, buttons, clock, cancel button, pause button.
  void newLevelStart(LevelKind area, int level);
  void initUI();
  void initLevelClock();
  void initCancelShootBtn();
  // The round clock: starts with the first launch, stops at the level's end.
  void newLevelScheduleStart();
  void stopTimeRound();
  void updateLevelClock(float dt);
  // Tears the level's UI down (the spark stays for the next level).
  void curLevelOver();
  void setCanClick(bool on);

  // The sword-qi cells a level starts with, and the enchantments its area allows.
  static int initialSwordLights(LevelKind area, int level);
  static std::vector<SwordPropertyKind> allowedSwordLights(LevelKind area);

  // --- the cancel button ---
  // True when the finger at `point` cancels the aim: it lies inside the
  // circle after having been outside it since the aim began.
  bool touchCancelBtn(const eng::Vec2& point);
  void cancelBtnHighLight();
  void cancelBtnStand();
  void cancelBtnDisable();
  void setCancelBtnVisable(bool on);
  void doSetVisiable();

  // --- forwarding to the tray ---
  // The enchantment of the next sword-qi cell, or 4 when none is left.
  SwordPropertyKind getCurSwordLight() const;
  void removeSwordLight();
  void sendSwordsGrooveNum();

  // --- forwarding to the buttons ---
  SwordsKind getCurSwordsKind() const;
  void popDownBtn(bool on);
  void clearEnemySoul();
  eng::Vec2 getSoulContainerPos() const;
  // Observer of "addEnemySoul": the payload is the amount as decimal text.
  void addEnemySoul(eng::Ref* payload);

  void pauseClickEvent(eng::Ref* sender);

  // --- what tests and the world layer may look at ---
  eng::Node* getUIRoot() const { return m_pUIRoot; }
  SwordsLightUI* getSwordsLightUI() const { return m_pSwordsLightUI; }
  SwordsBtnUI* getSwordsBtnUI() const { return m_pSwordsBtnUI; }
  eng::ui::LoadingBar* getLevelClock() const { return m_pLevelClock; }
  eng::Node* getTimeSpark() const { return m_pTimeSpark; }
  eng::Node* getHalo() const { return m_pHalo; }
  eng::Node* getCancelBtn() const { return m_pCancelBtn; }
  eng::Timeline* getCancelTimeline() const { return m_pCancelTimeline.get(); }
  eng::ui::Widget* getPauseBtn() const { return m_pPauseBtn; }
  float getCancelRadius() const { return m_fCancelRadius; }
  bool getCanClick() const { return m_bCanClick; }
  bool isClockRunning() const;

 private:
  bool cancelInside(const char* animation) const;

  // Children of this layer (null when absent).
  eng::Node* m_pUIRoot = nullptr;
  SwordsLightUI* m_pSwordsLightUI = nullptr;
  SwordsBtnUI* m_pSwordsBtnUI = nullptr;
  eng::ui::LoadingBar* m_pLevelClock = nullptr;
  eng::Node* m_pTimeSpark = nullptr;
  eng::RefPtr<eng::Timeline> m_pHaloTimeline;  // runs on m_pHalo
  eng::Node* m_pHalo = nullptr;
  eng::ui::Widget* m_pPauseBtn = nullptr;  // in the UI root
  eng::Node* m_pCancelBtn = nullptr;
  eng::RefPtr<eng::Timeline> m_pCancelTimeline;  // runs on m_pCancelBtn
  float m_fCancelRadius = 0;
  bool m_bCancelShown = false;
  // The largest distance of the finger from the cancel button since it was last disabled.
  float m_fFarthestDistance = 0;
  bool m_bCanClick = false;
  SoundEvent m_roundSound{1};
  SoundEvent m_cancelSound{1};
  SoundEvent m_pauseSound{1};
};

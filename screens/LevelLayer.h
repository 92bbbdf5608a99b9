#pragma once
// The area map between the title and the battle: the four areas on one
// picture, the opened ones live, the others dark. Tapping an open area zooms
// into it and lets its level buttons appear one after another, joined by a
// dotted line; a level button starts that level's battle (on touch-down).
// The return button zooms back out or, from the overview, goes to the title.
// What is open is read from the stored progress when the layer enters.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace eng {
class DrawNode;
class ParticleSystem;
class Timeline;
}  // namespace eng
class LoadingShade;

class LevelLayer : public eng::Layer {
 public:
  enum CurState { e_overview = 0, e_town = 1, e_fire = 2, e_ice = 3, e_tower = 4 };
  enum TouchType { e_began = 0, e_ended = 1 };
  struct TouchNodeInfo {
    eng::Node* touchNode = nullptr;
    eng::Timeline* timeline = nullptr;
    eng::ParticleSystem* particle = nullptr;
  };
  static const int s_iMaxAreaMission = 36;

  static eng::Scene* createScene();
  static LevelLayer* create() { return eng::createAndInit<LevelLayer>(); }
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onEnterTransitionDidFinish() override;
  void update(float dt) override;

  void enterInit();
  void initBG(eng::Node* root);
  void initLevelArea(eng::Node* root);
  // A first run (no area open in the store): one area open, its first level.
  // Whatever starts a battle without the map first (the development entry)
  // calls it too, so that the map never reads the battle's progress as a first run.
  static void seedFirstRunProgress();
  void initAreaMission(eng::Node* container, CurState state, const std::string& prefix, int count);
  void initTouchEvent();

  void touchNode(const eng::Vec2& point, TouchType kind);
  TouchNodeInfo* searchNode(const eng::Vec2& point, std::vector<TouchNodeInfo>& buttons);
  static bool touchInNode(const eng::Vec2& point, eng::Node* node);

  void areaRespondEvent(TouchNodeInfo* button, TouchType kind);
  void missionRespondEvent(eng::Node* node);
  void returnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind);

  void setMissionVisible(CurState state);
  void playMissionAni(CurState state, bool animate, bool appear);
  void missionBtnLight(std::vector<TouchNodeInfo>& buttons, int index, bool appear);
  static void drawMissionLine(const eng::Vec2& from, const eng::Vec2& to, eng::DrawNode* drawer);
  // The dots of that line, 10 apart along it; none for a line straight up or down.
  static std::vector<eng::Vec2> missionLineDots(const eng::Vec2& from, const eng::Vec2& to);
  void areaBtnBreathe();
  void turnFinish();

  // For the tests and the tools.
  CurState getCurState() const { return m_eCurState; }
  bool getCanTouch() const { return m_bCanTouch; }
  bool isAnimating() const { return m_bAnimating; }
  int getLevelCount(const std::string& areaBtnName) const;
  std::vector<TouchNodeInfo>& areaButtons() { return m_vAreaBtns; }
  std::vector<TouchNodeInfo>& levelButtons(CurState state);
  eng::Node* getDarkLevel(CurState state) const;
  eng::Node* getLevelContainer(CurState state) const;
  eng::DrawNode* getLineDrawer(CurState state) const;
  eng::ui::Widget* getReturnBtn() const { return m_pReturnBtn; }
  eng::Timeline* getMainTimeline() const { return m_pMainTimeline; }

 private:
  struct DarkLevel {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
  };
  void stopIdleAreaButtons(bool* allIdle);

  eng::Timeline* m_pMainTimeline = nullptr;
  std::map<std::string, int> m_mapLevelCounts;
  std::map<CurState, eng::Node*> m_mapLevelContainers;
  std::map<CurState, eng::DrawNode*> m_mapLineDrawers;
  std::vector<TouchNodeInfo> m_vAreaBtns;
  std::vector<TouchNodeInfo> m_vLevels[4];  // town, fire, ice, tower
  DarkLevel m_darkLevels[4];
  bool m_bAnimating = false;
  int m_iAnimatedIndex = 0;
  bool m_bAppearing = true;  // the direction of that run
  CurState m_eAnimatedState = e_overview;
  CurState m_eCurState = e_overview;
  bool m_bCanTouch = false;
  TouchNodeInfo* m_pTouchedBtn = nullptr;
  LoadingShade* m_pLoadingShade = nullptr;
  bool m_bGameHaveEnd = false;
  bool m_bBuilt = false;
  eng::ui::Widget* m_pReturnBtn = nullptr;
  eng::Node* m_pRoot = nullptr;
};

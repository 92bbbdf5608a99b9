#pragma once
// The title screen: an animated scene (the hero under the tower with random
// lightning; after the ending a girl in his place and no lightning); a tap
// anywhere leads to the area map, the menu button opens the pause menu in
// its title form, whose exit logs the account out and shows the login screen.
#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "engine/director/Touch.h"
#include "engine/scene/Scene.h"

namespace eng {
class Timeline;
class EventListenerTouchOneByOne;
namespace ui {
class Widget;
}
}  // namespace eng
class LoadingShade;
class GamePauseLayer;

class GameStartLayer : public eng::Layer {
 public:
  static eng::Scene* createScene();
  static GameStartLayer* create() { return eng::createAndInit<GameStartLayer>(); }
  void onEnter() override;
  void onExit() override;

  void enterInitNormalScene();
  void enterInitLastScene();
  void initUIAndEvent(eng::Node* root);
  void initTouchEvent();
  // A timer call-back: flashes one random lightning and schedules the next.
  void lightingCallBack();
  // Widget click handler (inside touch dispatch).
  void btnRespondEvent(eng::Ref* sender);
  // "pauseLayerOut" observer: runs inside the panel's timer, which may remove
  // the panel (the scheduler keeps it alive for the call).
  void onPauseLayerOut(eng::Ref* payload);
  bool onTouchBegan(eng::Touch* touch);
  void onTouchEnded(eng::Touch* touch);

  // For the tests and the tools.
  bool isReady() const { return m_bReady; }
  bool isLastScene() const { return m_bLastScene; }
  GamePauseLayer* getMenuPanel() const { return m_pMenuPanel; }
  eng::ui::Widget* getMenuButton() const { return m_pMenuBtn; }
  eng::Node* getSceneRoot() const { return m_pRoot; }
  int getFlashCount() const { return m_iFlashes; }
  const SoundEvent& getThunderSound() const { return m_thunderSound; }

 private:
  eng::Timeline* m_pBGTimeline = nullptr;
  eng::Timeline* m_pLightingTimeline = nullptr;
  eng::Timeline* m_pSkyLightingTimeline = nullptr;
  std::vector<std::string> m_vLightingNames;
  LoadingShade* m_pLoadingShade = nullptr;
  eng::ui::Widget* m_pMenuBtn = nullptr;
  GamePauseLayer* m_pMenuPanel = nullptr;
  bool m_bReady = false;
  SoundEvent m_thunderSound{1};

  bool m_bBuilt = false;
  bool m_bLastScene = false;
  int m_iFlashes = 0;
  eng::Node* m_pRoot = nullptr;
  eng::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
};

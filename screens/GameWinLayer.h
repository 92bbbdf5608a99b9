#pragma once
// The ending after the last boss: two animated scenes one after the other,
// with music and an earthquake started by frame events of their timelines,
// then the title screen. Entering stores "gameHaveEnd" at once.
#include <string>

#include "audio/SoundEvent.h"
#include "engine/scene/Scene.h"

namespace eng {
class Timeline;
}
class LoadingShade;

class GameWinLayer : public eng::Layer {
 public:
  static eng::Scene* createScene();
  static GameWinLayer* create() { return eng::createAndInit<GameWinLayer>(); }
  void onEnter() override;

  void enterInit();
  // Frame events of both timelines (inside the action step): they start
  // sounds or the shade, never remove the scene's nodes themselves.
  void onFrameEvent(const std::string& frame);
  void runNextAni();
  // The second timeline's last-frame call-back.
  void gameFinish();

  // For the tests and the tools.
  eng::Node* getEndingNode() const { return m_pEndingNode; }
  eng::Timeline* getEndingTimeline() const { return m_pEndingTimeline; }
  int getPart() const { return m_iPart; }
  const SoundEvent& getEarthquakeSound() const { return m_earthquakeSound; }

 private:
  eng::Node* loadPart(const char* file, const char* wideNodes[], int wideCount);

  LoadingShade* m_pLoadingShade = nullptr;
  eng::Node* m_pEndingNode = nullptr;
  eng::Timeline* m_pEndingTimeline = nullptr;
  SoundEvent m_earthquakeSound{1};

  bool m_bBuilt = false;
  bool m_bSwitching = false;  // the change to the second scene has started
  bool m_bFinishing = false;
  int m_iPart = 0;
};

#pragma once
// The pause menu: continue, sound on/off, back to the hall, replay and help
// guide on/off. In the battle it is pushed over the battle scene with the
// battle's picture (scene()); leaving pops it. On the title screen it is a
// child of the title layer (create(nullptr, pos)) and leaving posts
// "pauseLayerOut" with "return" or "exit".
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace eng {
class Timeline;
}

class GamePauseLayer : public eng::Layer {
 public:
  static int s_destFadeAlpha;  // veil opacity of the open panel
  enum ExitKind { kContinue = 0, kHall = 1, kReplay = 2, kNone = 5 };

  // The battle form, always (even when no picture could be taken).
  static eng::Scene* scene(eng::RenderTexture* picture, const eng::Vec2& position);
  // inBattle false: the title-screen form.
  static GamePauseLayer* create(eng::RenderTexture* picture, const eng::Vec2& position, bool inBattle);
  static GamePauseLayer* create(eng::RenderTexture* picture, const eng::Vec2& position) {
    return create(picture, position, picture != nullptr);
  }
  bool init(eng::RenderTexture* picture, const eng::Vec2& position, bool inBattle);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  void fadeIn();
  void fadeOut();
  void btnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind);
  void returnMainScene(float);
  void returnStartScene(float);

  eng::Node* getPanel() const { return m_pPanel; }
  eng::Timeline* getPanelTimeline() const { return m_pPanelTimeline; }
  eng::LayerColor* getVeil() const { return m_pVeil; }
  int getExitKind() const { return m_iExitKind; }
  bool getCanTouch() const { return m_bCanTouch; }
  bool isInBattle() const { return m_bInBattle; }

 private:
  using eng::Layer::init;
  void initPauseLayer(eng::RenderTexture* picture, const eng::Vec2& position);
  void showPair(eng::Node* on, eng::Node* off, bool isOn);

  eng::Node* m_pPanel = nullptr;
  eng::Timeline* m_pPanelTimeline = nullptr;
  eng::LayerColor* m_pVeil = nullptr;
  eng::Node* m_pSoundOn = nullptr;
  eng::Node* m_pSoundOff = nullptr;
  eng::Node* m_pHelpOn = nullptr;
  eng::Node* m_pHelpOff = nullptr;
  bool m_bCanTouch = true;
  bool m_bFadingIn = false;
  bool m_bFadingOut = false;
  float m_fFadeTime = 0;
  float m_fFadeLength = 0;
  int m_iExitKind = kNone;
  bool m_bInBattle = false;
  bool m_bLeft = false;
};

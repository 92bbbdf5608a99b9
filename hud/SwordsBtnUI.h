#pragma once
// The row of sword-style buttons at the bottom of the HUD and, in the tower,
// the soul container that opens the two ultimate styles.
//
// The UI root holds one button panel per area group ("level1Btn" town,
// "level2Btn" fire and ice, "level3Btn" tower); the area's panel is kept.
// Each child of the panel is a button node named after its style
// ("swordsBtn" ... "godHeavyBtn") holding the touch widget "Button" and
// animated by its own timeline-only file under "UI/SwordsBtn/". The chosen
// button decides the style of the next launch; during an attack the row
// slides 200 down out of view.
//
// A button is disabled while its widget's tag is 1000 (enabled: -1). The two
// ultimate buttons open when the container holds six souls.
#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Widget.h"

// One soul mark in a slot of the container.
class SoulPointNode : public eng::Node {
 public:
  static constexpr const char* kFile = "UI/SoulContainer/SoulPointNode.csb";
  // i: the slot, 0 to 5; the mark keeps only its picture "body/Sprite_(i+1)".
  static SoulPointNode* create(int i);
  bool initWithIndex(int i);
  void appear();
  void dispose();
  bool isDisposing() const { return m_bDisposing; }
  eng::Timeline* getTimeline() const { return m_pTimeline.get(); }

 private:
  eng::Node* m_pNode = nullptr;
  eng::RefPtr<eng::Timeline> m_pTimeline;
  bool m_bDisposing = false;
};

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
  static constexpr int kDisabledTag = 1000;
  static constexpr int kEnabledTag = -1;
  static constexpr float kPanelDrop = 200;     // how far the row slides out of view
  static constexpr float kPanelSlide = 0.1f;   // seconds
  static constexpr float kContainerDrop = 70;  // the soul container outside the tower
  static constexpr const char* kContainerFile = "UI/SoulContainer/SoulContainer.csb";

  static SwordsBtnUI* create(eng::Node* uiRoot);
  bool initWithRoot(eng::Node* uiRoot);
  void onEnter() override;
  void onExit() override;

  // Keeps the area's button panel of the UI root (removing the other two),
  // chooses the light swords and finds the soul container.
  void start(LevelKind area, eng::Node* uiRoot);
  void initBtn(eng::Node* panel);
  void initSoulContainer(eng::Node* container);

  void chooseBtn(ButtonType type);
  // A touch on a button that has not ended (yet): shown pressed, or back at rest when cancelled.
  void pressBtn(ButtonType type, bool cancelled);
  // bright: the button is pressed ("click"); otherwise it becomes the chosen one.
  bool setBrightBtn(ButtonType type, bool bright);
  void setEnableBtn(ButtonType type, bool enabled);
  // "swordsBtn" ... "godHeavyBtn"; "" for any other value.
  static const char* getBtnName(int type);
  // The type of a button node's name, or -1.
  static int getBtnType(const std::string& name);
  // Index of the button of that type in the row, or -1.
  int getBtnIndexFromVec(int type) const;
  SwordsKind getChooseKind() const { return m_eChooseKind; }

  // up: the row slides back into view; down: out of view (0.1 s).
  void popDownBtn(bool up);
  void setCanClick(bool on) { m_bCanClick = on; }
  bool getCanClick() const { return m_bCanClick; }
  eng::Vec2 getSoulContainerPos() const { return m_soulContainerPos; }
  void clear();

  void addEnemySoul(float amount);
  void clearEnemySoul();
  void refreshSoulContainer();
  void soulContainerCharge();
  void soulContainerBackCharge();

  void btnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
  void soulContainerRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType event);
  // Observer of "helpChooseBtn": "heavy", "lightSwords" or "lightHeavy".
  void forceChooseBtn(eng::Ref* payload);

  // --- what tests may look at ---
  size_t getBtnCount() const { return m_buttons.size(); }
  eng::ui::Widget* getButton(int type) const;
  eng::Timeline* getBtnTimeline(int type) const;
  eng::ParticleSystem* getGodParticle(int type) const;
  bool isBtnEnabled(int type) const;
  int getBrightBtn() const { return m_iBrightBtn; }
  eng::Node* getBtnPanel() const { return m_pBtnPanel.get(); }
  eng::Timeline* getContainerTimeline() const { return m_pContainerTimeline.get(); }
  // The mark of slot i, or null.
  SoulPointNode* getSoulMark(int i) const;
  size_t getSoulPointCount() const { return m_soulPoints.size(); }
  bool containerInside(const char* animation) const;

  // Souls collected, 0 to 6 in steps of 0.5; lives across levels.
  static float s_iSoulNum;
  static constexpr float kMaxSouls = 6;

 private:
  struct Btn {
    eng::RefPtr<eng::Node> node;                // the button node, a child of the panel
    eng::RefPtr<eng::ui::Widget> button;        // its child "Button"
    eng::RefPtr<eng::Timeline> timeline;        // runs on the node
    eng::RefPtr<eng::ParticleSystem> particle;  // god buttons: "bg_0/Particle_1"
    int type = -1;
  };
  Btn* findBtn(int type);
  const Btn* findBtn(int type) const;
  static bool disabled(const Btn& b);
  static void play(const Btn& b, const char* animation, bool loop);
  void stopGodParticles();
  void postTip(const std::string& utf8);

  std::vector<Btn> m_buttons;
  SwordsKind m_eChooseKind = e_swords;
  int m_iBrightBtn = -1;
  std::vector<eng::RefPtr<eng::Node>> m_soulPoints;     // slots of the container
  std::vector<eng::RefPtr<SoulPointNode>> m_soulMarks;  // index = slot; null until needed
  eng::RefPtr<eng::Node> m_pContainer;
  eng::RefPtr<eng::Timeline> m_pContainerTimeline;  // null outside the tower
  eng::Vec2 m_soulContainerPos;
  bool m_bCanClick = false;
  eng::RefPtr<eng::Node> m_pBtnPanel;  // a child of the UI root
  eng::Vec2 m_panelHome;
  SoundEvent m_changeSound{1};
  SoundEvent m_lackSound{1};
};

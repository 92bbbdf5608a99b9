#pragma once
// The sword groove: the wheel of six sword slots on the hero's back that
// shows the sword-qi cells of the HUD's tray as small swords coloured by
// their enchantment (plain, fire, ice). The tray tells it by notification
// ("addLight", "removeLight", "clearLight"); the world layer posts "closeAdd"
// with "true" when the level is won or the hero dies, after which added
// lights are ignored until a "closeAdd" with anything else. Spending a light
// fades the front sword out and turns the wheel one step.
//
// The wheel's timeline holds the six turns "move6To1", "move1To2" ...
// "move5To6" one after the other; the front slot is read from its frame.
#include <string>
#include <vector>

#include "common/GameKinds.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

// One slot's sword.
class SwordKindNode : public eng::Node {
 public:
  static constexpr const char* kFile = "player/Swords/SwordsGroove/SwordNode/SwordNode.csb";

  static SwordKindNode* create() { return eng::createAndInit<SwordKindNode>(); }
  bool init() override;

  // Lights the slot with a kind: "<Kind>Appear" once, then "<Kind>Stand".
  void appear(SwordPropertyKind kind);
  void stand();
  // Fades the sword out ("<Kind>Dispose"), then hides it; once only.
  void dispose();
  void removeToGroove();
  // The front slot draws above the others.
  void setTopDraw(bool top);

  const std::string& getKindName() const { return m_kindName; }
  bool isDisposing() const { return m_bDisposing; }
  eng::Timeline* getTimeline() const { return m_pSwordTimeline.get(); }
  eng::ParticleSystem* getParticle() const { return m_pParticle; }

 private:
  eng::RefPtr<eng::Node> m_pSwordNode;
  eng::RefPtr<eng::Timeline> m_pSwordTimeline;
  bool m_bDisposing = false;
  std::string m_kindName = "Normal";
  eng::ParticleSystem* m_pParticle = nullptr;
};

class SwordsGroove : public eng::Node {
 public:
  static constexpr int s_iTotalGrooves = 6;
  static constexpr const char* kFile = "player/Swords/SwordsGroove/SwordsGroove.csb";

  static SwordsGroove* create() { return eng::createAndInit<SwordsGroove>(); }
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // The slot (1 to 6) at the front of the wheel; -1 when none is.
  int getGrooveFrontIndex() const;
  void addLightToGroove(SwordPropertyKind kind);
  void removeLightToGroove();
  void clearAllGrooves();
  // Turns the wheel one slot on from the front one.
  void grooveMove();

  // Handlers of "addLight", "removeLight", "clearLight" and "closeAdd".
  void onAddLight(eng::Ref* payload);
  void onRemoveLight(eng::Ref* payload);
  void onClearLights(eng::Ref* payload);
  void closeAddLight(eng::Ref* payload);

  int getLightCount() const { return m_iLightCount; }
  bool isAddClosed() const { return m_bCloseAdd; }
  SwordKindNode* getKindNode(int slot) const { return slot >= 1 && slot <= 6 ? m_kindNodes[slot - 1] : nullptr; }
  eng::Timeline* getTimeline() const { return m_pGrooveTimeline.get(); }
  const std::vector<int>& getMoveFrames() const { return m_moveFrames; }

 private:
  eng::RefPtr<eng::Node> m_pGrooveNode;
  eng::RefPtr<eng::Timeline> m_pGrooveTimeline;
  std::vector<SwordKindNode*> m_kindNodes;  // children of the wheel's slots
  std::vector<int> m_moveFrames;
  int m_iLightCount = 0;
  bool m_bCloseAdd = false;
};

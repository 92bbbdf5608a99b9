#pragma once
// The hero's sword qi: a queue of at most six cells, each with the
// enchantment the sword launched from it will carry. Every launch uses the
// front cell; every round adds one at the back. The tray draws nothing: it
// announces each change ("addLight", "removeLight", "clearLight", "closeAdd")
// and the sword groove behind the hero shows the cells as lights.
#include <deque>
#include <vector>

#include "common/GameKinds.h"
#include "engine/scene/Node.h"

// What getCurKind answers for an empty tray: nothing can be launched.
constexpr SwordPropertyKind kNoSwordLight = e_noSwordLight;

class SwordsLightUI : public eng::Node {
 public:
  static constexpr size_t kMaxLights = 6;

  // The UI root is where the tray belongs; it draws nothing on it.
  static SwordsLightUI* create(eng::Node* uiRoot);
  bool initWithRoot(eng::Node* uiRoot);

  // Start of a level: new cells are drawn from `allowed`; `n` cells are added
  // silently (the groove hears of them through sendSwordsGrooveNum).
  void initStart(const std::vector<SwordPropertyKind>& allowed, int n);
  // One cell more, unless the tray is full; `announce` posts "addLight".
  void addLight(bool announce);
  // Uses the front cell ("removeLight"); nothing on an empty tray.
  void removeLight();
  // The enchantment of the front cell, or kNoSwordLight.
  SwordPropertyKind getCurKind() const;
  // One of the allowed enchantments, evenly; normal when none is allowed.
  SwordPropertyKind getRandomType() const;
  void clear();
  // "clearLight", then one "addLight" per cell from front to back.
  void sendSwordsGrooveNum();

  const std::deque<SwordPropertyKind>& getLights() const { return m_dequeLights; }

 private:
  std::deque<SwordPropertyKind> m_dequeLights;
  std::vector<SwordPropertyKind> m_vecAllowedKinds;
};

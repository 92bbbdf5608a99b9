#pragma once
// One kind of timed pick-up (healing grass or sword rune): its places and
// timing read from the map, its pick-ups on the field. It arrives with the
// pick-up issue; until then its operations do nothing and nothing appears.
#include <string>

#include "app/GlobalOperationsManager.h"
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
class TMXObjectGroup;
}  // namespace eng
class PropsBase;

class SubPropsManager : public eng::Node {
 public:
  // Set once the pick-up help was asked for; the global manager's
  // clearHelpMap clears it.
  static inline bool s_bHaveShowHelp = false;

  static SubPropsManager* create(PropsKind kind) { return eng::createAndInit<SubPropsManager>(kind); }
  // Registers the help flag with the global manager, whose clearHelpMap resets it.
  bool init(PropsKind kind) {
    m_eKind = kind;
    GlobalOperationsManager::addHelpShownFlag(&s_bHaveShowHelp);
    return Node::init();
  }
  PropsKind getKind() const { return m_eKind; }

  void addRandomlyPosVec(eng::TMXObjectGroup* group) {}
  void addRandomlyPosVec(eng::TMXObjectGroup* group, const std::string& type) {}
  void setScheduleTime(eng::TMXObjectGroup* group, const std::string& key) {}
  void scheduleTimeParsing(const std::string& text) {}
  void randomlyGeneratedPropsStart() {}
  void firstGeneratePropsCallBack(float) {}
  void generatePropsCallBack(float) {}
  // The free place drawn and marked taken; -1 while there are no places.
  int searchRandomPos() { return -1; }
  void addBleedGlass(int index, float lifetime) {}
  void addSwordFu(int index, float lifetime) {}
  PropsBase* searchCollisionProps(eng::PhysicsBody* body) const { return nullptr; }
  void dealCollisionHappen(PropsBase* props) {}
  void curPropsDead(PropsBase* props, int index) {}
  void clearCurProps() {}

 private:
  using eng::Node::init;
  PropsKind m_eKind = e_bleedingGrass;
};

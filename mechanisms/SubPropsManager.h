#pragma once
// One kind of timed pick-up (healing grass or sword rune): its places and
// timing read from the map's "propsPos" group, its pick-ups on the field.
// From level start it makes one after the first delay and then one every
// interval, each on a free place drawn at random, each living for the
// lifetime. The timing is the group's "RecoverTime" / "SwordsTime" property,
// "first|interval|lifetime" in seconds; without one it is 10|20|9 for the
// first level of a battle scene and 10|20|10 for the later ones.
#include <string>
#include <vector>

#include "app/GlobalOperationsManager.h"
#include "common/GameKinds.h"
#include "engine/core/InsertionSet.h"
#include "engine/scene/Node.h"
#include "mechanisms/PropsBase.h"

namespace eng {
class PhysicsBody;
class TMXObjectGroup;
}  // namespace eng

class SubPropsManager : public eng::Node, public PropsActionListener {
 public:
  // Set once the pick-up help was asked for; the global manager's
  // clearHelpMap clears it.
  static inline bool s_bHaveShowHelp = false;
  static constexpr float kHelpDelay = 0.7f;

  static SubPropsManager* create(PropsKind kind) { return eng::createAndInit<SubPropsManager>(kind); }
  // Registers the help flag with the global manager, whose clearHelpMap resets it.
  bool init(PropsKind kind);
  PropsKind getKind() const { return m_eKind; }

  void addRandomlyPosVec(eng::TMXObjectGroup* group);
  void addRandomlyPosVec(eng::TMXObjectGroup* group, const std::string& type);
  void setScheduleTime(eng::TMXObjectGroup* group, const std::string& key);
  // "first|interval|lifetime"; fewer than three parts change nothing; a part
  // that is no number reads 0. A negative or absurd value is refused (logged).
  void scheduleTimeParsing(const std::string& text);
  void randomlyGeneratedPropsStart();
  void firstGeneratePropsCallBack(float);
  void generatePropsCallBack(float);
  // The free place drawn and marked taken; -1 when there are no places or
  // none is free (that generation is skipped).
  int searchRandomPos();
  void addBleedGlass(int index, float lifetime);
  void addSwordFu(int index, float lifetime);
  PropsBase* searchCollisionProps(eng::PhysicsBody* body) const;
  void dealCollisionHappen(PropsBase* props);
  void curPropsDead(PropsBase* props, int index) override;
  void clearCurProps();

  bool hasPlaces() const { return m_bHavePos; }
  const std::vector<PropsPosAndSize>& getPlaces() const { return m_places; }
  const std::vector<bool>& getFree() const { return m_free; }
  float getFirstDelay() const { return m_fFirst; }
  float getInterval() const { return m_fInterval; }
  float getLifetime() const { return m_fLifetime; }
  const eng::InsertionSet<PropsBase*>& getCurProps() const { return m_curProps; }

 private:
  using eng::Node::init;
  eng::InsertionSet<PropsBase*> m_curProps;  // children of this node
  bool m_bHavePos = false;
  std::vector<PropsPosAndSize> m_places;
  std::vector<bool> m_free;
  PropsKind m_eKind = e_bleedingGrass;
  float m_fFirst = 10;
  float m_fInterval = 20;
  float m_fLifetime = 9;
};

#pragma once
// The timed pick-ups of the battle: one sub-manager per kind (healing grass,
// then sword rune), fed from the map's "propsPos" group when a level's map
// is loaded, started when its play begins, cleared when it ends.
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
}
class PropsBase;
class SubPropsManager;

class PropsManager : public eng::Node {
 public:
  static PropsManager* create() { return eng::createAndInit<PropsManager>(); }
  bool init() override;
  void propsGenerate();
  void generateProps() { propsGenerate(); }
  void levelStart() { randomlyGeneratedPropsStart(); }
  void randomlyGeneratedPropsStart();
  void levelOver() { clearCurProps(); }
  void clearCurProps();
  // The pick-up of that kind whose body is `body`, or null.
  PropsBase* searchCollisionProps(eng::PhysicsBody* body, PropsKind kind) const;
  // Takes it. Runs inside a contact callback (see PropsBase::dealCollisionHappen).
  void dealCollisionHappen(PropsBase* props, PropsKind kind);
  SubPropsManager* getSubManager(PropsKind kind) const;

 private:
  SubPropsManager* m_pGrass = nullptr;
  SubPropsManager* m_pRune = nullptr;
};

#pragma once
// The sword lights of a sword rune. When a sword takes a rune, an
// eight-trigram disc opens where the rune was and, for 3 s (30 ticks of
// 0.1 s), shoots a homing light at a random enemy on each tick at which
// there is one. A second rune while the disc is open starts the 30 ticks
// again at the new place. The world layer clears it between levels.
#include "engine/core/InsertionSet.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

#include "swords/SwordLight.h"

class EnemyManager;
namespace eng {
class PhysicsBody;
}

class SwordLightManager : public eng::Node {
 public:
  static constexpr const char* kBaGuaFile = "Effects/BaGuaSwords/Bagua.csb";
  static constexpr float kTick = 0.1f;
  static constexpr int kTicks = 30;

  static SwordLightManager* create() { return eng::createAndInit<SwordLightManager>(); }
  bool init() override;
  void onExit() override;

  // A sword struck a sword rune at `pos`. May run inside a contact callback:
  // it schedules the emitter; the lights come on later ticks.
  void shootSwordLights(const eng::Vec2& pos, EnemyManager* enemyManager);
  void swordEmitter();
  void emitterCallBack(float);
  // The light whose body is `body`, or null.
  SwordLight* searchCollisionSwordLight(const eng::PhysicsBody* body) const;
  // The light is done: hit something (withEffect) or left through the border.
  void dealCollisionHappen(SwordLight* light, bool withEffect);
  void clearCurSwordLights();
  void levelOver() { clearCurSwordLights(); }

  void initBaGua();
  void showBaGua();
  void standBaGua();
  void hideBaGua();

  bool isEmitting() const { return m_bEmitting; }
  int getEmitCount() const { return m_iEmitCount; }
  size_t getLightCount() const { return m_swordLights.size(); }
  // In the order they came on (a set by address would differ from run to run).
  using LightSet = eng::InsertionSet<eng::RefPtr<SwordLight>>;
  const LightSet& getLights() const { return m_swordLights; }
  eng::Node* getBaGua() const { return m_pBaGua.get(); }
  eng::Timeline* getBaGuaTimeline() const { return m_pBaGuaTimeline.get(); }

 private:
  void closeBaGua();

  eng::RefPtr<eng::Node> m_pBaGua;
  eng::RefPtr<eng::Timeline> m_pBaGuaTimeline;
  eng::Vec2 m_emitterPos;
  EnemyManager* m_pEnemyManager = nullptr;
  bool m_bEmitting = false;
  int m_iEmitCount = 0;
  LightSet m_swordLights;
};

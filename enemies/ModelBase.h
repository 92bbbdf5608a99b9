#pragma once
// A boss part: one limb or body of a boss that fights on its own. It drives
// one node of its boss's studio scene (the model node) with a timeline of
// its own file, carries its hit points and bars, and puts physics boxes on
// the collision bones along its body path: "HurtCollision" boxes can be hurt
// (tag 24), "NormalCollision" boxes are armour (tag 32). Every frame the
// boxes follow the animated bones.
//
// A part charges one round and acts the next. While it charges, a hit that
// breaks through one segment of its health bar interrupts it. The boss
// forwards rounds, damage and the hero's position to its parts; the parts are
// children of the boss, not enemies of the manager.
#include <functional>
#include <string>
#include <vector>

#include "enemies/EnemyBase.h"

namespace eng {
class ParticleSystem;
}

class ModelBase : public EnemyBase {
 public:
  static constexpr const char* kChargeFile = "Effects/BossCharge/charge.csb";

  struct ModelBodyinfo {
    eng::Node* node = nullptr;    // on the body path, in the boss's scene
    eng::Node* bone = nullptr;    // its "NormalCollision" or "HurtCollision" child
    eng::Node* holder = nullptr;  // a child of the part, carries the box
    eng::PhysicsBody* body = nullptr;
    bool hurt = false;
  };

  virtual bool isCharge() const = 0;
  virtual void forceStand() = 0;
  // Forces a charge at the next choice; false (and nothing) for a dead part.
  virtual bool nextDoCharge();
  virtual void die();
  // The end of the death animation: the part is dead for its boss.
  virtual void dieMarkCallBack();

  std::vector<eng::Vec2> getEnemyPosition() const override;
  // A hit on one of the part's boxes: nothing for a dead part or while it is
  // untouchable after an interruption; else the damage, then `hurt` or `die`.
  // Runs inside a physics contact: it plays animations and sounds only.
  void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor, CollisionObjectKind kind) override;
  void dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody* body) override;
  void addProgressBar(eng::Node* node, int hpType) override;
  void pauseCurrentAction() override;
  void resumeCurrentAction() override;
  void setEnemyInvalid() override {}
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // Alive and not dying: what the boss counts.
  bool isAlive() const { return m_bAlive && !m_bDying; }
  float getBodyRotation() const { return m_fBodyRotation; }
  void stopAction();
  void setChargeEnable(bool on);
  void setHurtBodyEnable(bool on);
  void setDiePlistEnable(bool on);
  // Colour channels from 0 to 1: (0, 1, 0) is pure green.
  void addDiePlist(eng::ParticleSystem* particle, float r, float g, float b);
  void setCascadeOpacityEnabledForNode(eng::Node* node, float seconds, bool fadeOut);
  void setCascadeOpacityDirectForNode(eng::Node* node, float opacity);
  // Whether a hit from `before` to `after` HP reached or crossed a segment boundary.
  bool isBoundaryHurt(int before, int after) const;

  eng::Node* getModelNode() const { return m_pModelNode; }
  eng::Timeline* getModelTimeline() const { return m_pModelTimeline.get(); }
  eng::Node* getHurtHolder() const { return m_pHurtHolder; }
  eng::Node* getHurtBone() const { return m_pHurtBone; }
  const std::vector<ModelBodyinfo>& getBodyInfos() const { return m_vecBodyInfos; }
  eng::Node* getChargeNode() const { return m_pChargeNode; }
  eng::Node* getPropertyHolder() const { return m_pPropertyHolder; }
  bool getChargeNext() const { return m_bChargeNext; }
  bool getHurtBodyEnabled() const { return m_bHurtBodyEnabled; }
  bool getDying() const { return m_bDying; }
  const std::vector<eng::ParticleSystem*>& getDieParticles() const { return m_vecDieParticles; }
  // Moves the boxes onto their bones now (also done every frame).
  void updateBodies();
  // The hurt sound when the hit broke a segment; a charging part is
  // interrupted then (and only then).
  void hurt(int damage);

 protected:
  bool init(eng::Node* modelNode, const eng::Vec2& heroPos, const std::string& timelineFile,
            const std::vector<std::string>& bodyPath, int hp);
  void playOnce(const std::string& animation, std::function<void()> then);
  void playLoop(const std::string& animation);
  // After die(), for a part that dies by its "die" animation: the action bar
  // hidden, the model timeline's callbacks dropped, the sword properties
  // cleared, then "die" with the dead mark at its end.
  void playDeath();
  // A segment-breaking hit while charging: the part's own way of stopping.
  virtual void interrupt() = 0;
  // One info line "boss part NODE: what" (the model node's name).
  void logAct(const std::string& what) const;
  // A part's choice in a round when nothing else is owed: the charge promised
  // for this round comes first (and is spent); else, when it may choose, an
  // even draw (the floor of twice a draw) charges on 1.
  bool chargesThisRound(bool mayChoose = true);

  eng::Node* m_pModelNode = nullptr;  // in the boss's scene
  eng::RefPtr<eng::Timeline> m_pModelTimeline;
  eng::Node* m_pHurtHolder = nullptr;
  eng::Node* m_pHurtBone = nullptr;
  std::vector<ModelBodyinfo> m_vecBodyInfos;
  float m_fBodyRotation = 0;
  eng::Node* m_pChargeNode = nullptr;
  eng::RefPtr<eng::Timeline> m_pChargeTimeline;
  std::vector<eng::ParticleSystem*> m_vecChargeParticles;
  bool m_bChargeNext = false;
  std::vector<eng::ParticleSystem*> m_vecDieParticles;
  eng::Node* m_pPropertyHolder = nullptr;
  SoundEvent m_hurtSound{1};
  bool m_bDying = false;  // death animation playing
  bool m_bHurtBodyEnabled = true;

 private:
  using EnemyBase::init;
  void initBody(const std::vector<std::string>& bodyPath);
  void createModelBodyinfo(eng::Node* node);
};

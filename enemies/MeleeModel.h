#pragma once
// A boss part that strikes: a hand or a body that charges one round
// ("charge1", then "charge2" looping) and strikes the next ("attack").
// Optionally it has an attack object, a separate node of the boss's scene
// with its own timeline whose "body" > "NormalCollision" bone is the hitting
// box: it charges in three stages while the part charges, and strikes with
// the part, at the hero's place when the part tracks the hero. The blow
// reaches the hero through the boss when this box (or the part's) touches
// him.
#include <array>
#include <string>
#include <vector>

#include "enemies/ModelBase.h"

// What a striking part is: its files and where its boxes are. The nodes it
// is made on come with `create`.
struct MeleeModelDef {
  std::string timelineFile;            // runs on the part's node
  std::string attackTimelineFile;      // runs on the attack object ("" for none)
  std::vector<std::string> bodyPath;   // node names from the part's node to its boxes
  int hp = 100;
  bool trackHero = false;              // the attack object strikes at the hero's place
  float heroRaise = 0;                 // the hero's place it is given is raised by this
};

class MeleeModel : public ModelBase {
 public:
  enum State : int { e_standing = 0, e_charging = 1, e_hurt = 2, e_striking = 3, e_dead = 4, e_initial = 5 };
  static constexpr float kAttackFadeSeconds = 1.3f;

  // `attackNode` may be null (no attack object).
  static MeleeModel* create(eng::Node* modelNode, eng::Node* attackNode, const eng::Vec2& heroPos,
                            const MeleeModelDef& def);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void updateHeroPos(const eng::Vec2& pos) override;
  void doAction() override;
  void attackHero() override;
  void collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const override;
  bool isCharge() const override { return m_iState == e_charging; }
  void forceStand() override { stand(); }
  void die() override;

  void chooseAction();
  void charge();
  void stand();
  void hurt(int damage);
  // The round after the charge: the attack object plays to the end of its
  // "chargeFull", then the strike.
  void chargeAniToAttack();
  // "bossMeleeOnShield": the blow met the raised shield. Posted by the hero
  // while a boss box touches him, so it runs inside a physics contact: it
  // plays the attack object's timeline and switches its box off (applied
  // when the step ends), nothing more.
  void attackHeroOnShield();
  void setTrackHero(bool on) { m_bTrackHero = on; }
  // Loads the sounds by number (0: none).
  void setSounds(int charge, int chargeFull, int strike, int hurt);

  int getState() const { return m_iState; }
  bool getTrackHero() const { return m_bTrackHero; }
  eng::Node* getAttackNode() const { return m_pAttackNode; }
  eng::Timeline* getAttackTimeline() const { return m_pAttackTimeline.get(); }
  eng::PhysicsBody* getAttackBody() const { return m_pAttackBody; }
  // The start of "charge1" and the ends of "charge1", "charge2", "charge3".
  const std::array<int, 4>& getChargeFrames() const { return m_chargeFrames; }

 protected:
  void interrupt() override;

 private:
  bool initMelee(eng::Node* modelNode, eng::Node* attackNode, const eng::Vec2& heroPos, const MeleeModelDef& def);
  void initAttackNode(eng::Node* node, const std::string& timelineFile);
  void attackNodeChargeFull();
  void attackNodeStand();
  void stopAttackNode();
  void playAttackNode(const std::string& animation, bool loop);

  int m_iState = e_initial;
  bool m_bTrackHero = false;
  float m_fHeroRaise = 0;
  eng::Node* m_pAttackNode = nullptr;  // in the boss's scene
  eng::RefPtr<eng::Timeline> m_pAttackTimeline;
  eng::Node* m_pAttackBone = nullptr;
  eng::Node* m_pAttackHolder = nullptr;  // a child, carries the hitting box
  eng::PhysicsBody* m_pAttackBody = nullptr;
  eng::Vec2 m_attackHome;                // where the attack object waits
  eng::Vec2 m_modelHome;
  std::array<int, 4> m_chargeFrames{};
  SoundEvent m_chargeSound{1};
  SoundEvent m_chargeFullSound{1};
  SoundEvent m_strikeSound{1};
};

#pragma once
// The base of every enemy: monsters, bosses and boss parts. It holds what
// they share: hit points, resistance and attack power, the alive flag, the
// look (a studio file and its timeline), the box body, the health and action
// bars, the ground shadow, the white hit flash, the fire and ice effects that
// stick to it, the attack notification and the death routine. The round's
// move, the reaction to damage, the attack and the shut-down are the
// subclass's.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "common/GameMessages.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

namespace eng {
class PhysicsBody;
class Sprite;
}  // namespace eng
class EnemyHpBar;
class ActionBar;

// One enchantment effect playing on an enemy: its holder node and its timeline.
struct ProvertyInfo {
  eng::RefPtr<eng::Node> holder;
  eng::RefPtr<eng::Timeline> timeline;
};

class EnemyBase : public eng::Node, public EnemyAttacker {
 public:
  // Property flags.
  static constexpr int kBurning = 1;
  static constexpr int kFrozen = 2;

  // Builds the body (when `withBody`) on `bodyNode`, collects the highlight
  // leaves of the look and shows the appear effect. The subclass has made
  // its look and set its numbers before. `value` and `flag` are not used here.
  virtual bool init(const eng::Size& bodySize, const eng::Vec2& heroPos, float value, eng::Node* bodyNode,
                    bool withBody, bool flag);
  // Where swords and sword lights should aim.
  virtual std::vector<eng::Vec2> getEnemyPosition() const;
  // Appends the bodies that take hits to `out` (a boss's part is known by
  // its first); takes no memory once `out` has room, so the contact
  // callbacks that look bodies up keep a list and pass it.
  virtual void collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const;
  // The same in a new list.
  std::vector<eng::PhysicsBody*> getEnemyPhysicsBodys() const;
  virtual void updateHeroPos(const eng::Vec2& pos) { m_heroPos = pos; }
  virtual void dealCollisionWithSwordProperty(SwordPropertyKind kind, eng::PhysicsBody* body);
  // Damage arrived: attack power x factor, rounded to the nearest integer.
  virtual void dealCollisionWithWeapon(int attack, eng::PhysicsBody* body, float factor,
                                       CollisionObjectKind kind) = 0;
  virtual void attackHero() = 0;
  // Switches the enemy off for good: body disabled, its and its look's actions
  // stopped, the timeline paused without callbacks, every timer cancelled.
  // Enemies with more timelines add theirs.
  virtual void setEnemyInvalid();
  // Loads the look and its timeline from `file`, standing ("stand" looping) at
  // `pos` with the given scale (wide-screen corrected); false when the file fails.
  bool loadLook(const char* file, float scale, const eng::Vec2& pos);
  // The look's timeline: an animation looping (no end call-back), or once
  // with `then` at its last frame.
  void playLoop(const std::string& animation);
  void playOnce(const std::string& animation, std::function<void()> then);
  virtual void dealCollisionWithHero(eng::PhysicsBody* body) {}
  virtual void addProgressBar(eng::Node* node, int hpType);
  virtual void addActionBar(eng::Node* node, float yOffset, int hpType);
  // The hero blocked the attack.
  void attackFailAction() override {}

  virtual int getMaxHP() const { return m_iMaxHP; }
  virtual void setMaxHP(int v) { m_iMaxHP = v; }
  virtual int getResistance() const { return m_iResistance; }
  virtual void setResistance(int v) { m_iResistance = v; }
  virtual int getATK() const { return m_iATK; }
  virtual void setATK(int v) { m_iATK = v; }
  virtual bool getAlive() const { return m_bAlive; }
  virtual void setAlive(bool v) { m_bAlive = v; }
  // The enemy's move for this round.
  virtual void doAction() = 0;
  virtual void pauseCurrentAction();
  virtual void resumeCurrentAction();

  // --- shared, not virtual ---
  // Once per enemy round: a frozen enemy loses its round.
  void action();
  // Posts "attackHeroSuccess"; called at the frame where the blow lands.
  void attackHeroSucceed(int attack, CollisionObjectKind kind);
  // HP may go below zero: subclasses test HP > 0 afterwards.
  void subHP(int damage);
  // Alive off, die effect, actions and timers stopped, souls in the tower, effects cleared.
  void curEnemyDead();
  // The first step of a monster's own death: look hidden, body off, the look's
  // frame-event and last-frame call-backs cleared (safe inside one of them).
  void hideDeadLook();
  // A walking monster stops: the move tagged `moveTag` on the look, and its per-frame update.
  void stopWalking(int moveTag);
  void initShadow(eng::Node* node, float widthScale, const eng::Vec2& offset);
  void setShadowVisible(bool visible);

  void addSwordProvertyAni(SwordPropertyKind kind, eng::Node* node);
  void provertyAniFrameEvent(const std::string& eventName);
  void provertyCallBack(SwordPropertyKind kind);
  void clearProverty();

  void searchHightImageAdd(eng::Node* node);
  void addHightImage(eng::Node* node);
  void showHightImage();
  void hideHightImage();

  int getHP() const { return m_iHP; }
  int getPropertyFlags() const { return m_iPropertyFlags; }
  bool isFrozen() const { return (m_iPropertyFlags & kFrozen) != 0; }
  bool getDropSouls() const { return m_bDropSouls; }
  eng::Node* getLookNode() const { return m_pLookNode; }
  eng::Timeline* getCurTimeline() const { return m_pCurTimeline.get(); }
  eng::PhysicsBody* getPhysicsBody() const { return m_pPhysicsBody; }
  EnemyHpBar* getHpBar() const { return m_pHpBar; }
  ActionBar* getActionBar() const { return m_pActionBar; }
  const eng::Vec2& getHeroPos() const { return m_heroPos; }
  const std::deque<ProvertyInfo>& getBurnQueue() const { return m_burnQueue; }
  const std::deque<ProvertyInfo>& getFreezeQueue() const { return m_freezeQueue; }
  const std::vector<eng::Node*>& getHighLightImages() const { return m_vecHighLightImages; }

  // Damage to take from an attack and its factor.
  static int damageOf(int attack, float factor);

 protected:
  using eng::Node::init;

  int m_iMaxHP = 100;
  int m_iResistance = 80;
  int m_iATK = 50;
  bool m_bAlive = false;
  eng::Node* m_pLookNode = nullptr;          // a child
  eng::RefPtr<eng::Timeline> m_pCurTimeline;  // run by the look; kept while its actions stop
  int m_iHP = 100;
  eng::Size m_bodySize;
  eng::PhysicsBody* m_pPhysicsBody = nullptr;  // held by the body node
  eng::Vec2 m_heroPos;
  int m_iPropertyFlags = 0;
  EnemyHpBar* m_pHpBar = nullptr;
  ActionBar* m_pActionBar = nullptr;
  std::deque<ProvertyInfo> m_burnQueue;
  std::deque<ProvertyInfo> m_freezeQueue;
  eng::Node* m_pBodyNode = nullptr;
  bool m_bDropSouls = true;
  std::vector<eng::Node*> m_vecHighLightImages;  // leaves of the look
  eng::Node* m_pHighLightHolder = nullptr;       // a child, runs the flash timer
  eng::RefPtr<eng::Action> m_highLightTimer;     // that timer, made at the first hit and run again
  eng::Sprite* m_pShadow = nullptr;              // a child of the look
  SoundEvent m_propertySound{1};
  SoundEvent m_freezeSound{1};
};

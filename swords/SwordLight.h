#pragma once
// A homing sword light released by a sword rune: it grows out of the rune's
// disc, flies to an enemy along a randomly bent curve and, when the curve
// ends, flies on straight at its last speed. It hurts an enemy it touches
// and vanishes; it destroys a projectile it touches; it vanishes at the
// world border. It flies through platforms and walls.
#include "audio/SoundEvent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"

class SwordLight : public eng::Node {
 public:
  static constexpr const char* kFile = "player/Swords/NormalSwords/SwordFuLight.csb";
  static constexpr float kBodyDelay = 0.1f;
  static constexpr float kGrowTime = 0.3f;

  static SwordLight* create(const eng::Vec2& start, const eng::Vec2& target, float scale);
  virtual bool init(const eng::Vec2& start, const eng::Vec2& target, float scale);
  virtual bool getAlive() const { return m_bAlive; }
  virtual void setAlive(bool v) { m_bAlive = v; }
  virtual int getATK() const { return m_iATK; }
  virtual void setATK(int v) { m_iATK = v; }

  void initSwordLightBody(float);
  void bezierMoveAction();
  // It vanishes (with a spark when `withEffect`). Runs inside a contact
  // callback: it disables the body (deferred) and starts a fade.
  void setSwordLightInvalid(bool withEffect);
  void update(float dt) override;

  eng::PhysicsBody* getBody() const { return m_pLightBody.get(); }
  eng::Node* getLightNode() const { return m_pLightNode.get(); }
  bool isMoving() const { return m_bMoving; }
  const eng::Vec2& getTargetPos() const { return m_targetPos; }
  const eng::Vec2& getVelocity() const { return m_velocity; }
  // The curve's two control points (after bezierMoveAction).
  const eng::Vec2& getControl1() const { return m_control1; }
  const eng::Vec2& getControl2() const { return m_control2; }

 private:
  eng::RefPtr<eng::Node> m_pLightNode;
  eng::RefPtr<eng::PhysicsBody> m_pLightBody;
  bool m_bAlive = true;
  int m_iATK = 30;
  eng::Vec2 m_targetPos;
  eng::Vec2 m_startPos;
  bool m_bMoving = false;
  eng::Vec2 m_lastPos;
  eng::Vec2 m_velocity;
  SoundEvent m_soundEvent{1};
  eng::Vec2 m_control1, m_control2;
};

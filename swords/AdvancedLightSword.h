#pragma once
// The advanced light sword: the leader of a launch (a turret that halts in
// the air and fires at the finger) and the small swords it fires. One
// picture for both; the leader hides "body/shotSword", a fired sword hides
// "body/lightSword" and "body/shotAni".
#include "engine/core/Math.h"
#include "swords/SwordBase.h"

namespace eng {
class MotionStreak;
}

class AdvancedLightSword : public SwordBase {
 public:
  static constexpr const char* kPicture = "player/Swords/AdvancedSwords/AdvancedSword.csb";
  static constexpr const char* kTailTexture = "CustomResource/hero/swords/steak.png";
  static constexpr const char* kName = "AdvancedLightSword";
  static constexpr float kTailStroke = 9;
  static constexpr eng::Color3B kTailColor{152, 245, 255};
  // The speed of the final throw.
  static constexpr float s_maxSpeed = 600;

  // pos: the grip; rotation in degrees, clockwise.
  static AdvancedLightSword* create(const eng::Vec2& pos, float rotation, bool isLeader);
  bool init(const eng::Vec2& pos, float rotation, bool isLeader);
  ~AdvancedLightSword() override;

  // The steering force is always vec x 20, whatever `force` says.
  void drive(const eng::Vec2& vec, float force) override;
  // Fire turns the tail red, ice royal blue; no enchantment keeps its colour.
  void setSwordPropertyKind(SwordPropertyKind kind, float delay) override;
  // The velocity limit of the blade and of the tip that pulls it.
  void setSwordSpeedLimit(float limit);
  // Clears the forces and halts the bodies; with `drift` the sword keeps
  // moving at 50 along its flight. Gravity stays off.
  void stopCurSword(bool drift);
  void playShotAni();
  eng::MotionStreak* getTail() const { return m_pTail; }
  eng::Timeline* getTimeline() const { return m_pTimeline; }
  float getSpeedLimit() const { return m_fSpeedLimit; }

  // The base steering, then the tail follows the grip.
  void update(float dt) override;

 private:
  eng::MotionStreak* m_pTail = nullptr;
  float m_fSpeedLimit = 0;
};

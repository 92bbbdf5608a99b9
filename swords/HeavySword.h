#pragma once
// The heavy sword: one broad blade that pierces enemies. It has five life
// points and loses one per enemy or projectile, so it passes through four
// enemies and dies at the fifth; a wall, the border, a stone door or a laser
// costs it 80 and ends it. On its last life point it shows a cracked picture.
// It is the one style that breaks stone doors.
#include "engine/core/Math.h"
#include "swords/SwordBase.h"

namespace eng {
class MotionStreak;
}

class NormalHeavySword : public SwordBase {
 public:
  static constexpr const char* kPicture = "player/Swords/HeavySwords/HeavySwords.csb";
  static constexpr const char* kTailTexture = "CustomResource/hero/swords/steak.png";
  static constexpr const char* kName = "NormalHeavySword";
  static constexpr float kTailStroke = 30;
  static constexpr eng::Color3B kTailColor{152, 245, 255};
  // The life of a new sword: the tips screen shows it as the number of enemies it reaches.
  static constexpr int s_iTotalLiftTime = 5;

  // pos: the grip; rotation in degrees, clockwise.
  static NormalHeavySword* create(const eng::Vec2& pos, float rotation);
  bool init(const eng::Vec2& pos, float rotation);
  ~NormalHeavySword() override;

  // The steering force is always vec x 110, whatever `force` says.
  void drive(const eng::Vec2& vec, float force) override;
  // At exactly 1 the sword cracks.
  void setLifeTime(int life) override;
  // Fire turns the tail red, ice royal blue; no enchantment keeps its colour.
  void setSwordPropertyKind(SwordPropertyKind kind, float delay) override;
  eng::MotionStreak* getTail() const { return m_pTail; }
  eng::Timeline* getTimeline() const { return m_pTimeline; }

  // The base steering, then the tail follows the grip.
  void update(float dt) override;

 private:
  eng::MotionStreak* m_pTail = nullptr;
};

#pragma once
// The light sword: a slim blade with a fading ribbon behind it. It answers
// steering `m_iDriveDelay` frames late and weaves about its path by its
// wobble radius (the leader has delay 0 and no wobble).
#include "engine/core/Math.h"
#include "swords/SwordBase.h"

namespace eng {
class MotionStreak;
}

class NormalLightSword : public SwordBase {
 public:
  static constexpr const char* kPicture = "player/Swords/NormalSwords/NormalSwords.csb";
  static constexpr const char* kTailTexture = "CustomResource/hero/swords/steak.png";
  static constexpr float kTailStroke = 9;
  static constexpr eng::Color3B kTailColor{152, 245, 255};

  // pos: the grip; driveDelay in frames; rotation in degrees, clockwise.
  static NormalLightSword* create(const eng::Vec2& pos, int driveDelay, float rotation, float discRadius);
  bool init(const eng::Vec2& pos, int driveDelay, float rotation, float discRadius);
  ~NormalLightSword() override;
  // What a light sword takes from its kit besides the picture, made ahead.
  static void makeKitParts(SwordPictures::Kit& kit);

  // The steering force is always (vec + wobble) x 20, whatever `force` says.
  void drive(const eng::Vec2& vec, float force) override;
  // Fire turns the tail red, ice royal blue; no enchantment keeps its colour.
  void setSwordPropertyKind(SwordPropertyKind kind, float delay) override;
  void playDivideAni();
  void stand();
  void setTailStroke(float width);
  void setTailColor(const eng::Color3B& color);
  // A new tail: fading in 0.3 s after a split, 0.5 s while a split is awaited.
  void setDivideTail(bool divided);
  eng::MotionStreak* getTail() const { return m_pTail; }

  // The base steering, then the tail follows the grip.
  void update(float dt) override;

 private:
  void makeTail(float fadeTime);
  eng::MotionStreak* m_pTail = nullptr;
};

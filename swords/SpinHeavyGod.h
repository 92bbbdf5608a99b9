#pragma once
// The spinning heavy god's blade: it appears at the tap, then whirls at a
// constant -10 rad/s and follows the finger heavily. Its bodies come at the
// end of the appearing animation (until then it hurts nothing); the blade
// passes through platforms, walls and doors, and its tip meets the world
// border alone, which keeps it inside the world. It never wears out.
#include "engine/actions/Action.h"
#include "engine/core/Math.h"
#include "swords/SwordBase.h"

namespace eng {
class ParticleSystem;
}

class SpinHeavyGod : public SwordBase {
 public:
  static constexpr const char* kPicture = "player/Swords/GodHeavy/GodHeavy.csb";
  static constexpr const char* kLight = "player/Swords/GodHeavy/LightPlist.csb";
  static constexpr const char* kName = "god2";
  static constexpr float kSpin = -10;  // rad/s

  static SpinHeavyGod* create(const eng::Vec2& pos);
  bool init(const eng::Vec2& pos);

  void initSpriteImage(const eng::Vec2& pos);
  // The end of "appear": the light starts, "stand" loops and the bodies come.
  void appearCallBack();
  void initSpriteBodyAndSpin(const eng::Vec2& pos);
  void initPoint(const eng::Vec2& pos);
  void disAppear();
  // The steering force is vec x 10010, whatever `force` says.
  void drive(const eng::Vec2& vec, float force) override;
  void setManagerCallBackAction(eng::Action* action) { m_pManagerCallBackAction = action; }
  eng::Action* getManagerCallBackAction() const { return m_pManagerCallBackAction.get(); }
  // The tip; before the bodies exist, the picture's place.
  const eng::Vec2& getPosition() const override;
  bool hasBodies() const { return m_pForcePointBody != nullptr; }
  eng::ParticleSystem* getLightParticle() const { return m_pLightParticle; }

  // Steering waits for the tip body; the light follows the picture.
  void update(float dt) override;

 protected:
  // The blade is welded to the tip when the bodies are made.
  bool weldsOnEnter() const override { return false; }

 private:
  eng::RefPtr<eng::Action> m_pManagerCallBackAction;
  eng::ParticleSystem* m_pLightParticle = nullptr;
  eng::Node* m_pLightPlist = nullptr;
  mutable eng::Vec2 m_picturePosition;
};

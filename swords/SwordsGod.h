#pragma once
// One sword of the sword god: a great golden sword thrown at 1500 that flies
// through platforms, walls and doors. Its tip alone meets the world border,
// bounces off it and is brought back to full speed. It never wears out.
// It makes its own bodies: the blade box rides an empty sprite that follows
// the tip every frame (no weld, no steering).
#include "engine/actions/Action.h"
#include "engine/core/Math.h"
#include "swords/SwordBase.h"

namespace eng {
class ParticleSystem;
}

class SwordsGod : public SwordBase {
 public:
  static constexpr const char* kPicture = "player/Swords/GodSwords/GodSword.csb";
  static constexpr const char* kName = "god1";
  static constexpr int kSpeed = 1500;
  static constexpr float kPassThroughTime = 4.5f;  // the mask change to the end, unless the ghost phase comes first
  static constexpr float kGhostTime = 1.5f;        // the round's end to the sword's end

  static SwordsGod* create(const eng::Vec2& pos, const eng::Vec2& direction, int reboundCount);
  bool init(const eng::Vec2& pos, const eng::Vec2& direction, int reboundCount);
  ~SwordsGod() override;

  void initPoint(const eng::Vec2& pos, const eng::Vec2& direction);
  void initSprite(const eng::Vec2& pos, const eng::Vec2& direction, float scale);
  // The pictures along `direction`.
  void setSpriteRotation(const eng::Vec2& direction);
  // Back to full speed along its flight; returns the bounces left.
  int rebound();
  // The bodies stop meeting the border: the sword flies out of the world.
  void changeThroughWallsMask();
  // The ghost phase: the sword goes 1.5 s later.
  void throughWallStart();
  void throughWallEnd(float dt);
  void setManagerCallBackAction(eng::Action* action) { m_pManagerCallBackAction = action; }
  eng::Action* getManagerCallBackAction() const { return m_pManagerCallBackAction.get(); }
  void setSwordInvild() override;

  int getReboundCount() const { return m_iReboundCount; }
  bool isThroughWall() const { return m_bThroughWall; }
  eng::Node* getGodNode() const { return m_pGodNode; }

  // The blade and the picture follow the tip, turned along its flight.
  void update(float dt) override;

 protected:
  bool weldsOnEnter() const override { return false; }

 private:
  static constexpr const char* kThroughWallKey = "throughWallEnd";
  SwordPictures::Kit m_godKit;  // the picture, from the pool and back to it
  eng::Node* m_pGodNode = nullptr;
  eng::ParticleSystem* m_pGodParticle = nullptr;
  eng::Node* m_pGodSword = nullptr;
  int m_iReboundCount = 0;
  int m_iSpeed = 0;
  bool m_bThroughWall = false;
  eng::RefPtr<eng::Action> m_pManagerCallBackAction;
};

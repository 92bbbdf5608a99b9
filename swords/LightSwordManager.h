#pragma once
// The light swords. A launch sends one leading sword (the major sword); 0.8 s
// later it splits: the leader and four sub-swords that fan out to both sides
// and trail it like a tail, each answering steering a few frames later and
// weaving more. Every light sword dies at its first hit. Once four or fewer
// are left a countdown runs (2.8 s, 0.7 s less per further loss) after which
// the leader splits again. The last loss ends the hero's attack.
#include <string>

#include "swords/SubSwordManagerBase.h"
#include "swords/SwordHitEffects.h"
#include "swords/SwordPictures.h"

class NormalLightSword;

class LightSwordManager : public SubSwordManagerBase {
 public:
  static constexpr float kDivideDelay = 0.8f;      // launch (or countdown end) to split
  static constexpr float kDivideCountDown = 2.8f;  // first loss to the next split
  static constexpr float kCountDownCut = 0.7f;     // each further loss
  // Pictures built over the opening frames, one a frame: a launch and its
  // split (the leader and four) and the four they replace, which go 0.1 s
  // after a new split.
  static constexpr size_t kPreloadedPictures = 9;

  static LightSwordManager* create() { return eng::createAndInit<LightSwordManager>(); }
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void shootSword(const eng::Vec2& start, const eng::Vec2& vec, SwordPropertyKind propertyKind) override;
  bool driveSword(const eng::Vec2& target, const eng::Vec2& offset) override;
  void removeSword(SwordBase* sword) override;
  void dealCollisionEventHappen(SwordBase* sword, CollisionObjectKind kind, const std::string& name) override;
  void clearAllSwords() override;

  void swordDivideStart();
  void divideRemoveOtherSword();
  void divideMajorSword(int count, float speed);
  // Hands the lead to the sword nearest the lost leader (m_pMajorSword still).
  void searchNextMajorSword(SwordPropertyKind kind);
  void startDivideCountDown();
  // Sound and effects of a hit.
  void dealNLSwordCollisionEffect(SwordBase* sword, CollisionObjectKind kind, const std::string& name);
  static const SwordHitStyle s_hitStyle;

  // The split countdown and the tails that show it.
  void update(float dt) override;

  float getDivideCountDown() const { return m_fDivideCountDown; }
  bool isDivideCountDown() const { return m_bDivideCountDown; }
  bool isDividePending() const { return isScheduled(kDivideKey); }
  const SwordPictures& pictures() const { return m_pictures; }

 private:
  static constexpr const char* kDivideKey = "swordDivideStart";
  static constexpr const char* kPreloadKey = "preloadSwordPictures";
  static NormalLightSword* light(SwordBase* s);
  void scheduleDivide();

  SwordPictures m_pictures;  // of the light swords that are gone
  SoundEvent m_divideSoundEvent{1};
  float m_fDivideCountDown = 0;
  bool m_bDivideCountDown = false;
};

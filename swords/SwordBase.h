#pragma once
// The base of every flying sword. A sword holds up to three welded bodies:
// the blade (carried by the picture), an optional rear box behind it, and a
// 1 x 1 force point at the tip. Steering forces act on the tip only, so the
// sword is pulled by its point and the blade's angular damping keeps it
// pointing along its path.
//
// The sword node itself stays at the origin of its manager; the picture and
// the force-point node are its children and follow their bodies.
#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/scene/Node.h"
#include "swords/SwordPictures.h"

namespace eng {
class PhysicsBody;
class Timeline;
}  // namespace eng

// The bodies of one sword, as a style makes it.
struct SwordBodyDef {
  eng::Vec2 pos;               // the grip (middle of the sword)
  eng::Size size;              // whole length x thickness
  float angularDamping = 0;    // of blade and rear
  float maxSpeed = 0;          // velocity limit of blade and rear
  float mass = 0;              // added to blade and rear
  float rotation = 0;          // degrees, clockwise
  float discRadius = 0;        // the wobble's radius; 0 for none
  bool hasRearBody = true;     // a second box welded behind the blade
};

class SwordBase : public eng::Node {
 public:
  // The enchantment effects shown on a sword.
  static constexpr const char* kIcePlist = "player/Swords/IcePlist.csb";
  static constexpr const char* kFirePlist = "player/Swords/FirePlist.csb";
  // The subclass makes m_pSprite first.
  bool init(const SwordBodyDef& def);
  ~SwordBase() override;

  // Rows of the collision table per body; e_unchangedMask leaves a body as it is.
  void setInteractionBitmask(int blade, int rear, int point);

  // Steers towards `vec`, a vector from the tip to the target; takes effect
  // after the drive delay (see update).
  virtual void drive(const eng::Vec2& vec, float force);
  virtual void setSwordInvild();
  virtual void setSwordPropertyKind(SwordPropertyKind kind, float delay);
  virtual int getCost() const { return m_iCost; }
  virtual void setCost(int v) { m_iCost = v; }
  virtual bool getAlive() const { return m_bAlive; }
  virtual void setAlive(bool v) { m_bAlive = v; }
  virtual int getATK() const { return m_iATK; }
  virtual void setATK(int v) { m_iATK = v; }
  virtual int getLifeTime() const { return m_iLifeTime; }
  virtual void setLifeTime(int v) { m_iLifeTime = v; }

  // Sets the blade's velocity and replaces the tip's force; cancels any pending steering.
  void setForceAndVec(const eng::Vec2& force, const eng::Vec2& velocity);
  // The steering force for `vec`; turns the wobble vector one step.
  eng::Vec2 getDiscDriveVec(const eng::Vec2& vec, float force);

  eng::Vec2 getVelocity() const;
  // The tip position (world), or the node's own position without a tip body.
  const eng::Vec2& getPosition() const override;
  // The picture's scale, or 0 without a picture.
  float getScale() const override;
  float getRotation() const override { return getSpriteRotation(); }
  eng::Vec2 getSpritePosition() const;
  float getSpriteRotation() const;
  void setSpriteRotation(float degrees);
  // Turns the whole sword (picture, tip and rear) about the picture's centre,
  // so that the welds keep it turned.
  void turnSword(float degrees);
  // True when the picture lies to the right of the tip: the sword points left.
  bool getDirectionAngleX() const;

  bool isSwordPhysicsBody(const eng::PhysicsBody* body) const { return body && body == m_pSwordBody; }
  eng::PhysicsBody* getForcePointPhysicsBody() const { return m_pForcePointBody; }
  eng::PhysicsBody* getSwordPhysicsBody() const { return m_pSwordBody; }
  eng::PhysicsBody* getRearPhysicsBody() const { return m_pRearBody; }
  void setSwordDestPos(const eng::Vec2& p) { m_swordDestPos = p; }
  const eng::Vec2& getSwordDestPos() const { return m_swordDestPos; }
  void resetMajorSwordAttribute() { m_iDriveDelay = 0; }
  SwordPropertyKind getSwordPropertyKind() const { return m_swordPropertyKind; }
  void showPropertyPlist(SwordPropertyKind kind);

  eng::Node* getSprite() const { return m_pSprite; }
  eng::Timeline* getTimeline() const { return m_pTimeline; }
  eng::Node* getPropertyPlist() const { return m_pPropertyPlist; }
  int getDriveDelay() const { return m_iDriveDelay; }
  int getDriveCountdown() const { return m_iDriveCountdown; }
  const eng::Vec2& getDriveForce() const { return m_driveForce; }
  const eng::Vec2& getDiscVec() const { return m_discVec; }
  float getDiscStep() const { return m_fDiscStep; }
  SoundEvent& getSoundEvent() { return m_soundEvent; }

  void onEnter() override;
  void onExit() override;
  // Counts the drive delay down and applies the pending steering force.
  void update(float dt) override;

 protected:
  SwordBase() = default;
  // Whether entering a scene welds the tip (and the rear) to the blade; a
  // style that makes its own bodies and joints says no.
  virtual bool weldsOnEnter() const { return true; }
  // A point of the battlefield in world space while the screen shakes (the
  // shake is stopped for this frame); the point itself otherwise.
  static eng::Vec2 unshakenPoint(const eng::Vec2& pos);

  int m_iCost = 50;
  bool m_bAlive = true;
  int m_iATK = 100;
  int m_iLifeTime = 0;
  eng::Node* m_pSprite = nullptr;
  eng::Timeline* m_pTimeline = nullptr;
  eng::Node* m_pForcePointNode = nullptr;
  eng::PhysicsBody* m_pSwordBody = nullptr;
  eng::PhysicsBody* m_pRearBody = nullptr;
  eng::PhysicsBody* m_pForcePointBody = nullptr;
  int m_iDriveDelay = 0;
  int m_iDriveCountdown = 0;
  bool m_bForceApplied = false;
  eng::Vec2 m_driveForce;
  SwordPropertyKind m_swordPropertyKind = e_normalProperty;
  eng::Node* m_pPropertyPlist = nullptr;
  eng::Vec2 m_swordDestPos;
  eng::Vec2 m_discVec;
  float m_fDiscStep = 0;
  SoundEvent m_soundEvent{1};
  // A subclass whose picture comes from SwordPictures takes it here (before
  // init): init then takes the bodies, nodes and welds of the same kit, and
  // the destructor gives the whole kit back to the pool. A file's swords all
  // have the same bodies (the style's sizes).
  void takePicture(const char* file);
  // The bodies, nodes and welds init takes from a kit, made ahead for a kit
  // the pool builds (blade and rear of `size`, as SwordBodyDef's); init
  // renews them and welds them again where the sword is.
  static void makeKitParts(SwordPictures::Kit& kit, const eng::Size& size, bool hasRearBody);
  const char* m_pictureFile = nullptr;
  SwordPictures::Kit m_kit;

 private:
  void weldBodies();

  eng::Node* m_pRearNode = nullptr;
  float m_fLength = 0;  // the whole sword's length
  bool m_bWelded = false;
  mutable eng::Vec2 m_tipPosition;
};

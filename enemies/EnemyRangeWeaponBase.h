#pragma once
// An enemy projectile: a node holding a look (a studio scene) with a box
// body on it. It flies as soon as it is made; a contact decides, through
// isRemoveWithcollisionEvent, whether it ends there. The flights are the
// subclasses' (enemies/EnemyRangeWeapons.h); RangedWeaponsManager makes and
// removes them.
#include <string>

#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class PhysicsBody;
}

class EnemyRangeWeaponBase : public eng::Node {
 public:
  // Whether a contact with that kind of thing ends the projectile; a hit on
  // the hero also posts the attack.
  virtual bool isRemoveWithcollisionEvent(CollisionObjectKind kind) = 0;
  virtual bool getAlive() const { return m_bAlive; }
  virtual void setAlive(bool alive) { m_bAlive = alive; }

  eng::PhysicsBody* getRangedWeaponsPhysicsBody() const { return m_pPhysicsBody; }
  // Ends the projectile: switched off, hidden, its hit effect (when asked),
  // then taken off the scene graph.
  void setRangedWeaponsInvalid(bool showEffect);
  // Posts "attackHeroSuccess" with the projectile's ATK and that attack kind, without an attacker.
  void attackHeroSuccess(CollisionObjectKind kind);

  int getATK() const { return m_iATK; }
  eng::Node* getLookNode() const { return m_pLookNode; }
  const eng::Vec2& getDirection() const { return m_direction; }
  bool getHitHero() const { return m_bHitHero; }
  eng::Vec2 getLookPosition() const;

 protected:
  // The common ending of hard projectiles (jars, stones, straight shots).
  bool endsLikeAStone(CollisionObjectKind kind);
  using eng::Node::init;
  // Common creation: the look of `file` at `start`, its box sized by
  // "body/size", the body (tag, collision row) on the look. The particle
  // path, when given, is switched to free position type.
  bool initWeapon(int atk, const eng::Vec2& start, const std::string& file, const std::string& particlePath,
                  int tag, int row);
  // Leaves particles behind in the world (free position type); a missing node is skipped.
  void freeParticle(const std::string& path);
  // The look's rotation for the direction.
  void faceDirection();

  bool m_bAlive = true;
  int m_iATK = 0;
  eng::PhysicsBody* m_pPhysicsBody = nullptr;  // held by the look
  eng::Node* m_pLookNode = nullptr;            // a child
  eng::Vec2 m_direction;                       // (velocity x, -velocity y)
  bool m_bHitHero = false;
  SoundEvent m_hitSound{1};
};

#pragma once
// Enchantment bursts: what an enchanted sword leaves where it dies, and what
// an attribute object makes when it goes off.
//
// A fire burst (PropertyBoomFire) is a cross of flames on the free tiles
// round a spot; an ice burst (PropertyBoomIce) is a row of growing ice spikes
// along the ground. Each flame or spike is a PropetyOb with a small sensor
// body tagged fire or ice: the contact router tells an enemy touching one that
// it was hit by fire or ice, and a flame also sets off fire attribute objects.
// A piece removes itself at the end of its "appear"; the burst removes itself
// (with any piece still left) a few seconds later.
#include "audio/SoundEvent.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

class PropetyOb : public eng::Node {
 public:
  enum PropetyObType { e_fire = 0, e_ice = 1 };
  static constexpr const char* kFireFile = "Effects/FireProperty/FireProperty.csb";
  static constexpr const char* kIceFile = "Effects/IceProperty/IceProperty.csb";
  static constexpr float kBodySize = 20;
  static constexpr float kIceStartDelay = 2.0f;  // the ice start sound comes this long after the piece

  static PropetyOb* create(const eng::Vec2& pos, PropetyObType type, float scaleX, float scaleY);
  bool init(const eng::Vec2& pos, PropetyObType type, float scaleX, float scaleY);
  // Removes the piece from its parent, if it has one. Runs from the piece's
  // own last-frame callback: the engine keeps the piece alive for the call.
  void dispose();

  eng::Node* getObNode() const { return m_pObNode.get(); }
  eng::PhysicsBody* getBody() const { return m_pBody.get(); }

 private:
  SoundEvent m_startSound{1};
  SoundEvent m_hitSound{1};
  eng::RefPtr<eng::Node> m_pObNode;
  eng::RefPtr<eng::Timeline> m_pTimeline;
  eng::RefPtr<eng::PhysicsBody> m_pBody;
};

class PropertyBoomFire : public eng::Node {
 public:
  static constexpr float kLifetime = 4.0f;
  static constexpr int kBurstSound = 47;

  // `velocity` is the dying sword's velocity: the cross is centred on the
  // free tile hit, or the nearest free one back along the flight.
  static PropertyBoomFire* create(const eng::Vec2& pos, const eng::Vec2& velocity);
  bool init(const eng::Vec2& pos, const eng::Vec2& velocity);
  // The places the pieces go (known once created).
  const std::vector<eng::Vec2>& getPlaces() const { return m_places; }

 private:
  std::vector<eng::Vec2> m_places;
};

class PropertyBoomIce : public eng::Node {
 public:
  static constexpr int kLength = 3;

  // Up to three spikes along the ground from `pos`, to the left when
  // `leftward`; the first `skip` places stay empty (and the spikes grow as if
  // they were there).
  static PropertyBoomIce* create(const eng::Vec2& pos, bool leftward, int skip);
  bool init(const eng::Vec2& pos, bool leftward, int skip);
  const std::vector<eng::Vec2>& getPlaces() const { return m_places; }
  float getLifetime() const { return m_fLifetime; }

 private:
  std::vector<eng::Vec2> m_places;
  float m_fLifetime = 0;
};

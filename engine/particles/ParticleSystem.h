#pragma once
// A particle emitter node. It steps once per frame while running (its update
// is scheduled at creation) and draws each particle as a textured quad, or as
// a soft round dot when no texture is set. Random draws come from eng::Random,
// so a seeded run is replayable.
//
// The particles are kept as columns (one array per field), stepped a column
// at a time; the terms no particle of the system uses (gravity, radial and
// tangential acceleration, colour, size and spin changes) are left out of the
// step. The particles are a window of the columns: the oldest leave by moving
// the window's start; others that die stay as holes (stepped, not drawn, not
// counted) until there are more than half as many as live ones (and over 16),
// then the live ones close up; new ones are written after the window's end,
// and the window goes back to the columns' start only when it reaches their
// end. So emission and death move little and allocate nothing in the steady
// state. Particles keep the order they were emitted in (the drawing order).
#include <string>
#include <vector>

#include "engine/particles/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {


class ParticleSystem : public Node {
 public:
  using PositionType = ParticlePositionType;

  struct Particle {
    Vec2 pos;       // in the space of the position type (world, parent or own)
    Vec2 startPos;  // emission point, for radial acceleration
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    Color4F color, deltaColor;  // delta per second
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float scale = 1;  // emitter scale at emission (free and relative types)
    float life = 0, timeToLive = 0;
  };

  // From a particle file. A file that cannot be read gives an empty,
  // inactive system (and one log line), never null.
  static ParticleSystem* create(const std::string& path);
  static ParticleSystem* createWithConfig(const ParticleConfig& config);
  bool initWithConfig(const ParticleConfig& config);

  // --- emission ---
  void stopSystem();   // stop emitting; live particles finish their lives
  void resetSystem();  // drop live particles and start emitting again
  bool isActive() const { return active_; }
  size_t getParticleCount() const { return live_; }
  // The i-th live particle, oldest first (i < getParticleCount()).
  Particle getParticle(size_t i) const;
  // Alpha (0..1) a particle is drawn with, before the node's opacity.
  float alphaOf(const Particle& p) const { return alphaOf(p.color.a, p.life, p.timeToLive); }

  // --- options ---
  const ParticleConfig& getConfig() const { return config_; }
  void setPositionType(PositionType t) { config_.positionType = t; }
  PositionType getPositionType() const { return config_.positionType; }
  void setStartColor(const Color4F& c) { config_.startColor = c; }
  const Color4F& getStartColor() const { return config_.startColor; }
  void setStartColorVar(const Color4F& c) { config_.startColorVar = c; }
  const Color4F& getStartColorVar() const { return config_.startColorVar; }
  void setEndColor(const Color4F& c) { config_.endColor = c; }
  const Color4F& getEndColor() const { return config_.endColor; }
  void setEndColorVar(const Color4F& c) { config_.endColorVar = c; }
  const Color4F& getEndColorVar() const { return config_.endColorVar; }
  void setStartAlphaGradient(bool b) { config_.startAlphaGradient = b; }
  bool isStartAlphaGradient() const { return config_.startAlphaGradient; }
  void setRotateWithSystem(bool b) { config_.rotateWithSystem = b; }
  bool isRotateWithSystem() const { return config_.rotateWithSystem; }
  void setDuration(float d) { config_.duration = d; }
  float getDuration() const { return config_.duration; }
  void setEmissionRate(float r) { config_.emissionRate = r; }
  float getEmissionRate() const;
  void setTotalParticles(int n);
  int getTotalParticles() const { return config_.totalParticles; }
  void setLife(float l) { config_.life = l; }
  float getLife() const { return config_.life; }
  void setLifeVar(float v) { config_.lifeVar = v; }
  void setSpeed(float s) { config_.speed = s; }
  float getSpeed() const { return config_.speed; }
  void setSpeedVar(float v) { config_.speedVar = v; }
  void setAngle(float a) { config_.angle = a; }
  float getAngle() const { return config_.angle; }
  void setAngleVar(float v) { config_.angleVar = v; }
  void setGravity(const Vec2& g) { config_.gravity = g; }
  const Vec2& getGravity() const { return config_.gravity; }
  void setPosVar(const Vec2& v) { config_.posVar = v; }
  void setStartSize(float s) { config_.startSize = s; }
  float getStartSize() const { return config_.startSize; }
  void setStartSizeVar(float v) { config_.startSizeVar = v; }
  void setEndSize(float s) { config_.endSize = s; }
  float getEndSize() const { return config_.endSize; }
  void setEndSizeVar(float v) { config_.endSizeVar = v; }
  void setTexture(const std::string& path);
  void setBlendAdditive(bool b) { config_.additive = b; }

  void update(float dt) override;
  void draw(Renderer& r, const AffineTransform& nodeToWorld, uint8_t displayedOpacity,
            const Color3B& displayedColor) override;

 protected:
  ParticleSystem() = default;

 private:
  // The columns, in the order of kColumns; `Column` names them.
  enum Column : int {
    X, Y, START_X, START_Y, VX, VY, RADIAL, TANGENTIAL,
    R, G, B, A, DR, DG, DB, DA, SIZE, DSIZE, ROT, DROT, SCALE, LIFE, TTL,
    kColumns
  };
  float* column(Column c) { return store_.data() + size_t(c) * stride_ + head_; }
  const float* column(Column c) const { return store_.data() + size_t(c) * stride_ + head_; }
  float alphaOf(float alpha, float life, float timeToLive) const;
  void stepAll(float dt);
  void removeDead();
  void closeUp();  // drops the holes
  // Room for one more particle after the window (moves or grows the columns).
  void makeRoom();
  void setStride(size_t stride);
  void append(const Particle& p);
  // The frame particles are emitted into: emission point, scale and rotation.
  struct EmitFrame {
    Vec2 origin;
    float scale = 1;
    float rotation = 0;  // degrees, clockwise
  };
  EmitFrame emitFrame() const;
  void emit(const EmitFrame& f);

  ParticleConfig config_;
  std::vector<float> store_;  // kColumns columns of stride_ floats
  size_t stride_ = 0;
  size_t head_ = 0, count_ = 0;  // the window of every column: live particles and holes
  size_t live_ = 0;
  std::vector<uint32_t> gather_;  // scratch of closeUp
  // The terms some live particle has a non-zero value for (the others add
  // nothing and are not stepped).
  enum Term : uint8_t { kAccelerated = 1, kColour = 2, kSize = 4, kSpin = 8 };
  uint8_t terms_ = 0;
  bool active_ = true;
  float elapsed_ = 0;
  float emitCounter_ = 0;
  RefPtr<Texture> texture_;
  bool textureLoaded_ = false;
};

}  // namespace eng

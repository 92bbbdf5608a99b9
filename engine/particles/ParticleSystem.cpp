#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/particles/ParticleReader.h"

namespace eng {

namespace {
float rand11() { return Random::rand01() * 2.f - 1.f; }
float vary(float base, float var) { return var == 0 ? base : base + var * rand11(); }
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
Color4F varyColor(const Color4F& c, const Color4F& v) {
  return {clamp01(vary(c.r, v.r)), clamp01(vary(c.g, v.g)), clamp01(vary(c.b, v.b)), clamp01(vary(c.a, v.a))};
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& path) {
  auto config = loadParticleFile(path);
  ParticleSystem* ps = createWithConfig(config ? *config : ParticleConfig{});
  if (ps && !config) {
    ps->config_.totalParticles = 0;
    ps->active_ = false;
  }
  return ps;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
  auto* ps = new ParticleSystem();
  if (!ps->initWithConfig(config)) {
    delete ps;
    return nullptr;
  }
  ps->autorelease();
  return ps;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config) {
  if (!Node::init()) return false;
  config_ = config;
  config_.totalParticles = std::clamp(config_.totalParticles, 0, limits::kMaxParticles);
  particles_.reserve(size_t(std::min(config_.totalParticles, 1000)));
  anchor_ = {0.5f, 0.5f};
  markTransformDirty();
  scheduleUpdate();
  return true;
}

float ParticleSystem::getEmissionRate() const {
  if (config_.emissionRate >= 0) return config_.emissionRate;
  return config_.life > 0 ? float(config_.totalParticles) / config_.life : 0.f;
}

void ParticleSystem::setTotalParticles(int n) {
  config_.totalParticles = std::clamp(n, 0, limits::kMaxParticles);
  if (particles_.size() > size_t(config_.totalParticles)) particles_.resize(size_t(config_.totalParticles));
}

void ParticleSystem::setTexture(const std::string& path) {
  config_.texture = path;
  texture_ = nullptr;
  textureLoaded_ = false;
}

void ParticleSystem::stopSystem() {
  active_ = false;
  elapsed_ = config_.duration;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

float ParticleSystem::alphaOf(const Particle& p) const {
  if (!config_.startAlphaGradient) return clamp01(p.color.a);
  float t = p.life > 0 ? clamp01((p.life - p.timeToLive) / p.life) : 1.f;
  return std::sin(kPi * t);
}

ParticleSystem::EmitFrame ParticleSystem::emitFrame() const {
  if (config_.positionType == PositionType::GROUPED) return {};
  AffineTransform t = config_.positionType == PositionType::FREE ? getNodeToWorldTransform() : getNodeToParentTransform();
  EmitFrame f;
  f.origin = t.apply(Vec2());
  f.scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  f.rotation = -radToDeg(std::atan2(t.b, t.a));  // the +x axis turned clockwise
  return f;
}

void ParticleSystem::emit(const EmitFrame& f) {
  const float turn = config_.rotateWithSystem ? f.rotation : 0.f;
  Particle p;
  p.life = p.timeToLive = std::max(0.f, vary(config_.life, config_.lifeVar));
  if (p.timeToLive <= 0) return;

  Vec2 offset(config_.posVar.x * rand11(), config_.posVar.y * rand11());
  offset = offset.rotated(degToRad(-turn)) * f.scale;
  p.startPos = f.origin;
  p.pos = f.origin + offset;

  const float a = degToRad(vary(config_.angle, config_.angleVar) - turn);
  const float speed = vary(config_.speed, config_.speedVar) * f.scale;
  p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
  p.radialAccel = vary(config_.radialAccel, config_.radialAccelVar) * f.scale;
  p.tangentialAccel = vary(config_.tangentialAccel, config_.tangentialAccelVar) * f.scale;
  p.scale = f.scale;

  const Color4F start = varyColor(config_.startColor, config_.startColorVar);
  const Color4F end = varyColor(config_.endColor, config_.endColorVar);
  p.color = start;
  p.deltaColor = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                  (end.a - start.a) / p.life};

  p.size = std::max(0.f, vary(config_.startSize, config_.startSizeVar));
  if (config_.endSize >= 0) {
    float endSize = std::max(0.f, vary(config_.endSize, config_.endSizeVar));
    p.deltaSize = (endSize - p.size) / p.life;
  }
  const float spin0 = vary(config_.startSpin, config_.startSpinVar);
  const float spin1 = vary(config_.endSpin, config_.endSpinVar);
  p.rotation = spin0 + turn;
  p.deltaRotation = (spin1 - spin0) / p.life;
  particles_.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) const {
  Vec2 acc = config_.gravity * p.scale;
  if (p.radialAccel != 0 || p.tangentialAccel != 0) {  // most emitters have neither: the sum is the gravity
    Vec2 radial;
    if (p.pos != p.startPos) radial = (p.pos - p.startPos).getNormalized();
    Vec2 tangential(-radial.y, radial.x);
    acc = radial * p.radialAccel + tangential * p.tangentialAccel + acc;
  }
  p.velocity += acc * dt;
  p.pos += p.velocity * dt;
  p.color.r += p.deltaColor.r * dt;
  p.color.g += p.deltaColor.g * dt;
  p.color.b += p.deltaColor.b * dt;
  p.color.a += p.deltaColor.a * dt;
  p.size = std::max(0.f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
  p.timeToLive -= dt;
}

void ParticleSystem::update(float dt) {
  if (!(dt > 0)) return;
  for (auto& p : particles_) step(p, dt);
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.timeToLive <= 0; }),
                   particles_.end());

  if (!active_) return;
  const float rate = getEmissionRate();
  if (rate > 0) {
    const float every = 1.f / rate;
    if (particles_.size() < size_t(config_.totalParticles)) emitCounter_ += dt;
    if (particles_.size() < size_t(config_.totalParticles) && emitCounter_ >= every) {
      const EmitFrame f = emitFrame();  // the node does not move during this update
      while (particles_.size() < size_t(config_.totalParticles) && emitCounter_ >= every) {
        emit(f);
        emitCounter_ -= every;
      }
    }
    emitCounter_ = std::min(emitCounter_, every * float(config_.totalParticles + 1));
  }
  elapsed_ += dt;
  if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
}

}  // namespace eng

/*
 * Emits particles and moves them through their lives, with one float column per field and a window
 * (head_, count_) shared by all columns. update() first steps the whole window, then trims the
 * dead, then emits while live_ is below the configured total. Values such as speed, life and
 * colour are copied into a particle at emission, so changing them leaves live particles alone,
 * while gravity is read from config_ in every step. append() is where particles enter the columns,
 * and it also raises the terms_ bits that tell stepAll() which columns to step.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/particles/ParticleReader.h"

namespace eng {

namespace {
float rand11() { return Random::rand01() * 2.f - 1.f; }
// Spreads base evenly by var to either side: 10 with 2 gives 8 to 12. A zero var draws no random
// number, so making a variance non-zero shifts the later draws of a seeded run.
float vary(float base, float var) { return var == 0 ? base : base + var * rand11(); }
float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
Color4F varyColor(const Color4F& c, const Color4F& v) {
  return {clamp01(vary(c.r, v.r)), clamp01(vary(c.g, v.g)), clamp01(vary(c.b, v.b)), clamp01(vary(c.a, v.a))};
}
}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& path) {
  auto config = loadParticleFile(path);
  ParticleSystem* ps = createWithConfig(config ? *config : ParticleConfig{});
  // The total is set to zero as well as active_, because resetSystem() would raise active_ again;
  // with a total of zero update() still emits nothing.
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
  // Must come before the stride is derived from it. A total of 300 gives columns of 600 floats, 0
  // still gives 2 so that makeRoom() has something to double, and totals over 1000 start at 2000
  // and grow when needed.
  config_.totalParticles = std::clamp(config_.totalParticles, 0, limits::kMaxParticles);
  // Twice the particles alive at once: the window goes back to the start of
  // the columns once per that many emissions.
  setStride(2 * size_t(std::clamp(config_.totalParticles, 1, 1000)));
  anchor_ = {0.5f, 0.5f};
  markTransformDirty();
  scheduleUpdate();
  return true;
}

// A rate of zero or more is taken as given; a negative one means "derive it", so 100 particles
// with a life of 2 seconds give 50 per second. A life of zero gives rate 0, which emits nothing.
float ParticleSystem::getEmissionRate() const {
  if (config_.emissionRate >= 0) return config_.emissionRate;
  return config_.life > 0 ? float(config_.totalParticles) / config_.life : 0.f;
}

void ParticleSystem::setTotalParticles(int n) {
  config_.totalParticles = std::clamp(n, 0, limits::kMaxParticles);
  // The holes must go first: after this the first live_ slots are exactly the live particles by
  // age, so cutting the window short drops the newest.
  closeUp();
  count_ = live_ = std::min(live_, size_t(config_.totalParticles));  // the oldest stay
}

// Moves the window to the start of new, zeroed columns; stride must be at least count_. column()
// reads store_, stride_ and head_, so these change only after the copy. gather_ is reserved to the
// same size so closeUp() need not allocate.
void ParticleSystem::setStride(size_t stride) {
  gather_.reserve(stride);
  std::vector<float> next(stride * kColumns);
  for (int c = 0; c < kColumns; ++c)
    if (count_) std::memcpy(next.data() + size_t(c) * stride, column(Column(c)), count_ * sizeof(float));
  store_.swap(next);
  stride_ = stride;
  head_ = 0;
}

// Tries the cheap ways first: a free slot at the end, then dropping holes, then growing or
// sliding. With stride 8, head_ 3 and five live particles, the window slides to 0 and leaves three
// free slots.
void ParticleSystem::makeRoom() {
  if (head_ + count_ < stride_) return;
  if (live_ < count_) {
    closeUp();
    if (head_ + count_ < stride_) return;
  }
  if (head_ == 0) {  // full: more live particles than the columns were made for
    setStride(stride_ * 2);
    return;
  }
  for (int c = 0; c < kColumns; ++c) {
    float* col = store_.data() + size_t(c) * stride_;
    // memmove, because source and target overlap when count_ is larger than head_.
    std::memmove(col, col + head_, count_ * sizeof(float));
  }
  head_ = 0;
}

void ParticleSystem::append(const Particle& p) {
  makeRoom();
  // The order must match the Column enum, since the loop below uses the position as the column
  // number. A new field needs a place in both, and in getParticle().
  const float values[kColumns] = {p.pos.x,      p.pos.y,      p.startPos.x,  p.startPos.y,  p.velocity.x,
                                  p.velocity.y, p.radialAccel, p.tangentialAccel, p.color.r, p.color.g,
                                  p.color.b,    p.color.a,    p.deltaColor.r, p.deltaColor.g, p.deltaColor.b,
                                  p.deltaColor.a, p.size,     p.deltaSize,   p.rotation,    p.deltaRotation,
                                  p.scale,      p.life,       p.timeToLive};
  for (int c = 0; c < kColumns; ++c) column(Column(c))[count_] = values[c];
  ++count_;
  ++live_;
  // Bits are raised here and dropped only when the window empties, so one may outlive the particle
  // that raised it. That costs a pass adding zeros, not a wrong result.
  if (p.radialAccel != 0 || p.tangentialAccel != 0) terms_ |= kAccelerated;
  if (p.deltaColor.r != 0 || p.deltaColor.g != 0 || p.deltaColor.b != 0 || p.deltaColor.a != 0) terms_ |= kColour;
  if (p.deltaSize != 0) terms_ |= kSize;
  if (p.deltaRotation != 0) terms_ |= kSpin;
}

ParticleSystem::Particle ParticleSystem::getParticle(size_t index) const {
  // Walks from the oldest and skips holes, so the cost grows with the index. With times left of 1,
  // -0.1 and 2, index 1 finds slot 2.
  const float* ttl = column(TTL);
  size_t i = 0;
  for (size_t seen = 0; i < count_; ++i)
    if (!(ttl[i] <= 0) && seen++ == index) break;
  auto at = [&](Column c) { return column(c)[i]; };
  Particle p;
  p.pos = {at(X), at(Y)};
  p.startPos = {at(START_X), at(START_Y)};
  p.velocity = {at(VX), at(VY)};
  p.radialAccel = at(RADIAL);
  p.tangentialAccel = at(TANGENTIAL);
  p.color = {at(R), at(G), at(B), at(A)};
  p.deltaColor = {at(DR), at(DG), at(DB), at(DA)};
  p.size = at(SIZE);
  p.deltaSize = at(DSIZE);
  p.rotation = at(ROT);
  p.deltaRotation = at(DROT);
  p.scale = at(SCALE);
  p.life = at(LIFE);
  p.timeToLive = at(TTL);
  return p;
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
  // Empties the window without freeing the columns; terms_ can go too, as no particle is left to
  // need them.
  head_ = count_ = live_ = 0;
  terms_ = 0;
}

float ParticleSystem::alphaOf(float alpha, float life, float timeToLive) const {
  if (!config_.startAlphaGradient) return clamp01(alpha);
  // The gradient ignores the stored alpha and follows half a sine wave over the life: with life 2
  // and 1.5 left, t is 0.25 and alpha about 0.71; it peaks at 1 halfway and returns to 0.
  float t = life > 0 ? clamp01((life - timeToLive) / life) : 1.f;
  return std::sin(kPi * t);
}

ParticleSystem::EmitFrame ParticleSystem::emitFrame() const {
  // Grouped particles live in the node's own space, so they take the default frame: origin zero,
  // scale 1, no rotation.
  if (config_.positionType == PositionType::GROUPED) return {};
  AffineTransform t = config_.positionType == PositionType::FREE ? getNodeToWorldTransform() : getNodeToParentTransform();
  EmitFrame f;
  f.origin = t.apply(Vec2());
  // The root of the area factor gives one scale for uneven axes: 2 across and 8 up give 4.
  f.scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  f.rotation = -radToDeg(std::atan2(t.b, t.a));  // the +x axis turned clockwise
  return f;
}

void ParticleSystem::emit(const EmitFrame& f) {
  const float turn = config_.rotateWithSystem ? f.rotation : 0.f;
  Particle p;
  p.life = p.timeToLive = std::max(0.f, vary(config_.life, config_.lifeVar));
  // Returning here keeps the divisions by p.life below away from zero. update() still takes the
  // interval off its counter, so its loop moves on.
  if (p.timeToLive <= 0) return;

  Vec2 offset(config_.posVar.x * rand11(), config_.posVar.y * rand11());
  offset = offset.rotated(degToRad(-turn)) * f.scale;
  p.startPos = f.origin;
  p.pos = f.origin + offset;

  // Angles run counterclockwise and turn clockwise, hence the minus: an angle of 90 on an emitter
  // turned by 30 sends particles out at 60.
  const float a = degToRad(vary(config_.angle, config_.angleVar) - turn);
  const float speed = vary(config_.speed, config_.speedVar) * f.scale;
  p.velocity = Vec2(std::cos(a), std::sin(a)) * speed;
  p.radialAccel = vary(config_.radialAccel, config_.radialAccelVar) * f.scale;
  p.tangentialAccel = vary(config_.tangentialAccel, config_.tangentialAccelVar) * f.scale;
  p.scale = f.scale;

  const Color4F start = varyColor(config_.startColor, config_.startColorVar);
  const Color4F end = varyColor(config_.endColor, config_.endColorVar);
  p.color = start;
  // Change per second: red going from 1 to 0 over 2 seconds gives -0.5.
  p.deltaColor = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                  (end.a - start.a) / p.life};

  p.size = std::max(0.f, vary(config_.startSize, config_.startSizeVar));
  // A negative end size means the particle keeps its start size, as deltaSize stays 0.
  if (config_.endSize >= 0) {
    float endSize = std::max(0.f, vary(config_.endSize, config_.endSizeVar));
    p.deltaSize = (endSize - p.size) / p.life;
  }
  const float spin0 = vary(config_.startSpin, config_.startSpinVar);
  const float spin1 = vary(config_.endSpin, config_.endSpinVar);
  p.rotation = spin0 + turn;
  // turn is left out because it would shift both ends equally and cancel.
  p.deltaRotation = (spin1 - spin0) / p.life;
  append(p);
}

// Each column stepped on its own, in the arithmetic of one particle at a
// time: a particle ends a step exactly where the per-particle formulas put it.
void ParticleSystem::stepAll(float dt) {
  const size_t n = count_;
  float* __restrict x = column(X);
  float* __restrict y = column(Y);
  float* __restrict vx = column(VX);
  float* __restrict vy = column(VY);
  const float* __restrict scale = column(SCALE);
  // Velocity is stepped before position, so a particle moves with its new speed: from rest,
  // gravity -100 and dt 0.1 give -10 and a move of -1. This branch adds gravity itself, which is
  // why the plain gravity loops are its else.
  if (terms_ & kAccelerated) {
    const float* sx = column(START_X);
    const float* sy = column(START_Y);
    const float* radialAccel = column(RADIAL);
    const float* tangentialAccel = column(TANGENTIAL);
    for (size_t i = 0; i < n; ++i) {
      Vec2 acc = config_.gravity * scale[i];
      if (radialAccel[i] != 0 || tangentialAccel[i] != 0) {
        const Vec2 pos(x[i], y[i]), start(sx[i], sy[i]);
        Vec2 radial;
        // At its start point a particle has no outward direction; radial stays zero, and so does
        // the tangential built from it.
        if (pos != start) radial = (pos - start).getNormalized();
        Vec2 tangential(-radial.y, radial.x);
        acc = radial * radialAccel[i] + tangential * tangentialAccel[i] + acc;
      }
      vx[i] += acc.x * dt;
      vy[i] += acc.y * dt;
    }
  } else if (config_.gravity != Vec2()) {
    const float gx = config_.gravity.x, gy = config_.gravity.y;
    for (size_t i = 0; i < n; ++i) vx[i] += gx * scale[i] * dt;
    for (size_t i = 0; i < n; ++i) vy[i] += gy * scale[i] * dt;
  }
  for (size_t i = 0; i < n; ++i) x[i] += vx[i] * dt;
  for (size_t i = 0; i < n; ++i) y[i] += vy[i] * dt;
  auto advance = [&](Column value, Column delta) {
    float* __restrict v = column(value);
    const float* __restrict d = column(delta);
    for (size_t i = 0; i < n; ++i) v[i] += d[i] * dt;
  };
  if (terms_ & kColour) {
    advance(R, DR);
    advance(G, DG);
    advance(B, DB);
    advance(A, DA);
  }
  if (terms_ & kSize) {
    float* __restrict size = column(SIZE);
    const float* __restrict d = column(DSIZE);
    for (size_t i = 0; i < n; ++i) size[i] = std::max(0.f, size[i] + d[i] * dt);
  }
  if (terms_ & kSpin) advance(ROT, DROT);
  float* __restrict ttl = column(TTL);
  size_t live = 0;
  for (size_t i = 0; i < n; ++i) {
    // Holes keep counting down, so they stay at or below zero and are not counted live again.
    ttl[i] -= dt;
    live += !(ttl[i] <= 0);
  }
  live_ = live;
}

// The particles whose time is up stay where they are, as holes that are
// stepped but neither drawn nor counted, until there are enough of them to
// close up (keeping the order of the others); the oldest leave at once by
// moving the window's start.
void ParticleSystem::removeDead() {
  const float* ttl = column(TTL);
  size_t first = 0;
  while (first < count_ && ttl[first] <= 0) ++first;
  // Start and length change together, so the window's end stays put. Times left of -1, 0, 3, -2
  // and 5 move head_ by two and leave three slots, one of them a hole.
  head_ += first;
  count_ -= first;
  if (live_ == 0) {
    head_ = count_ = 0;
    terms_ = 0;
  } else if (count_ - live_ > std::max<size_t>(16, live_ / 2)) {
    closeUp();
  }
}

void ParticleSystem::closeUp() {
  const float* ttl = column(TTL);
  // Slots before the first hole need no move. For a, hole, c, hole, e, k is 1 and the sources are
  // 2 and 4, giving a, c, e. Sources rise and lie ahead of their targets, so copying forward in
  // place overwrites nothing still to be read.
  size_t k = 0;
  while (k < count_ && !(ttl[k] <= 0)) ++k;
  if (k == count_) return;
  // Where each particle that stays comes from, then every column gathered.
  std::vector<uint32_t>& from = gather_;
  from.clear();
  for (size_t i = k; i < count_; ++i)
    if (!(ttl[i] <= 0)) from.push_back(uint32_t(i));
  for (int c = 0; c < kColumns; ++c) {
    float* __restrict col = column(Column(c));
    for (size_t j = 0; j < from.size(); ++j) col[k + j] = col[from[j]];
  }
  count_ = k + from.size();
}

void ParticleSystem::update(float dt) {
  // Written this way round so that a NaN dt is refused along with zero and negative ones.
  if (!(dt > 0)) return;
  stepAll(dt);
  removeDead();

  if (!active_) return;
  const float rate = getEmissionRate();
  if (rate > 0) {
    const float every = 1.f / rate;
    // A full system saves up no time, so a death does not release a burst.
    if (live_ < size_t(config_.totalParticles)) emitCounter_ += dt;
    if (live_ < size_t(config_.totalParticles) && emitCounter_ >= every) {
      const EmitFrame f = emitFrame();  // the node does not move during this update
      // At 50 per second the interval is 0.02; a dt of 0.05 emits two and carries 0.01 to the next
      // update.
      while (live_ < size_t(config_.totalParticles) && emitCounter_ >= every) {
        emit(f);
        emitCounter_ -= every;
      }
    }
    // Limits the backlog after a long frame: with 10 particles and 0.02 between them, at most 0.22
    // seconds is kept.
    emitCounter_ = std::min(emitCounter_, every * float(config_.totalParticles + 1));
  }
  elapsed_ += dt;
  if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
}

}  // namespace eng

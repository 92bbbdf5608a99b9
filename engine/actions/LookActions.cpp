/*
 * Animates opacity, colour and visibility by computing each value from a captured start and the
 * progress t, not by adding to the last frame's value. The init methods store the goal and the
 * duration, begin reads the node's state, and apply writes the state for t. Because starts are
 * read in begin, a clone carries just the parameters and captures its own start when it runs.
 * Blink also has to undo its last write when it stops.
 */
#include "engine/actions/LookActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Rounds to the nearest byte: from 0 to 255 at t = 0.5 gives 127.5, so 128. Ends are int because a
// relative tint may aim outside 0..255, and the clamp keeps the cast from wrapping.
uint8_t lerpByte(int from, int to, float t) {
  // The end is returned directly, so the last step has no rounding error and progress past 1 stays
  // there.
  if (t >= 1.f) return uint8_t(std::clamp(to, 0, 255));
  const float v = float(from) + float(to - from) * t;
  return uint8_t(std::clamp(std::lround(v), 0l, 255l));
}
}  // namespace

// -------------------------------------------------------------------- FadeTo

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAndInit<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}

void FadeTo::begin() { from_ = target_->getOpacity(); }

void FadeTo::apply(float t) { target_->setOpacity(lerpByte(from_, to_, t)); }

FadeTo* FadeTo::clone() const { return create(duration_, to_); }

// The inherited FadeTo::init receives the fixed goal; FadeOut does the same with 0.
FadeIn* FadeIn::create(float duration) { return createAndInit<FadeIn>(duration, uint8_t(255)); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return createAndInit<FadeOut>(duration, uint8_t(0)); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// -------------------------------------------------------------------- TintTo

TintTo* TintTo::create(float duration, const Color3B& color) { return createAndInit<TintTo>(duration, color); }

bool TintTo::init(float duration, const Color3B& color) {
  to_ = color;
  return initWithDuration(duration);
}

void TintTo::begin() { from_ = target_->getColor(); }

void TintTo::apply(float t) {
  target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

// -------------------------------------------------------------------- TintBy

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
  return createAndInit<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
  dr_ = dr;
  dg_ = dg;
  db_ = db;
  return initWithDuration(duration);
}

void TintBy::begin() { from_ = target_->getColor(); }

// The sums are int, so they can pass 255 without wrapping. From 200 with a delta of 100 the goal
// is 300: t = 0.5 gives 250, and from about t = 0.55 the channel stays at 255.
void TintBy::apply(float t) {
  target_->setColor(
      {lerpByte(from_.r, from_.r + dr_, t), lerpByte(from_.g, from_.g + dg_, t), lerpByte(from_.b, from_.b + db_, t)});
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
// Negates the deltas, not the clamped result: 200 + 100 stops at 255, and the reverse then ends at
// 155. The casts are there because negation promotes to int.
TintBy* TintBy::reverse() const { return create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_)); }

// --------------------------------------------------------------------- Blink

Blink* Blink::create(float duration, int times) { return createAndInit<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
  // Negative counts become 0, which makes apply leave the visibility alone and avoids dividing by
  // zero.
  times_ = std::max(times, 0);
  return initWithDuration(duration);
}

void Blink::begin() { originalVisible_ = target_->isVisible(); }

void Blink::apply(float t) {
  if (times_ == 0) return;
  // Each of the `times` slices is hidden in its first half, shown in its second.
  const float slice = 1.f / float(times_);
  // With 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.3 is shown. At t = 1 the remainder is
  // 0, so the node is hidden until stop() restores it.
  const float m = std::fmod(t, slice);
  target_->setVisible(m > slice / 2.f);
}

void Blink::stop() {
  // originalVisible_ means something only after begin has run; without the begun_ test, a blink
  // stopped before its first step would write a stale or default value.
  if (target_ && begun_) target_->setVisible(originalVisible_);
  CapturingAction::stop();
}

Blink* Blink::clone() const { return create(duration_, times_); }

}  // namespace eng

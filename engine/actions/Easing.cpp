/*
 * Bends the progress of an interval action. easeValue picks a curve by kind, and ActionEase sends
 * its own progress through it before updating the action it holds. Most families are written once
 * in their In form, with mirror and halves deriving Out and InOut; bounce starts from its Out
 * form, and the power curves have formulas of their own. ActionEase takes its duration from the
 * inner action and passes start, update and stop on to it.
 */
#include "engine/actions/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace eng {

namespace {

float powerIn(float t, float rate) { return std::pow(t, rate); }
// With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
float powerInOut(float t, float rate) {
  t *= 2.f;
  return t < 1.f ? 0.5f * std::pow(t, rate) : 1.f - 0.5f * std::pow(2.f - t, rate);
}

// Scaled so that it starts at 0 exactly rather than at 2^-10.
float exponentialIn(float t) { return (std::exp2(10.f * t) - 1.f) / 1023.f; }

constexpr float kBack = 1.70158f;
// Negative while t < s / (s + 1), about 0.63 for kBack, which is the pull backwards before the
// move.
float backIn(float t, float s = kBack) { return t * t * ((s + 1.f) * t - s); }

// The period is a divisor and must not be 0. At t = 1 the sine is -1 and the result 1, but at t =
// 0 a small remainder is left, which easeValue's end check hides.
float elasticIn(float t, float period) {
  const float u = t - 1.f;
  return -std::exp2(10.f * u) * std::sin((u - period / 4.f) * 2.f * kPi / period);
}

// Four arcs of one parabola that meet at height 1, at t = 1/d, 2/d and 2.5/d. Each added constant
// is the arc's lowest point: the second arc is 0.5/d wide on either side, so it dips to 1 - 0.25 =
// 0.75.
float bounceOut(float t) {
  constexpr float k = 7.5625f, d = 2.75f;
  if (t < 1.f / d) return k * t * t;
  if (t < 2.f / d) { t -= 1.5f / d; return k * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return k * t * t + 0.9375f; }
  t -= 2.625f / d;
  return k * t * t + 0.984375f;
}

// Out = the In curve mirrored: 1 - in(1 - t).
template <class F>
float mirror(F in, float t) { return 1.f - in(1.f - t); }
// InOut = In on the first half, Out on the second.
template <class F>
float halves(F in, float t) {
  // If in(0.5) is 0.25, t = 0.25 gives 0.125 and t = 0.75 gives 0.5 + 0.5 * 0.75 = 0.875.
  return t < 0.5f ? 0.5f * in(2.f * t) : 0.5f + 0.5f * mirror(in, 2.f * t - 1.f);
}

}  // namespace

float defaultEaseParam(EaseKind kind) {
  switch (kind) {
    case EaseKind::In: case EaseKind::Out: case EaseKind::InOut: return 2.f;
    case EaseKind::ElasticIn: case EaseKind::ElasticOut: return 0.3f;
    case EaseKind::ElasticInOut: return 0.45f;
    default: return 0.f;
  }
}

float easeValue(EaseKind kind, float t, float param) {
  t = std::clamp(t, 0.f, 1.f);
  // The ends are returned as they are, since not every formula hits them exactly and a rate of 0
  // would turn t = 0 into 1.
  if (t == 0.f || t == 1.f) return t;
  const float period = param > 0.f ? param : 0.3f;
  auto sineIn = [](float x) { return 1.f - std::cos(x * kPi / 2.f); };
  auto elastic = [period](float x) { return elasticIn(x, period); };
  auto bounceIn = [](float x) { return mirror(bounceOut, x); };
  // halves shrinks the dip to half, so the larger factor restores it to about a tenth of the way,
  // as in BackIn.
  auto backInOut = [](float x) { return backIn(x, kBack * 1.525f); };
  switch (kind) {
    case EaseKind::In: return powerIn(t, param);
    // This is the inverse of the In power, not its mirror: rate 2 turns 0.25 into 0.5. A rate of 0
    // leaves t unbent instead of dividing by it.
    case EaseKind::Out: return powerIn(t, param != 0.f ? 1.f / param : 1.f);
    case EaseKind::InOut: return powerInOut(t, param);
    case EaseKind::SineIn: return sineIn(t);
    case EaseKind::SineOut: return mirror(sineIn, t);
    case EaseKind::SineInOut: return halves(sineIn, t);
    case EaseKind::ExponentialIn: return exponentialIn(t);
    case EaseKind::ExponentialOut: return mirror(exponentialIn, t);
    case EaseKind::ExponentialInOut: return halves(exponentialIn, t);
    case EaseKind::BackIn: return backIn(t);
    case EaseKind::BackOut: return mirror([](float x) { return backIn(x); }, t);
    case EaseKind::BackInOut: return halves(backInOut, t);
    case EaseKind::ElasticIn: return elastic(t);
    case EaseKind::ElasticOut: return mirror(elastic, t);
    case EaseKind::ElasticInOut: return halves(elastic, t);
    case EaseKind::BounceIn: return bounceIn(t);
    case EaseKind::BounceOut: return bounceOut(t);
    case EaseKind::BounceInOut: return halves(bounceIn, t);
  }
  return t;
}

// ---------------------------------------------------------------- ActionEase

ActionEase* ActionEase::create(ActionInterval* action, EaseKind kind, float param) {
  return createAndInit<ActionEase>(action, kind, param);
}

bool ActionEase::init(ActionInterval* action, EaseKind kind, float param) {
  if (!action) return false;
  inner_ = action;
  kind_ = kind;
  param_ = param;
  // The duration is read once here, so a later setDuration on the inner action does not change the
  // length of the ease.
  return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // The inner action is started but never stepped: its progress comes from update alone, so its
  // own elapsed time and done flag do not advance.
  inner_->startWithTarget(target);
}

void ActionEase::update(float t) {
  if (target_) inner_->update(easeValue(kind_, t, param_));
}

void ActionEase::stop() {
  inner_->stop();
  ActionInterval::stop();
}

// The inner action is cloned too, because two eases sharing one would overwrite each other's
// target and progress.
ActionEase* ActionEase::clone() const { return create(inner_->clone(), kind_, param_); }

ActionEase* ActionEase::reverse() const {
  ActionInterval* r = inner_->reverse();
  if (!r) return nullptr;
  // The reversed action still runs forwards in time, so its curve has to be swapped: what began
  // slowly must now end slowly. The parameter is kept as it is.
  EaseKind k = kind_;
  switch (kind_) {
    case EaseKind::In: k = EaseKind::Out; break;
    case EaseKind::Out: k = EaseKind::In; break;
    case EaseKind::SineIn: k = EaseKind::SineOut; break;
    case EaseKind::SineOut: k = EaseKind::SineIn; break;
    case EaseKind::ExponentialIn: k = EaseKind::ExponentialOut; break;
    case EaseKind::ExponentialOut: k = EaseKind::ExponentialIn; break;
    case EaseKind::BackIn: k = EaseKind::BackOut; break;
    case EaseKind::BackOut: k = EaseKind::BackIn; break;
    case EaseKind::ElasticIn: k = EaseKind::ElasticOut; break;
    case EaseKind::ElasticOut: k = EaseKind::ElasticIn; break;
    case EaseKind::BounceIn: k = EaseKind::BounceOut; break;
    case EaseKind::BounceOut: k = EaseKind::BounceIn; break;
    default: break;  // the InOut curves are their own mirror
  }
  return create(r, k, param_);
}

}  // namespace eng

#pragma once
// Easing: a wrapper that runs an interval action on a bent time curve.
//
//   EaseOut::create(MoveBy::create(0.5f, {100, 0}), 0.8f)
//   EaseSineInOut::create(MoveBy::create(1.f, {0, 192}))
//
// Every curve maps 0 to 0 and 1 to 1; Back and Elastic leave [0, 1] in
// between, so the wrapped action overshoots.
#include "engine/actions/Action.h"

namespace eng {

enum class EaseKind {
  In, Out, InOut,  // rate: t^rate, t^(1/rate), and the two halves joined
  SineIn, SineOut, SineInOut,
  ExponentialIn, ExponentialOut, ExponentialInOut,
  BackIn, BackOut, BackInOut,
  ElasticIn, ElasticOut, ElasticInOut,  // parameter: period
  BounceIn, BounceOut, BounceInOut,
};

// The curve itself. `param` is the rate (In/Out/InOut) or the period
// (Elastic); the other kinds ignore it.
float easeValue(EaseKind kind, float t, float param);
// The parameter used when none is given.
float defaultEaseParam(EaseKind kind);

class ActionEase : public ActionInterval {
 public:
  static ActionEase* create(ActionInterval* action, EaseKind kind, float param);
  bool init(ActionInterval* action, EaseKind kind, float param);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionEase* clone() const override;
  // The reversed action on the mirrored curve (In <-> Out); null when the
  // inner action has no reverse.
  ActionEase* reverse() const override;
  ActionInterval* getInnerAction() const { return inner_.get(); }
  EaseKind getKind() const { return kind_; }
  float getParam() const { return param_; }

 private:
  RefPtr<ActionInterval> inner_;
  EaseKind kind_ = EaseKind::In;
  float param_ = 0;
};

// Factories named after the curves: EaseIn::create(action, rate),
// EaseElasticOut::create(action[, period]), EaseSineInOut::create(action).
template <EaseKind K>
struct Ease {
  static ActionEase* create(ActionInterval* action, float param = defaultEaseParam(K)) {
    return ActionEase::create(action, K, param);
  }
};

using EaseIn = Ease<EaseKind::In>;
using EaseOut = Ease<EaseKind::Out>;
using EaseInOut = Ease<EaseKind::InOut>;
using EaseSineIn = Ease<EaseKind::SineIn>;
using EaseSineOut = Ease<EaseKind::SineOut>;
using EaseSineInOut = Ease<EaseKind::SineInOut>;
using EaseExponentialIn = Ease<EaseKind::ExponentialIn>;
using EaseExponentialOut = Ease<EaseKind::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseKind::ExponentialInOut>;
using EaseBackIn = Ease<EaseKind::BackIn>;
using EaseBackOut = Ease<EaseKind::BackOut>;
using EaseBackInOut = Ease<EaseKind::BackInOut>;
using EaseElasticIn = Ease<EaseKind::ElasticIn>;
using EaseElasticOut = Ease<EaseKind::ElasticOut>;
using EaseElasticInOut = Ease<EaseKind::ElasticInOut>;
using EaseBounceIn = Ease<EaseKind::BounceIn>;
using EaseBounceOut = Ease<EaseKind::BounceOut>;
using EaseBounceInOut = Ease<EaseKind::BounceInOut>;

}  // namespace eng

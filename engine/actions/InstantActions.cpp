/*
 * Carries out actions that finish in a single update: each update ignores the progress value and
 * applies its whole effect to the target, so another call applies it again. The create functions
 * pass their arguments to init, which stores them for update and for the copies made by clone.
 * Without a target, nothing is changed.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace eng {

Show* Show::create() { return createAndInit<Show>(); }
void Show::update(float) {
  if (target_) target_->setVisible(true);
}
// Defined here because Hide is declared after Show in the header, and its create is needed.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAndInit<Hide>(); }
void Hide::update(float) {
  if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createAndInit<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
  if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAndInit<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
  cleanup_ = cleanup;
  return true;
}
void RemoveSelf::update(float) {
  // With cleanup this can stop the running action itself, so no member is touched after the call.
  if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& position) { return createAndInit<Place>(position); }
bool Place::init(const Vec2& position) {
  position_ = position;
  return true;
}
void Place::update(float) {
  if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> fn) { return createAndInit<CallFunc>(std::move(fn)); }
bool CallFunc::init(std::function<void()> fn) {
  fn_ = std::move(fn);
  return true;
}
void CallFunc::update(float) {
  if (!fn_) return;
  // The call may drop the last other reference to this action.
  RefPtr<CallFunc> keep(this);
  fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createAndInit<CallFuncN>(std::move(fn)); }
bool CallFuncN::init(std::function<void(Node*)> fn) {
  fn_ = std::move(fn);
  return true;
}
void CallFuncN::update(float) {
  if (!fn_ || !target_) return;
  // fn_ is a member, so the action has to stay alive until the function returns.
  RefPtr<CallFuncN> keep(this);
  fn_(target_);
}

}  // namespace eng

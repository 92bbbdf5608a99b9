/*
 * Moves touches, scene changes and drawing through one frame step, mainLoop. Scene requests only
 * join pending_; applyPending later updates stack_ and has enterScene switch running_ and send the
 * lifecycle calls. A fade is itself a scene: it becomes the running one, holds the old and the new
 * scene while it draws, and at its end queues a request that puts the new scene in its place. The
 * one Director is made on first use and lasts until reset.
 */
#include "engine/director/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Scheduler.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
Director* g_director = nullptr;

// A fade through a colour from the running scene to the next one.
class TransitionFadeScene : public Scene {
 public:
  static TransitionFadeScene* create(float duration, Scene* next, Color3B color) {
    auto* t = new TransitionFadeScene();
    t->Scene::init();
    // The floor keeps the duration above zero, because visit divides by it.
    t->duration_ = std::max(duration, 0.001f);
    t->in_ = next;
    t->color_ = color;
    t->setName("TransitionFade");
    t->autorelease();
    return t;
  }
  Scene* inScene() const { return in_.get(); }
  Scene* outScene() const { return out_.get(); }
  bool cleansOut() const { return cleanupOut_; }
  void begin(Scene* out, bool cleanupOut) {
    out_ = out;
    cleanupOut_ = cleanupOut;
  }
  void onEnter() override {
    Scene::onEnter();
    // The old scene is only told that it is leaving. It goes on running until applyPending handles
    // FINISH_TRANSITION, which sends its onExit.
    if (out_) out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning()) in_->onEnter();
    scheduleUpdate();
  }
  void update(float dt) override {
    elapsed_ += dt;
    // finished_ lets the end of the fade be reported only once.
    if (elapsed_ >= duration_ && !finished_) {
      finished_ = true;
      Director::instance().finishTransition(this);
    }
  }
  void visit(Renderer& r, const VisitState& parent) override {
    // With a duration of 1, an elapsed time of 0.25 shows the old scene under alpha 127, 0.5 shows
    // the new one fully covered at 255, and 0.75 shows the new one under 127 again. The switch of
    // scenes is thus hidden by the solid colour.
    const float t = std::min(1.f, elapsed_ / duration_);
    Scene* shown = t < 0.5f ? out_.get() : in_.get();
    if (shown) shown->visit(r, parent);
    const float a = t < 0.5f ? t * 2 : (1 - t) * 2;
    const Size s = Director::instance().getWinSize();
    const Color4B c(color_, uint8_t(std::clamp(a, 0.f, 1.f) * 255));
    Vertex v[4] = {{0, 0, c, 0, 0}, {s.width, 0, c, 0, 0}, {s.width, s.height, c, 0, 0}, {0, s.height, c, 0, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2 cover the whole design area.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.submit(1e9f, nullptr, v, 4, idx, 6, BlendFunc::ALPHA_NON_PREMULTIPLIED);
  }

 private:
  RefPtr<Scene> in_, out_;
  bool cleanupOut_ = true;
  float duration_ = 1, elapsed_ = 0;
  bool finished_ = false;
  Color3B color_;
};
}  // namespace

Scene* makeTransitionFade(float duration, Scene* next, Color3B color) {
  if (!next) return nullptr;
  return TransitionFadeScene::create(duration, next, color);
}

Director& Director::instance() {
  if (!g_director) g_director = new Director();
  return *g_director;
}

Director* Director::current() { return g_director; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {
  scheduler_->setActionManager(actions_.get());
}

Director::~Director() = default;

void Director::reset() {
  if (!g_director) return;
  Director* d = g_director;
  // Leave every scene, then let the pool and the stack release them while
  // the scheduler and managers still exist.
  if (d->running_) {
    d->running_->onExitTransitionDidStart();
    d->running_->onExit();
    d->running_->cleanup();
  }
  // The running scene had its cleanup above; scenes lower on the stack still need theirs.
  for (auto& s : d->stack_)
    if (s != d->running_) s->cleanup();
  d->pending_.clear();
  d->running_.reset();
  d->stack_.clear();
  d->activeTouches_.clear();
  d->inputQueue_.clear();
  AutoreleasePool::instance().drain();
  // Cleared before the delete, so code that asks current() while members are destroyed gets null
  // and not a half-destroyed director.
  g_director = nullptr;
  delete d;
}

// ---------------------------------------------------------------- scenes

void Director::runWithScene(Scene* s) {
  // The queue entry retains the scene, so an autoreleased one survives until the request is
  // applied.
  if (s) pending_.push_back({Pending::RUN, s});
}
void Director::replaceScene(Scene* s) {
  if (s) pending_.push_back({Pending::REPLACE, s});
}
void Director::pushScene(Scene* s) {
  if (s) pending_.push_back({Pending::PUSH, s});
}
void Director::popScene() { pending_.push_back({Pending::POP, nullptr}); }
void Director::finishTransition(Scene* transition) { pending_.push_back({Pending::FINISH_TRANSITION, transition}); }

void Director::enterScene(Scene* next, bool cleanupOld) {
  // Keeps the old scene alive through its exit calls, since the stack may have dropped it already
  // and running_ is about to.
  RefPtr<Scene> prev = running_;
  if (auto* t = dynamic_cast<TransitionFadeScene*>(next)) {
    // The transition leaves the old scene when it ends.
    t->begin(prev.get(), cleanupOld);
    running_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    return;
  }
  if (prev) {
    prev->onExitTransitionDidStart();
    prev->onExit();
    // A scene covered by pushScene is exited but not cleaned up, so that popScene can enter it
    // again.
    if (cleanupOld) prev->cleanup();
  }
  running_ = next;
  // A fade returns before this point; the hook is called when it finishes, with the scene that
  // faded in.
  if (sceneHook_) sceneHook_(next);
  next->onEnter();
  next->onEnterTransitionDidFinish();
}

void Director::applyPending() {
  // Requests made while applying (in onEnter) wait for the next frame.
  std::vector<Pending> batch;
  batch.swap(pending_);
  for (auto& p : batch) {
    switch (p.kind) {
      case Pending::RUN:
        if (running_) {
          logWarn("runWithScene while a scene runs: treated as replace");
          // A running scene implies a stack entry, as POP refuses to remove the last one, so
          // back() exists here.
          stack_.back() = p.scene;
          enterScene(p.scene.get(), true);
        } else {
          stack_.push_back(p.scene);
          enterScene(p.scene.get(), false);
        }
        break;
      case Pending::REPLACE:
        if (stack_.empty()) stack_.push_back(p.scene);
        else stack_.back() = p.scene;
        enterScene(p.scene.get(), true);
        break;
      case Pending::PUSH:
        stack_.push_back(p.scene);
        enterScene(p.scene.get(), false);
        break;
      case Pending::POP:
        if (stack_.size() <= 1) {
          logWarn("popScene with one scene on the stack: ignored");
          break;
        }
        // running_ still holds the popped scene, which therefore lives until enterScene has exited
        // and cleaned it up.
        stack_.pop_back();
        enterScene(stack_.back().get(), true);
        break;
      case Pending::FINISH_TRANSITION: {
        auto* t = dynamic_cast<TransitionFadeScene*>(p.scene.get());
        // Another request may have made a different scene current since the fade asked to finish;
        // the request is then dropped.
        if (!t || running_.get() != t) break;
        // Local references keep the fade and the new scene alive while running_ and the stack
        // entries are replaced below.
        RefPtr<Scene> keep(t);
        RefPtr<Scene> in(t->inScene());
        if (Scene* out = t->outScene()) {
          if (out->isRunning()) out->onExit();
          if (t->cleansOut()) out->cleanup();
        }
        t->onExit();
        t->cleanup();
        running_ = in;
        // The fade's place on the stack passes to the scene it led to, so a later pop returns to
        // that scene and not to the fade.
        for (auto& s : stack_)
          if (s.get() == t) s = in;
        if (sceneHook_) sceneHook_(in.get());
        // Its onEnter ran when the fade began, so only the closing call is due.
        in->onEnterTransitionDidFinish();
        break;
      }
      case Pending::NONE: break;
    }
  }
}

// ---------------------------------------------------------------- sizes

void Director::setDesignResolution(Size design, ResolutionPolicy policy) {
  design_ = design;
  policy_ = policy;
  if (Renderer* r = getRenderer()) r->setDesignResolution(design, policy);
}

void Director::setFrameSize(Size px) { frameSize_ = px; }

Renderer* Director::getRenderer() {
  Renderer& r = Renderer::instance();
  return r.isReady() ? &r : nullptr;
}

// ---------------------------------------------------------------- frame loop

void Director::queueTouch(TouchPhase phase, int id, Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    logError("touch %d: point is not finite; ignored", id);
    return;
  }
  // The hook hears each finite point, even one that dispatchInput drops later, such as a duplicate
  // press.
  if (touchQueueHook_) touchQueueHook_(phase, id, p);
  inputQueue_.push_back({phase, id, p});
}

void Director::dispatchInput() {
  // The two lists trade places, so both keep their memory between frames.
  std::vector<QueuedTouch>& queue = inputScratch_;
  queue.clear();
  // Touches that handlers queue during this dispatch go to the other list and wait for the next
  // frame.
  queue.swap(inputQueue_);
  // The queue has been taken by now, so touches made during a fade are discarded and not delivered
  // after it.
  if (dynamic_cast<TransitionFadeScene*>(running_.get())) return;  // no input during a fade
  for (auto& q : queue) {
    auto it = std::find_if(activeTouches_.begin(), activeTouches_.end(),
                           [&](const RefPtr<Touch>& t) { return t->getId() == q.id; });
    RefPtr<Touch> touch;
    if (q.phase == TouchPhase::BEGAN) {
      if (it != activeTouches_.end()) continue;  // duplicate press of a held id
      touch = Touch::create(q.id, q.p);
      activeTouches_.push_back(touch);
    } else {
      if (it == activeTouches_.end()) continue;  // move or lift of an unknown id
      // One Touch object serves an id from press to lift. The local reference keeps it alive for
      // the dispatch after the erase below.
      touch = *it;
      touch->setLocation(q.p);
      if (q.phase != TouchPhase::MOVED) activeTouches_.erase(it);
    }
    oneTouch_.assign(1, touch.get());
    events_->dispatchTouches(q.phase, oneTouch_);
  }
}

void Director::mainLoop(float dt) {
  ++frames_;
  dt_ = dt;
  dispatchInput();
  scheduler_->update(dt);
  applyPending();
  if (running_ && running_->getExtension()) {
    // Keeps the scene alive until the step returns, even if running_ changes meanwhile.
    RefPtr<Scene> keep(running_);
    running_->getExtension()->step(running_.get(), dt);
  }
  if (renderEnabled_) drawScene();
  AutoreleasePool::instance().drain();
}

void Director::drawScene() {
  Renderer* r = getRenderer();
  if (!r) return;
  r->beginFrame({0, 0, 0, 255});
  if (running_) running_->visit(*r, VisitState{});
  r->endFrame();
}

}  // namespace eng

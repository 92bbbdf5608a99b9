#pragma once
// The director: the scene stack, the frame loop step, sizes and the shared
// scheduler, action manager and event dispatcher.
//
// Scene changes (run, replace, push, pop) are queued and applied at one point
// of the frame, after the scheduler and before physics, never inside the
// caller's handler. One frame (mainLoop):
//   1. queued input is dispatched,
//   2. scheduler: actions, per-frame updates, timers,
//   3. a pending scene change is applied,
//   4. the running scene's extension (physics) steps,
//   5. the scene is drawn (when a renderer is ready),
//   6. the autorelease pool is drained.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/director/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;

class Director {
 public:
  static Director& instance();
  // The director if it exists (destructors use it; never creates one).
  static Director* current();
  // Tears everything down (tests call it between cases).
  static void reset();

  // --- scenes ---
  void runWithScene(Scene* s);
  void replaceScene(Scene* s);
  void pushScene(Scene* s);
  void popScene();
  Scene* getRunningScene() const { return running_.get(); }
  size_t getSceneCount() const { return stack_.size(); }
  bool hasPendingScene() const { return !pending_.empty(); }
  // A transition scene reports that it has ended (applied at the frame's scene point).
  void finishTransition(Scene* transition);
  // Called with the name of every scene that starts running (the --trace option).
  void setSceneHook(std::function<void(Scene*)> h) { sceneHook_ = std::move(h); }

  // --- sizes ---
  void setDesignResolution(Size design, ResolutionPolicy policy);
  void setFrameSize(Size windowPixels);
  Size getFrameSize() const { return frameSize_; }
  ResolutionPolicy getResolutionPolicy() const { return policy_; }
  Size getVisibleSize() const { return design_; }
  Vec2 getVisibleOrigin() const { return {}; }
  Size getWinSize() const { return design_; }
  void setContentScaleFactor(float f) { contentScale_ = f; }
  float getContentScaleFactor() const { return contentScale_; }

  // --- frame loop ---
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // Runs one frame with the given delta time (hosts call it).
  void mainLoop(float dt);
  uint64_t getFrameCount() const { return frames_; }
  float getDeltaTime() const { return dt_; }
  // Ends the program's loop at the end of this frame.
  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }

  // Input from the host (window pixels are converted by the host).
  void queueTouch(TouchPhase phase, int id, Vec2 designPoint);
  // Told of every touch queued, whoever queues it (--record).
  void setTouchQueueHook(std::function<void(TouchPhase, int, Vec2)> h) { touchQueueHook_ = std::move(h); }

  Scheduler& getScheduler() { return *scheduler_; }
  ActionManager& getActionManager() { return *actions_; }
  EventDispatcher& getEventDispatcher() { return *events_; }
  // Null when no renderer is initialised (pure logic tests).
  Renderer* getRenderer();
  void setRenderEnabled(bool b) { renderEnabled_ = b; }
  bool isRenderEnabled() const { return renderEnabled_; }
  // Draws the running scene into the renderer's output now (used for the last frame of a run).
  void drawScene();

 private:
  Director();
  ~Director();
  struct Pending {
    enum Kind { NONE, RUN, REPLACE, PUSH, POP, FINISH_TRANSITION } kind = NONE;
    RefPtr<Scene> scene;
  };
  void applyPending();
  void enterScene(Scene* next, bool cleanupOld);
  void dispatchInput();

  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ActionManager> actions_;
  std::unique_ptr<EventDispatcher> events_;
  std::vector<RefPtr<Scene>> stack_;
  RefPtr<Scene> running_;
  std::vector<Pending> pending_;
  std::function<void(Scene*)> sceneHook_;
  std::function<void(TouchPhase, int, Vec2)> touchQueueHook_;

  Size design_{1280, 720};
  Size frameSize_{1280, 720};
  ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
  float contentScale_ = 1;
  double interval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool ended_ = false;
  bool renderEnabled_ = true;
  uint64_t frames_ = 0;
  float dt_ = 0;

  struct QueuedTouch {
    TouchPhase phase;
    int id;
    Vec2 p;
  };
  std::vector<QueuedTouch> inputQueue_;
  std::vector<QueuedTouch> inputScratch_;  // the queue being dispatched (kept for its memory)
  std::vector<Touch*> oneTouch_;           // the touch of one dispatch (kept for its memory)
  std::vector<RefPtr<Touch>> activeTouches_;
};

// A fade through a colour (black by default) from the running scene to the
// next: the new scene enters when the fade starts and is shown from the
// midpoint; the old one leaves, and the new one gets "transition did finish",
// when the fade ends. Pass the result to replaceScene.
Scene* makeTransitionFade(float duration, Scene* next, Color3B color = Color3B::BLACK);

// The application object the hosts drive.
class Application {
 public:
  virtual ~Application() = default;
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  // The back key (Esc on the desktop, the Android back button), at the start
  // of a frame before its touches are dispatched.
  virtual void applicationDidPressBack() {}
};

}  // namespace eng

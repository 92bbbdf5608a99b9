/*
 * Runs the application frame by frame, either without a window at a fixed step or in an SDL window
 * whose events become touches and back presses. In both loops a frame sets the recorder's number
 * first, then injects scripted touches, runs the Director's main loop, takes the screenshots due
 * and asks afterFrame whether to go on. The result is 0, or 1 when a screenshot failed; a headless
 * start-up failure also gives 1, while the desktop run gives -1 when it cannot start.
 */
#include "engine/platform/Host.h"

#include <SDL.h>
#include <algorithm>
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/director/NotificationCenter.h"
#include "engine/platform/AccountBridge.h"
#include "engine/platform/TouchRecorder.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
constexpr float kHeadlessStep = 1.f / 60.f;
// Ten seconds of game time at the headless step: 600 × 1/60 s.
constexpr long kHeadlessDefaultFrames = 600;

std::string sceneName(Scene* s) {
  if (!s) return "none";
  if (!s->getName().empty()) return s->getName();
  int status = 0;
  // Takes the name of the scene's dynamic type. The demangler allocates with malloc, hence
  // std::free; "game::Town" is then cut to "Town".
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(*s).name(), nullptr, nullptr, &status), std::free);
  std::string n = status == 0 && d ? d.get() : typeid(*s).name();
  auto colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

// False when a screenshot could not be written (the run then fails).
bool takeScreenshots(const HostConfig& cfg, long frame, bool last) {
  bool ok = true;
  for (const auto& s : cfg.screenshots) {
    // A negative frame stands for the end of the run, whichever frame that turns out to be.
    if (s.frame == frame || (last && s.frame < 0)) {
      Director::instance().drawScene();
      if (Renderer::instance().saveScreenshot(s.path)) {
        std::printf("screenshot: %s (frame %ld)\n", s.path.c_str(), frame);
      } else {
        logError("screenshot could not be written: %s", s.path.c_str());
        ok = false;
      }
    }
  }
  return ok;
}
// --record: opened for the run, told of every touch queued and back key.
class RunRecorder {
 public:
  explicit RunRecorder(const HostConfig& cfg) {
    // If the file cannot be opened, no hook is set and the run goes on unrecorded.
    if (cfg.recordPath.empty() || !recorder_.open(cfg.recordPath, cfg.recordHeader)) return;
    Director::instance().setTouchQueueHook(
        [this](TouchPhase p, int id, Vec2 at) { recorder_.touch(frame_, p, id, at); });
  }
  // The hook captures this, so it must be gone before the recorder is.
  ~RunRecorder() {
    if (recorder_.isOpen()) Director::instance().setTouchQueueHook(nullptr);
  }
  // The frame that dispatches what is queued from now on.
  void setFrame(long f) { frame_ = f; }
  void back() { recorder_.back(frame_); }

 private:
  TouchRecorder recorder_;
  long frame_ = 1;
};
}  // namespace

// "out.png@120" means frame 120. A suffix that is not a positive number stays part of the path:
// "out.png@0" is a file of that name, taken at the end of the run.
Screenshot parseScreenshotArg(const std::string& arg) {
  auto at = arg.rfind('@');
  if (at != std::string::npos && at + 1 < arg.size()) {
    char* end = nullptr;
    long k = std::strtol(arg.c_str() + at + 1, &end, 10);
    if (end && *end == '\0' && k > 0) return {arg.substr(0, at), k};
  }
  return {arg, -1};
}

void installTrace() {
  NotificationCenter::instance().setPostHook([](const std::string& name, Ref* payload) {
    std::string p = payload ? payload->describe() : std::string();
    std::printf("%llu notify %s%s%s\n", (unsigned long long)Director::instance().getFrameCount(), name.c_str(),
                p.empty() ? "" : " ", p.c_str());
    std::fflush(stdout);
  });
  Director::instance().setSceneHook([](Scene* s) {
    std::printf("%llu scene %s\n", (unsigned long long)Director::instance().getFrameCount(), sceneName(s).c_str());
    std::fflush(stdout);
  });
}

int runHeadless(Application& app, const HostConfig& cfg) {
  View& view = View::instance();
  view.setHeadless(true);
  view.setFrameSize(cfg.frameSize);
  if (cfg.trace) installTrace();
  Director& d = Director::instance();
  // Headless frames are only drawn when a screenshot wants them.
  d.setRenderEnabled(false);
  if (!app.applicationDidFinishLaunching()) {
    logError("start-up failed");
    return 1;
  }
  const long frames = cfg.frames < 0 ? kHeadlessDefaultFrames : cfg.frames;
  // Made after start-up, so touches queued during launch are not recorded.
  RunRecorder record(cfg);
  auto back = [&] {
    record.back();
    app.applicationDidPressBack();
  };
  long f = 0;
  bool shotsOk = true;
  for (f = 1; f <= frames; ++f) {
    // Set before anything below can queue a touch, so the recording names the frame that will
    // dispatch it.
    record.setFrame(f);
    if (cfg.beforeFrame) cfg.beforeFrame(f);
    if (cfg.touches) cfg.touches->inject(f, back);
    if (d.isAnimating()) d.mainLoop(kHeadlessStep);
    // The call stands left of && so that an earlier failure does not skip later screenshots.
    shotsOk = takeScreenshots(cfg, f, false) && shotsOk;
    if (cfg.afterFrame && !cfg.afterFrame(f)) break;
    if (d.isEnded()) break;
  }
  // When the loop runs out, f is one past the end (601 of 600), and min brings it back; after a
  // break, f is the frame just run.
  shotsOk = takeScreenshots(cfg, std::min(f, frames), true) && shotsOk;
  return shotsOk ? 0 : 1;
}

int runDesktop(Application& app, const HostConfig& cfg) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logInfo("no display: %s", SDL_GetError());
    return -1;
  }
  // Without a display SDL may settle on a driver that shows nothing; unless
  // that driver was asked for, that is no display either.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
      !(wanted && !std::strcmp(wanted, driver))) {
    logInfo("no display (video driver '%s')", driver);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return -1;
  }
  logInfo("window: video driver %s", driver ? driver : "none");
  View& view = View::instance();
  view.setHeadless(false);
  view.setFrameSize(cfg.frameSize);
  if (cfg.trace) installTrace();
  Director& d = Director::instance();
  d.setRenderEnabled(true);
  // The window has to exist once launch is over, as everything below uses it.
  if (!app.applicationDidFinishLaunching() || !view.exists()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return -1;
  }

  // Window points to design units (the renderer knows the pixel density). A
  // drag that leaves the window reports points beyond it: keep them on its edge.
  auto toDesign = [&](float wx, float wy) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(view.window(), &ww, &wh);
    // The max keeps the upper bound from falling below 0, since std::clamp requires ordered
    // bounds.
    wx = std::clamp(wx, 0.f, float(std::max(ww, 0)));
    wy = std::clamp(wy, 0.f, float(std::max(wh, 0)));
    return Renderer::instance().windowToDesign(Vec2(wx, wy));
  };

  RunRecorder record(cfg);
  auto back = [&] {
    record.back();
    app.applicationDidPressBack();
  };
  // Set only between a left press and its release, so hovering and stray releases queue no touch.
  bool mouseDown = false;
  bool quit = false;
  bool fullScreen = false;
  bool shotsOk = true;
  long frame = 0;
  const double freq = double(SDL_GetPerformanceFrequency());
  while (!quit && !d.isEnded()) {
    const Uint64 start = SDL_GetPerformanceCounter();
    // frame is raised only after the events are read, so what is queued now belongs to the next
    // number: frame 1 on the first pass.
    record.setFrame(frame + 1);
    if (cfg.desktopInput) cfg.desktopInput->push(frame + 1, view.window());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) app.applicationDidEnterBackground();
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) app.applicationWillEnterForeground();
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            d.setFrameSize(Size(float(e.window.data1), float(e.window.data2)));
            logInfo("window: %dx%d", e.window.data1, e.window.data2);
          }
          break;
        case SDL_KEYDOWN:
          // A held key counts once; otherwise F11 would flip the window back and forth.
          if (e.key.repeat) break;
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) back();
          if (e.key.keysym.sym == SDLK_F11 && view.window()) {
            fullScreen = !fullScreen;
            SDL_SetWindowFullscreen(view.window(), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            logInfo("window: full screen %s", fullScreen ? "on" : "off");
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          // SDL also reports finger touches as mouse events under this id. The finger cases below
          // queue them already, so taking both would double each touch.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          mouseDown = true;
          d.queueTouch(TouchPhase::BEGAN, 0, toDesign(float(e.button.x), float(e.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
          d.queueTouch(TouchPhase::MOVED, 0, toDesign(float(e.motion.x), float(e.motion.y)));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
          mouseDown = false;
          d.queueTouch(TouchPhase::ENDED, 0, toDesign(float(e.button.x), float(e.button.y)));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          int ww, wh;
          SDL_GetWindowSize(view.window(), &ww, &wh);
          // SDL gives finger positions as fractions of the window: 0.5 in a window 1280 wide is
          // 640.
          Vec2 p = toDesign(e.tfinger.x * ww, e.tfinger.y * wh);
          // Touch id 0 belongs to the mouse, so finger ids start at 1.
          int id = 1 + int(e.tfinger.fingerId & 0xffff);
          TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::BEGAN
                          : e.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                   : TouchPhase::MOVED;
          d.queueTouch(ph, id, p);
          break;
        }
        default: break;
      }
    }
    if (quit) {
      // Closing the window is leaving the app: everything stops as in the
      // background (every stored value is already on disk).
      app.applicationDidEnterBackground();
      break;
    }
    // Outside the animation check, so a login answered while the game is paused still reaches the
    // listeners.
    AccountBridge::instance().pollHostCalls();
    if (d.isAnimating()) {
      // Only animated passes count here, whereas the headless loop counts every pass.
      ++frame;
      if (cfg.beforeFrame) cfg.beforeFrame(frame);
      if (cfg.touches) cfg.touches->inject(frame, back);
      // Passes the nominal interval, not the time measured, so a slow frame does not lengthen the
      // step.
      d.mainLoop(float(d.getAnimationInterval()));
      shotsOk = takeScreenshots(cfg, frame, false) && shotsOk;
      if (cfg.afterFrame && !cfg.afterFrame(frame)) break;
      // Zero or a negative count means no limit in a window.
      if (cfg.frames > 0 && frame >= cfg.frames) break;
    }
    const double spent = double(SDL_GetPerformanceCounter() - start) / freq;
    const double wait = d.getAnimationInterval() - spent;
    // Sleeps for what is left of the interval, cut to whole milliseconds: with 5 ms spent of
    // 16.67, it waits 11. An overrun is not made up later.
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
  }
  shotsOk = takeScreenshots(cfg, frame, true) && shotsOk;
  return shotsOk ? 0 : 1;
}

}  // namespace eng

#pragma once
// The application object the hosts drive: start-up, and pausing everything
// while the app is in the background.
#include <functional>

#include "engine/director/Director.h"

namespace eng {
class Scene;
}

class AppDelegate : public eng::Application {
 public:
  static constexpr const char* kViewTitle = "Duskmere";

  // The surface start-up asks for: 8-bit RGBA, 24-bit depth, 8-bit stencil.
  struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
  };
  static GLContextAttrs initGLContextAttrs() { return {}; }

  // View, frame interval, sound engine, resolution policy, first scene.
  // False (logged) when the view cannot be made or there is no first scene.
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  // The front-most screen's back action (the router's back-key slot).
  void applicationDidPressBack() override;

  // The scene start-up runs first: the logo (makeFirstScreen), or what a
  // development option of the launcher asks for.
  static void setFirstSceneFactory(std::function<eng::Scene*()> factory);

 private:
  static std::function<eng::Scene*()> s_firstSceneFactory;
};

#pragma once
// The studio logo, the first scene of the game. At the end of its animation
// it goes to the title screen when the player chose guest play before or the
// host reports a saved account login, otherwise to the login screen.
#include "engine/scene/Scene.h"

class LogoLayer : public eng::Layer {
 public:
  static eng::Scene* createScene();
  static LogoLayer* create() { return eng::createAndInit<LogoLayer>(); }
  bool init() override;

  // Runs from the logo timeline's last-frame callback (inside the action
  // step): it only asks for a scene change, which the director applies later.
  void gotoOrvaneLoginScene();
  // Whether the login screen is skipped: guest play chosen, or a saved login.
  static bool skipsLogin();
};

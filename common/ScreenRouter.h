#pragma once
// Where the battle goes when it leaves, and the pause menu it pushes: one
// slot per screen, so the battle and the HUD do not include the screens.
// screens/ScreenRouter.cpp fills the slots with the screens' factories (the
// title and the ending are registered by registerFrontScreens at start-up).
// An empty slot makes no scene (null, logged): the director ignores it and
// the current screen stays.
#include <functional>

#include "common/GameKinds.h"
#include "engine/core/Math.h"
#include "engine/scene/Scene.h"

namespace eng {
class RenderTexture;
}

struct ScreenRouter {
  static std::function<eng::Scene*(LevelKind area)> areaMap;
  static std::function<eng::Scene*()> ending;
  static std::function<eng::Scene*(LevelKind area, int levelCount, int level)> gameOver;
  static std::function<eng::Scene*()> title;
  // The pause menu over the battle: the battle's picture and the pause button's place.
  static std::function<eng::Scene*(eng::RenderTexture* picture, const eng::Vec2& position)> pauseMenu;
  // The back key (Esc, the Android back button) for the front-most screen;
  // true when a screen took it.
  static std::function<bool()> backKey;

  static eng::Scene* makeAreaMap(LevelKind area);
  static eng::Scene* makeEnding();
  static eng::Scene* makeGameOver(LevelKind area, int levelCount, int level);
  static eng::Scene* makeTitle();
  // Null when no pause menu is registered.
  static eng::Scene* makePauseMenu(eng::RenderTexture* picture, const eng::Vec2& position);
  static bool pressBack();
};

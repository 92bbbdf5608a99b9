#pragma once
// Where the battle goes when it leaves: the screens register their scene
// factories here, so the battle code does not depend on every screen (the
// title and the ending are registered by registerFrontScreens at start-up).
// An empty slot makes no scene (null, logged): the director ignores it.
#include <functional>

#include "common/GameKinds.h"
#include "engine/scene/Scene.h"

struct ScreenRouter {
  // Number of levels of each area (town, fire, ice, tower).
  static int levelCount(LevelKind area);

  static std::function<eng::Scene*(LevelKind area)> areaMap;
  static std::function<eng::Scene*()> ending;
  static std::function<eng::Scene*(LevelKind area, int levelCount, int level)> gameOver;
  static std::function<eng::Scene*()> title;

  static eng::Scene* makeAreaMap(LevelKind area);
  static eng::Scene* makeEnding();
  static eng::Scene* makeGameOver(LevelKind area, int levelCount, int level);
  static eng::Scene* makeTitle();
};

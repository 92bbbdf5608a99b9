/*
 * Lets code ask for a screen without including that screen's class. Each kind has a replaceable
 * factory slot, and the make functions call the slot or, if it is empty, log and return null, so
 * callers must test the result before changing scene.
 */
#include "common/ScreenRouter.h"

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "screens/BackKey.h"
#include "screens/GameOverLayer.h"
#include "screens/GamePauseLayer.h"
#include "screens/LevelLayer.h"

// The area map opens on its overview whichever area the battle left.
std::function<eng::Scene*(LevelKind)> ScreenRouter::areaMap = [](LevelKind) { return LevelLayer::createScene(); };
// This slot and title start empty and must be filled at start-up; the others have defaults here.
std::function<eng::Scene*()> ScreenRouter::ending;
std::function<eng::Scene*(LevelKind, int, int)> ScreenRouter::gameOver = [](LevelKind area, int count, int level) {
  return GameOverLayer::createScene(area, count, level);
};
std::function<eng::Scene*()> ScreenRouter::title;
std::function<eng::Scene*(eng::RenderTexture*, const eng::Vec2&)> ScreenRouter::pauseMenu = GamePauseLayer::scene;
std::function<bool()> ScreenRouter::backKey = dispatchBackKey;

namespace {
// An empty slot is a start-up fault (registerFrontScreens not called): the
// change is not made and the current screen stays.
eng::Scene* missing(const char* what) {
  eng::logError("no %s screen is registered: staying on this screen", what);
  return nullptr;
}
}  // namespace

eng::Scene* ScreenRouter::makeAreaMap(LevelKind area) {
  // Calling an empty std::function throws, hence the test before each call.
  return areaMap ? areaMap(area) : missing("area map");
}
eng::Scene* ScreenRouter::makeEnding() { return ending ? ending() : missing("ending"); }
eng::Scene* ScreenRouter::makeGameOver(LevelKind area, int count, int level) {
  return gameOver ? gameOver(area, count, level) : missing("game-over");
}
eng::Scene* ScreenRouter::makeTitle() { return title ? title() : missing("title"); }
eng::Scene* ScreenRouter::makePauseMenu(eng::RenderTexture* picture, const eng::Vec2& position) {
  if (pauseMenu) return pauseMenu(picture, position);
  // Only a warning, unlike the other slots, since the battle can continue without a pause menu.
  eng::logWarn("no pause menu screen: the battle goes on");
  return nullptr;
}
// An empty slot gives false.
bool ScreenRouter::pressBack() { return backKey && backKey(); }

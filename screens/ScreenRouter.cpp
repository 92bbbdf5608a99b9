#include "common/ScreenRouter.h"

#include "battle/MainScreenLogic.h"
#include "common/Areas.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "screens/GameOverLayer.h"
#include "screens/GamePauseLayer.h"
#include "screens/LevelLayer.h"

// The area map opens on its overview whichever area the battle left.
std::function<eng::Scene*(LevelKind)> ScreenRouter::areaMap = [](LevelKind) { return LevelLayer::createScene(); };
std::function<eng::Scene*()> ScreenRouter::ending;
std::function<eng::Scene*(LevelKind, int, int)> ScreenRouter::gameOver = [](LevelKind area, int count, int level) {
  return GameOverLayer::createScene(area, count, level);
};
std::function<eng::Scene*()> ScreenRouter::title;
std::function<eng::Scene*(eng::RenderTexture*, const eng::Vec2&)> ScreenRouter::pauseMenu = GamePauseLayer::scene;

namespace {
// A black scene that starts a fresh battle one frame later, once the old
// battle scene (a singleton) has gone.
class FallbackScene : public eng::Scene {
 public:
  LevelKind area = e_village;
  int level = 1;
  void onEnter() override {
    Scene::onEnter();
    scheduleOnce(
        [this](float) {
          eng::Director::instance().replaceScene(
              MainScreenLogic::createScene(area, areaDef(area).levelCount, level));
        },
        0.f, "start");
  }
};

eng::Scene* fallbackBattle(const char* what, LevelKind area, int level) {
  eng::logWarn("no %s screen yet: starting %d-%d again", what, int(area) + 1, level);
  auto* s = new FallbackScene();
  s->init();
  s->setName("FallbackScene");
  s->area = area;
  s->level = level;
  s->autorelease();
  return s;
}
}  // namespace

eng::Scene* ScreenRouter::makeAreaMap(LevelKind area) {
  return areaMap ? areaMap(area) : fallbackBattle("area map", area, 1);
}
eng::Scene* ScreenRouter::makeEnding() { return ending ? ending() : fallbackBattle("ending", e_village, 1); }
eng::Scene* ScreenRouter::makeGameOver(LevelKind area, int count, int level) {
  return gameOver ? gameOver(area, count, level) : fallbackBattle("game-over", area, level);
}
eng::Scene* ScreenRouter::makeTitle() { return title ? title() : fallbackBattle("title", e_village, 1); }
eng::Scene* ScreenRouter::makePauseMenu(eng::RenderTexture* picture, const eng::Vec2& position) {
  if (pauseMenu) return pauseMenu(picture, position);
  eng::logWarn("no pause menu screen: the battle goes on");
  return nullptr;
}

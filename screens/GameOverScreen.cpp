/*
 * Builds a simple game-over screen wholly in code: a dark background, a title, the name of the
 * level and one replay button. init keeps the area, level count and level only so that replay can
 * pass them to startBattleFrom.
 */
#include "screens/GameOverScreen.h"

#include "battle/LevelChangeManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/BattleStart.h"

eng::Scene* GameOverScreen::createScene(LevelKind area, int levelCount, int level) {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("GameOverScreen");
  if (GameOverScreen* layer = create(area, levelCount, level)) scene->addChild(layer);
  return scene;
}

GameOverScreen* GameOverScreen::create(LevelKind area, int levelCount, int level) {
  return eng::createAndInit<GameOverScreen>(area, levelCount, level);
}

bool GameOverScreen::init(LevelKind area, int levelCount, int level) {
  if (!Layer::init()) return false;
  m_eArea = area;
  m_iLevelCount = levelCount;
  m_iLevel = level;
  // The background goes in first so that the children added later are drawn over it. Positions are
  // fixed for a field of 1280 x 720, so x = 640 is the middle.
  addChild(eng::LayerColor::create(eng::Color4B(12, 8, 10, 255), 1280, 720));

  auto* title = eng::ui::Text::create("剑断人亡", 64);
  title->setTextColor(eng::Color4B(200, 60, 50, 255));
  title->setPosition(640, 470);
  addChild(title);
  auto* where = eng::ui::Text::create(LevelChangeManager::levelName(area, level), 32);
  where->setTextColor(eng::Color4B(193, 203, 202, 255));
  where->setPosition(640, 390);
  addChild(where);

  auto* replayBtn = eng::ui::Button::create();
  replayBtn->setNormalLook(eng::LayerColor::create(eng::Color4B(60, 70, 80, 255), 220, 64));
  replayBtn->setTitleText("再战一次");
  replayBtn->setTitleFontSize(32);
  replayBtn->setPosition(kReplayX, kReplayY);
  replayBtn->addClickEventListener([this](eng::Ref*) { replay(); });
  addChild(replayBtn);
  return true;
}

// Pressing again during the wait has no effect, because startBattleFrom finds its check already
// scheduled on this layer.
void GameOverScreen::replay() { startBattleFrom(this, m_eArea, m_iLevelCount, m_iLevel); }

/*
 * Shows one row of numbered buttons for each area the player has opened and starts the battle for
 * the one pressed. init() lays down the background and title, while the rows wait for the first
 * onEnter(), when the stored progress is read through openAreas() and openLevels().
 */
#include "screens/LevelChoiceScreen.h"

#include <algorithm>
#include <string>

#include "app/GlobalOperationsManager.h"
#include "app/ScreenRouter.h"
#include "battle/LevelChangeManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/BattleStart.h"

namespace {
constexpr float kRowTop = 560, kRowGap = 130, kFirstX = 70, kPitch = 42;
const char* const kAreaNames[] = {"荒村", "熔炎", "极川", "妖塔"};
}  // namespace

eng::Scene* LevelChoiceScreen::createScene(LevelKind area) {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("LevelChoiceScreen");
  if (LevelChoiceScreen* layer = create(area)) scene->addChild(layer);
  return scene;
}

LevelChoiceScreen* LevelChoiceScreen::create(LevelKind area) { return eng::createAndInit<LevelChoiceScreen>(area); }

bool LevelChoiceScreen::init(LevelKind area) {
  if (!Layer::init()) return false;
  m_eFrom = area;
  addChild(eng::LayerColor::create(eng::Color4B(10, 14, 26, 255), 1280, 720));
  auto* title = eng::ui::Text::create("选择关卡", 44);
  title->setTextColor(eng::Color4B(193, 203, 202, 255));
  title->setPosition(640, 660);
  addChild(title);
  return true;
}

// The battle writes the progress just before it leaves, so it is read here.
void LevelChoiceScreen::onEnter() {
  Layer::onEnter();
  if (!m_bBuilt) buildRows();
}

// No stored progress reads as 0 and still opens the first area. The upper bound of 4 matches
// kAreaNames, which buildRows() indexes by area.
int LevelChoiceScreen::openAreas() {
  const int big = eng::KeyValueStore::instance().getIntegerForKey(
      GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), 0);
  return std::clamp(big, 1, 4);
}

// Areas before the furthest one are open in full, later ones give 0. In the furthest, a stored 5
// opens levels 1 to 4, and the default 2 opens level 1. The clamp needs a count of at least 1.
int LevelChoiceScreen::openLevels(LevelKind area) {
  const int areaNumber = int(area) + 1;
  const int count = ScreenRouter::levelCount(area);
  const int big = openAreas();
  if (areaNumber > big) return 0;
  if (areaNumber < big) return count;
  const int small = eng::KeyValueStore::instance().getIntegerForKey(
      GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), 2);
  return std::clamp(small - 1, 1, count);
}

// Levels count from 1, areas from 0: level 3 of area 1 lies at x = 70 + 90 + 42 * 2 = 244, y = 560
// - 130 = 430.
eng::Vec2 LevelChoiceScreen::buttonPos(LevelKind area, int level) {
  return {kFirstX + 90 + kPitch * float(level - 1), kRowTop - kRowGap * float(area)};
}

void LevelChoiceScreen::buildRows() {
  m_bBuilt = true;
  for (int a = 0; a < openAreas(); ++a) {
    const auto area = LevelKind(a);
    const bool from = area == m_eFrom;
    auto* name = eng::ui::Text::create(kAreaNames[a], 30);
    name->setTextColor(from ? eng::Color4B(255, 234, 169, 255) : eng::Color4B(150, 160, 170, 255));
    name->setPosition(kFirstX, kRowTop - kRowGap * float(a));
    addChild(name);
    for (int level = 1; level <= openLevels(area); ++level) {
      auto* b = eng::ui::Button::create();
      b->setNormalLook(eng::LayerColor::create(eng::Color4B(40, 56, 80, 255), 38, 38));
      b->setTitleText(std::to_string(level));
      b->setTitleFontSize(22);
      b->setPosition(buttonPos(area, level));
      // The level is captured by value, so each button keeps its own number after the loop has
      // moved on.
      b->addClickEventListener([this, area, level](eng::Ref*) { chooseLevel(area, level); });
      addChild(b);
    }
  }
}

void LevelChoiceScreen::chooseLevel(LevelKind area, int level) {
  startBattleFrom(this, area, ScreenRouter::levelCount(area), level);
}

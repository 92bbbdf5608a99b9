/*
 * Waits for the old battle by checking GameManager::m_pGameManagerScene in a scheduled call, then
 * stops the check and replaces the scene. A second request on a screen that is already waiting is
 * ignored, whatever its level.
 */
#include "screens/BattleStart.h"

#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "engine/director/Director.h"

void startBattleFrom(eng::Node* screen, LevelKind area, int levelCount, int level) {
  if (!screen || screen->isScheduled("startBattle")) return;
  screen->schedule(
      [screen, area, levelCount, level](float) {
        if (GameManager::m_pGameManagerScene) return;  // the old battle is still on its way out
        screen->unschedule("startBattle");
        eng::Director::instance().replaceScene(MainScreenLogic::createScene(area, levelCount, level));
      },
      "startBattle");
}

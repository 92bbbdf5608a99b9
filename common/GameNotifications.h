#pragma once
// Every notification name the game posts through eng::NotificationCenter.
// Delivery is synchronous, in order of registration; observers register when
// their node enters the scene and remove themselves when it leaves.
// Payloads are text objects (eng::StringObject) unless a class is named.

struct GameNotifications {
  // --- rounds and level flow ---
  static constexpr const char* enemyRoundComp = "enemyRoundComp";            // round clock burnt out: every enemy acts once
  static constexpr const char* heroRoundComp = "heroRoundComp";              // the launched style's attack is over
  static constexpr const char* refreshBar = "refreshBar";                    // action bars refill to 100 %
  static constexpr const char* switchUpdateBar = "switchUpdateBar";          // text "true" / "false": action bar countdown on / off
  static constexpr const char* levelStartBeganFadeOut = "levelStartBeganFadeOut";  // level name fading: cells go to the groove again
  static constexpr const char* levelStartComp = "levelStartComp";            // the level is playable
  static constexpr const char* enemyDeadLevelOverComp = "enemyDeadLevelOverComp";  // the last enemy is gone (once per level)
  static constexpr const char* levelOverComp = "levelOverComp";              // level-over text done: next level, map or ending
  static constexpr const char* pauseReplay = "pauseReplay";                  // restart the current level
  static constexpr const char* heroDeadComp = "heroDeadComp";                // the hero's death animation ended: game over
  static constexpr const char* pauseLayerOut = "pauseLayerOut";              // text "return" / "exit": how the pause menu was left

  // --- combat ---
  static constexpr const char* attackHeroSuccess = "attackHeroSuccess";      // EnemyAttackMessage
  static constexpr const char* bossMeleeOnShield = "bossMeleeOnShield";      // a strong boss blow met the raised shield
  static constexpr const char* bossUpdateHP = "bossUpdateHP";                // a boss part died: the boss recomputes its health
  static constexpr const char* bossDie = "bossDie";                          // after-boss music
  static constexpr const char* addEnemySoul = "addEnemySoul";                // text "0.5": the soul container gains a soul
  static constexpr const char* summonCreateEnemy = "summonCreateEnemy";      // SummonEnemyMessage

  // --- sword qi and the sword groove ---
  static constexpr const char* addLight = "addLight";                        // GrooveLightMessage
  static constexpr const char* removeLight = "removeLight";                  // one light leaves the groove
  static constexpr const char* clearLight = "clearLight";                    // the groove empties
  static constexpr const char* closeAdd = "closeAdd";                        // text "true": empty and refuse; otherwise accept again

  // --- help and tips ---
  static constexpr const char* showHelp = "showHelp";                        // text: help page id ("lightHeavy", "props")
  static constexpr const char* helpChooseBtn = "helpChooseBtn";              // text: sword button id ("heavy", "lightSwords" ...)
  static constexpr const char* showGameTip = "showGameTip";                  // text: the tip

  // --- account ---
  static constexpr const char* PAVOLoginSuccess = "PAVOLoginSuccess";        // text: the account identifier
};

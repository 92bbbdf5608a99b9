#pragma once
// The bot: plays one battle level the way a finger would. Every frame it
// reads the battle through public getters and notifications, and its only
// way to act is to queue touches on the director. It waits until the level
// is playable and the hero's turn has come, presses near the hero, drags
// towards the enemy the shortest flight reaches and lifts to launch; while
// the swords fly it holds a finger on the enemy (steering pulls the swords
// towards the finger), round the ground when the straight way is blocked,
// and lets go when the attack is over. An enemy walled in behind a stone
// door gets the heavy sword (a tap on its button) at the door first. Then
// again, until the level is won ("enemyDeadLevelOverComp") or lost
// ("heroDeadComp").
//
// Everything it decides follows from the game state of the frame, so a run
// with the same --seed plays the same way.
#include <optional>
#include <string>
#include <vector>

#include "common/GameKinds.h"
#include "engine/core/Math.h"
#include "hosts/bot/BossPlan.h"
#include "hosts/bot/BotTerrain.h"

class EnemyManager;
class GameOrganManager;
class MainScreenPictures;

namespace velmora {

// A closed switch door and its two switches, from the map.
struct BotSwitchDoor {
  eng::Rect door;
  eng::Vec2 switch1, switch2;
};

class Bot {
 public:
  // `area` and `level` name the level in the verdict until the battle
  // says which it plays; `trace` prints one line per decision ("FRAME bot ...").
  Bot(std::string area, int level, bool trace);
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  // Queues this frame's touches (before the frame's input is dispatched).
  void beforeFrame(long frame);
  // After the frame: false once the level is won or lost.
  bool afterFrame(long frame);

  bool won() const { return m_outcome == Outcome::won; }
  bool finished() const { return m_outcome != Outcome::none; }
  // Launches so far.
  int rounds() const { return m_rounds; }
  // Swords in flight and a finger held on their target (benchmarks).
  bool isSteering() const { return m_phase == Phase::steering; }
  // "won town 3 rounds 4 frames 1830", "lost town 3 rounds 9 frames 2210",
  // "lost town 3 rounds 40 frames 60000 (timeout)".
  std::string verdict() const;

  // Frames the bot gives a level when the run names no frame count.
  static constexpr long kFrameCap = 60000;

 private:
  // Swords are sent this far above an enemy's aim point: one that misses
  // passes over the enemy's ground instead of breaking on it.
  static constexpr float kAimRise = 40;
  // The same target when an enemy moved less than this between two frames.
  static constexpr float kSameTarget = 80;

  enum class Outcome { none, won, lost };
  enum class Phase {
    waitStart,  // until "levelStartComp", tapping through the story lines
    ready,      // the hero's turn: choose the sword and aim when the field has settled
    choosing,   // a sword button was tapped
    aiming,     // finger down near the hero, dragging towards the lift point
    launched,   // lifted: waiting for the launch to show in the shot state
    steering,   // swords flying, a finger held on the target
    over,       // won or lost: hands off
  };

  // What the bot sees of the battle this frame (null world: not in battle).
  using SwitchDoor = BotSwitchDoor;

  struct Sight {
    MainScreenPictures* world = nullptr;
    int shotState = 3;
    bool levelChanging = true;
    bool haveQi = false;
    int cells = 0;  // sword-qi cells in the tray
    bool inBattleScene = false;
    std::vector<eng::Vec2> pageButtons;  // what can be tapped on a scene over the battle
    eng::Vec2 hero;
    int heroHp = 0;
    eng::Vec2 launchOrigin;
    std::optional<eng::Vec2> lead;   // the leading sword's tip
    std::vector<eng::Vec2> enemies;  // where to send swords at the living enemies
    std::vector<int> enemyHp;        // the health of the enemy of each point
    std::vector<eng::Rect> doors;    // stone doors still standing
    std::vector<SwitchDoor> switchDoors;  // switch doors still closed
    std::vector<eng::Vec2> shots;    // enemy projectiles in flight
    SwordsKind sword = e_swords;     // the style the next launch takes
    SwordsKind launched = e_swords;  // the style of the last launch
    std::optional<eng::Vec2> lightButton, heavyButton, volleyButton, shieldButton;  // enabled sword buttons
    // The elevator's lever while the elevator is ready to move, and whether an
    // archer has charged a bolt at the height the elevator stands at.
    std::optional<eng::Vec2> lever;
    bool boltComing = false;
    bool bossCharging = false;       // a boss melee part charges its blow (the shield takes it)
    // The boss on the field (its row of plans), and for each enemy point
    // whether it is one of the boss's parts.
    const BossPlan* boss = nullptr;
    std::vector<bool> bossPart;
    // The ultimates' buttons while the soul container is full (the tower).
    std::optional<eng::Vec2> godSwordsButton, godHeavyButton;
    // The elevator's platform (the hero stands on it; swords break on it).
    std::optional<eng::Rect> platform;
    bool towerBoss = false;  // 镇塔明王 stands on the field
    // The tower boss's pestle (a blow next round) or head (a volley) charging,
    // and the seconds the hero's shield stays open.
    bool pestleCharged = false, headCharged = false, headShooting = false;
    float shieldLeft = 0;
    // The pick-ups worth a detour (the tower): healing grass while the hero
    // is hurt, every sword rune.
    std::vector<eng::Vec2> pickUps;
    eng::Vec2 cancelCentre;
    float cancelRadius = 0;
  };

  // What to launch at.
  struct Plan {
    SwordsKind sword = e_swords;
    eng::Vec2 target;
    float arrive = 0;  // the last stretch, not looked at for ground
    int door = -1;     // the stone door aimed at, or -1 for an enemy
    // The switch door being opened (its door rectangle), and the second switch
    // still to strike after the target (the first).
    std::optional<eng::Rect> switchDoor;
    std::optional<eng::Vec2> nextSwitch;
    bool shot = false;  // a projectile aimed at
    bool lever = false;  // the elevator's lever aimed at (then the enemies)
    float volleyReach = 0;  // the advanced light leader halts this far from the target
    bool wait = false;   // nothing to launch yet (a shield is kept for what comes)
    bool leverStruck = false;  // this flight moved the elevator
  };

  Sight look();
  Plan choose(const Sight& s) const;
  // The tower's own sight and choices (BotTower.cpp): the ultimates' buttons,
  // the boss's laser charged at the elevator's height; an ultimate when the
  // soul container is full.
  void lookTower(Sight& s, MainScreenPictures* world, GameOrganManager* organs, EnemyManager* enemies) const;
  std::optional<Plan> chooseTowerBoss(const Sight& s) const;
  std::optional<Plan> chooseTower(const Sight& s) const;
  // Where to steer instead (the tower boss): after the lever, into the floor
  // when the pestle's blow wants the shield before the round.
  std::optional<eng::Vec2> towerSteer(const Sight& s) const;
  // Where the swords in flight go first instead of the target (a pick-up).
  std::optional<eng::Vec2> towerAim(const Sight& s) const;
  // The button of a style (an enabled one), or nothing.
  static std::optional<eng::Vec2> buttonFor(const Sight& s, SwordsKind sword);
  void press(const eng::Vec2& p);
  void move(const eng::Vec2& p);
  void lift(const eng::Vec2& p);
  // Down and up at once in the middle of the screen.
  void tapMiddle();
  // The projectile in flight nearest the hero, if any.
  static std::optional<eng::Vec2> threat(const Sight& s);
  // The enemy aim point nearest `from`, or nothing.
  static std::optional<eng::Vec2> nearest(const std::vector<eng::Vec2>& points, const eng::Vec2& from);
  // The point the shortest flight (round the ground) from `from` reaches;
  // `length` gets that flight's length (infinite when none reaches any).
  std::optional<eng::Vec2> closestByFlight(const std::vector<eng::Vec2>& points, const eng::Vec2& from,
                                           float* length = nullptr) const;
  // Where to lift so that the lead flies from the launch origin towards
  // `aim`: on screen and outside the cancel circle.
  eng::Vec2 liftPoint(const Sight& s, const eng::Vec2& aim) const;
  // Where to hold the finger while the swords fly (this frame).
  eng::Vec2 steerPoint(const Sight& s);
  // What the boss's plan decides (BotBoss.cpp): the shield when the plan
  // keeps it for a charged blow (nothing else then), the style sent at a
  // part, and the advanced light style's steering (the first touch halts the
  // leader near the target, and the finger stays on the target while it fires).
  std::optional<Plan> keptShield(const Sight& s) const;
  void partStyle(const Sight& s, Plan& plan) const;
  void steerVolley(const Sight& s);
  // A charged boss blow the plan keeps the shield for comes within `within` frames.
  bool shieldDue(const Sight& s, long within) const;
  // A point in the ground straight below `from` (the screen's bottom when none).
  eng::Vec2 groundBelow(const eng::Vec2& from) const;
  void say(const char* fmt, ...) const;
  // Frames until the round clock next burns out (an enemy round), as the bot
  // has counted them since the first launch.
  long framesToEnemyRound() const;

  std::string m_area;
  int m_level;
  bool m_trace;
  Outcome m_outcome = Outcome::none;
  Phase m_phase = Phase::waitStart;
  bool m_started = false;    // "levelStartComp" seen
  bool m_roundOver = false;  // "heroRoundComp" seen since the launch
  long m_frame = 0;          // the frame being played
  long m_phaseFrame = 0;     // the frame the phase began
  long m_lastTap = 0;        // the frame of the last tap on a subtitle or page
  int m_pageTaps = 0;
  int m_rounds = 0;
  long m_clockFrom = -1;     // the frame the round clock last started (-1: not yet)
  int m_heroHP = 0;          // the hero's health when the level was won (0 when lost)
  int m_lastHeroHp = 0;      // the hero's health last frame (the trace notes a change)
  bool m_fingerDown = false;
  eng::Vec2 m_finger;
  // The aim: press point, lift point and what it was chosen for.
  eng::Vec2 m_pressAt, m_liftAt;
  Plan m_plan;
  int m_dragStep = 0;
  bool m_holding = false;      // the steering finger is down
  bool m_buttonFailed = false;  // a button tap changed nothing: launch what is chosen
  std::optional<eng::Vec2> m_prevLead;
  std::optional<eng::Vec2> m_passDir;  // the heavy sword's pass through its target
  bool m_volleyFired = false;          // the advanced light leader was halted to fire
  std::optional<float> m_volleyGap;    // the leader's last distance to its target
  bool m_endingFlight = false;         // the swords are sent into the ground for the shield
  BotTerrain m_terrain;
};

}  // namespace velmora

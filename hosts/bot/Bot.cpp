#include "hosts/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "battle/GameManager.h"
#include "battle/LevelChangeManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/Areas.h"
#include "common/GameNotifications.h"
#include "common/TileMapManager.h"
#include "enemies/EnemyBase.h"
#include "enemies/ArcherMonster.h"
#include "enemies/BossBase.h"
#include "enemies/EnemyManager.h"
#include "enemies/MeleeModel.h"
#include "enemies/ModelBase.h"
#include "enemies/EnemyRangeWeaponBase.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Widget.h"
#include "hud/MainScreenUILayer.h"
#include "hud/SwordsBtnUI.h"
#include "hud/SwordsLightUI.h"
#include "mechanisms/ElevatorOrgan.h"
#include "mechanisms/GameOrganDoors.h"
#include "mechanisms/GameOrganManager.h"
#include "swords/ControlLine.h"
#include "swords/Hero.h"
#include "swords/SwordsManager.h"

namespace velmora {

namespace {

constexpr int kFinger = 1;
// Frames the field is left to settle after the level starts or an attack ends.
constexpr long kSettleFrames = 12;
// Moves between press and lift, one a frame.
constexpr int kDragSteps = 4;
// Frames to wait for a lift to show as a launch before aiming again.
constexpr long kLaunchWait = 10;
// While the level's subtitle or a help page waits, tap it this often.
constexpr long kTapEvery = 30;
// The last stretch of a flight, where the target stands on its ground.
constexpr float kArrive = 36;
// The steering finger leads the swords by this much of their velocity
// (seconds), so that they close in on the target instead of circling it.
constexpr float kDamping = 0.2f;
// The heavy sword's passes: begun this close to the target, to this far
// beyond it. Short passes: at its speed limit (180) a long one would cost
// the flight its blows.
constexpr float kPassStart = 120;
constexpr float kPassBeyond = 120;
// Every projectile in flight is met, the one nearest the hero first: by the
// swords in flight, or by a launch when none flies. Swords at their speed
// limit (light 200) cover a lob's last stretch too late; they go out to
// meet it as soon as it leaves the boss.
constexpr float kShotArrive = 16;
// In flight the lead also meets a projectile that leaves within kThreat of it;
// a projectile within kHeroThreat of the hero is met first of all (swords at
// their speed limit reach a lob too late when they wait for it nearer).
constexpr float kThreat = 420;
constexpr float kHeroThreat = 700;
// A projectile this much nearer the hero than the lead has passed it.
constexpr float kShotPassed = 40;
// A switch is flown right through; within this of it the lead turns to the next.
constexpr float kSwitchArrive = 8;
constexpr float kSwitchReached = 24;
// An enemy with this much health is worth the heavy sword.
constexpr int kHeavyHealth = 1000;
// The round clock's round in frames (MainScreenUILayer::kRoundTime at 60 a second).
constexpr long kRoundFrames = long(MainScreenUILayer::kRoundTime * 60);
// A boss blow charged for the next enemy round is met with the shield of the
// advanced heavy style, launched this many frames or fewer before the round
// (the shield stays 3.5 s: over the blow, about 46 frames into the round, and
// the shots of the enemies it summoned, about 152).
constexpr long kShieldLead = 50;
// Swords still flying this many frames before the shield is due are sent
// into the ground (a light sword dies there, the heavy sword ends).
constexpr long kEndFlight = 90;
// Keep lift points this far inside the screen edges.
constexpr float kMargin = 24;

// A manager the world layer keeps on its battlefield root.
template <class Manager>
Manager* managerOf(MainScreenPictures* world) {
  eng::Node* root = world->getBattlefieldRoot();
  if (!root) return nullptr;
  for (eng::Node* n : root->getChildren())
    if (auto* m = dynamic_cast<Manager*>(n)) return m;
  return nullptr;
}

// The rectangles of a map group's objects, in map order.
std::vector<eng::Rect> objectRects(eng::TMXObjectGroup& group) {
  std::vector<eng::Rect> rects;
  for (const eng::Value& v : group.getObjects()) {
    const eng::ValueMap& o = v.asValueMap();
    rects.emplace_back(eng::valueAt(o, "x").asFloat(), eng::valueAt(o, "y").asFloat(),
                       eng::valueAt(o, "width").asFloat(), eng::valueAt(o, "height").asFloat());
  }
  return rects;
}

// The rectangles of the stone doors still standing: each door's centre
// matched with its object of the map.
std::vector<eng::Rect> standingDoors(MainScreenPictures* world, const eng::TMXTiledMap* map) {
  std::vector<eng::Rect> out;
  GameOrganManager* organs = managerOf<GameOrganManager>(world);
  eng::TMXObjectGroup* group = map ? map->getObjectGroup("stoneDoorOrgan") : nullptr;
  if (!organs || !group) return out;
  const std::vector<eng::Rect> objects = objectRects(*group);
  for (GameOrganCrush* door : organs->getStoneDoors()) {
    if (!door || door->isBroken() || !door->getDoorNode()) continue;
    const eng::Vec2 centre = door->getDoorNode()->getPosition();
    for (const eng::Rect& r : objects)
      if (eng::Vec2(r.getMidX(), r.getMidY()).distance(centre) < 4) out.push_back(r);
  }
  // In map order, whatever the order of the manager's set.
  std::sort(out.begin(), out.end(), [](const eng::Rect& a, const eng::Rect& b) {
    return a.origin.x != b.origin.x ? a.origin.x < b.origin.x : a.origin.y < b.origin.y;
  });
  return out;
}

// The switch doors still closed: each door's centre matched with the middle
// object of its triple in the map (switch 1, door, switch 2).
std::vector<BotSwitchDoor> closedSwitchDoors(MainScreenPictures* world, const eng::TMXTiledMap* map) {
  std::vector<BotSwitchDoor> out;
  GameOrganManager* organs = managerOf<GameOrganManager>(world);
  eng::TMXObjectGroup* group = map ? map->getObjectGroup("woodenDoorOrgan") : nullptr;
  if (!organs || !group) return out;
  const std::vector<eng::Rect> objects = objectRects(*group);
  for (GameOrganOpenDoor* door : organs->getSwitchDoors()) {
    if (!door || door->isOpened() || !door->getDoorNode()) continue;
    const eng::Vec2 centre = door->getDoorNode()->getPosition();
    for (size_t i = 0; i + 2 < objects.size(); i += 3)
      if (eng::Vec2(objects[i + 1].getMidX(), objects[i + 1].getMidY()).distance(centre) < 4)
        out.push_back({objects[i + 1], eng::Vec2(objects[i].getMidX(), objects[i].getMidY()),
                       eng::Vec2(objects[i + 2].getMidX(), objects[i + 2].getMidY())});
  }
  std::sort(out.begin(), out.end(), [](const BotSwitchDoor& a, const BotSwitchDoor& b) {
    return a.door.origin.x != b.door.origin.x ? a.door.origin.x < b.door.origin.x : a.door.origin.y < b.door.origin.y;
  });
  return out;
}

// The centre of an enabled sword button, where a finger taps it.
std::optional<eng::Vec2> buttonCentre(SwordsBtnUI* buttons, int type) {
  if (!buttons || !buttons->isBtnEnabled(type)) return std::nullopt;
  eng::ui::Widget* w = buttons->getButton(type);
  if (!w || !w->isVisible()) return std::nullopt;
  const eng::Size size = w->getContentSize();
  return w->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

// The centres of the widgets a finger can tap in the tree of `node`, in tree order.
void collectTappable(eng::Node* node, std::vector<eng::Vec2>& out) {
  if (!node || !node->isVisible()) return;
  if (auto* w = dynamic_cast<eng::ui::Widget*>(node); w && w->isTouchEnabled() && w->isEnabled()) {
    const eng::Size size = w->getContentSize();
    const eng::Vec2 centre = w->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    if (w->hitTest(centre)) out.push_back(centre);
  }
  for (eng::Node* child : node->getChildren()) collectTappable(child, out);
}

eng::Vec2 centreOf(const eng::Rect& r) { return {r.getMidX(), r.getMidY()}; }

// The last stretch of a flight at a door: from its centre to beyond its face.
float arriveAt(const eng::Rect& door) {
  return std::max(door.size.width, door.size.height) / 2 + BotTerrain::kClearance + 8;
}

// The health of every enemy aimed at, summed (the trace's measure of a launch).
int totalHealth(const std::vector<int>& health) {
  int sum = 0;
  for (int hp : health) sum += hp;
  return sum;
}

}  // namespace

Bot::Bot(std::string area, int level, bool trace) : m_area(std::move(area)), m_level(level), m_trace(trace) {
  auto& nc = eng::NotificationCenter::instance();
  nc.addObserver(this, GameNotifications::levelStartComp, [this](eng::Ref*) { m_started = true; });
  nc.addObserver(this, GameNotifications::heroRoundComp, [this](eng::Ref*) { m_roundOver = true; });
  nc.addObserver(this, GameNotifications::enemyRoundComp, [this](eng::Ref*) { m_clockFrom = m_frame; });
  // The battle's own rule: a level whose last enemy falls after the hero's
  // fatal blow is lost, not won.
  nc.addObserver(this, GameNotifications::enemyDeadLevelOverComp, [this](eng::Ref*) {
    if (m_outcome != Outcome::none) return;
    GameManager* gm = GameManager::getInstance();
    MainScreenLogic* logic = gm ? gm->getMainScreenLogic() : nullptr;
    MainScreenPictures* world = logic ? logic->getWorldLayer() : nullptr;
    Hero* hero = world ? world->getHero() : nullptr;
    if (!hero || !hero->isDie()) {
      m_outcome = Outcome::won;
      m_heroHP = hero ? hero->getHeroHP() : 0;
    }
  });
  nc.addObserver(this, GameNotifications::heroDeadComp, [this](eng::Ref*) {
    if (m_outcome == Outcome::none) m_outcome = Outcome::lost;
  });
}

Bot::~Bot() { eng::NotificationCenter::instance().removeAllObservers(this); }

// ---------------------------------------------------------------- seeing

Bot::Sight Bot::look() {
  Sight s;
  GameManager* gm = GameManager::getInstance();
  MainScreenLogic* logic = gm ? gm->getMainScreenLogic() : nullptr;
  MainScreenPictures* world = logic ? logic->getWorldLayer() : nullptr;
  if (!world) return s;
  s.world = world;
  EnemyKind bossKind = e_townBoss;  // the boss of the area played
  if (LevelChangeManager* levels = world->getLevelManager()) {
    const int area = int(levels->getCurLevelKind());
    if (isArea(area)) {
      m_area = areaDef(area).name;
      bossKind = areaDef(area).bossKind;
    }
    if (!m_started) m_level = levels->getCurLevel();
  }
  eng::Scene* running = eng::Director::instance().getRunningScene();
  s.inBattleScene = running == gm;
  if (!s.inBattleScene) collectTappable(running, s.pageButtons);
  s.shotState = world->getShotState();
  s.levelChanging = world->getIsReplacLevel();
  s.haveQi = world->haveSwordLight();
  s.hero = world->getHeroPos();
  if (Hero* hero = world->getHero()) s.heroHp = hero->getHeroHP();
  s.launchOrigin = eng::Vec2(s.hero.x, s.hero.y + 70);
  if (SwordsManager* swords = world->getSwordsManager()) {
    const eng::Vec2 lead = swords->getCurMajorPosition();
    if (lead.x >= 0 || lead.y >= 0) s.lead = lead;
  }
  std::vector<int> chargedArcherLevels;
  if (EnemyManager* enemies = managerOf<EnemyManager>(world)) {
    // getAllEnemyPositions, with each point's enemy health beside it.
    for (const auto& e : enemies->getLiveEnemies()) {
      if (!e || !e->getAlive()) continue;
      // A boss of parts: only the living parts are worth a flight, and a
      // charging one most (a hit that breaks a segment interrupts it).
      if (auto* boss = dynamic_cast<BossBase*>(e.get())) {
        s.boss = &bossPlan(bossKind);
        const bool anyCharging = std::any_of(boss->getParts().begin(), boss->getParts().end(),
                                             [](ModelBase* m) { return m->isAlive() && m->isCharge(); });
        for (ModelBase* part : boss->getParts())
          if (part->isAlive() && (!anyCharging || part->isCharge()))
            for (const eng::Vec2& p : part->getEnemyPosition()) {
              s.enemies.emplace_back(p.x, p.y + kAimRise);
              s.enemyHp.push_back(part->getHP());
              s.bossPart.push_back(true);
              // A melee blow the shield takes.
              if (part->isCharge() && dynamic_cast<MeleeModel*>(part)) s.bossCharging = true;
            }
        continue;
      }
      if (auto* archer = dynamic_cast<ArcherMonster*>(e.get()); archer && archer->getState() == ArcherMonster::e_charged)
        chargedArcherLevels.push_back(int(archer->getCurLevel()));
      for (const eng::Vec2& p : e->getEnemyPosition()) {
        s.enemies.emplace_back(p.x, p.y + kAimRise);
        s.enemyHp.push_back(e->getHP());
        s.bossPart.push_back(false);
      }
    }
  }
  if (MainScreenUILayer* ui = world->getUILayer()) {
    eng::Node* cancel = ui->getCancelBtn();
    s.cancelCentre = cancel ? cancel->getPosition()
                            : eng::Vec2(MainScreenUILayer::kCancelX, MainScreenUILayer::kCancelY);
    s.cancelRadius = ui->getCancelRadius();
    s.sword = ui->getCurSwordsKind();
    if (SwordsLightUI* tray = ui->getSwordsLightUI()) s.cells = int(tray->getLights().size());
    s.launched = world->getLaunchedStyle();
    SwordsBtnUI* buttons = ui->getSwordsBtnUI();
    if (buttons && buttons->getCanClick()) {
      s.lightButton = buttonCentre(buttons, SwordsBtnUI::e_swordsBtn);
      s.heavyButton = buttonCentre(buttons, SwordsBtnUI::e_heavyBtn);
      s.volleyButton = buttonCentre(buttons, SwordsBtnUI::e_lightSwordsBtn);
      s.shieldButton = buttonCentre(buttons, SwordsBtnUI::e_lightHeavyBtn);
      s.godSwordsButton = buttonCentre(buttons, SwordsBtnUI::e_godSwordsBtn);
      s.godHeavyButton = buttonCentre(buttons, SwordsBtnUI::e_godHeavyBtn);
    }
  }
  if (RangedWeaponsManager* shots = managerOf<RangedWeaponsManager>(world)) {
    for (eng::Node* n : shots->getChildren()) {
      auto* w = dynamic_cast<EnemyRangeWeaponBase*>(n);
      if (w && w->getAlive()) s.shots.push_back(w->getPosition() + w->getLookPosition());
    }
  }
  TileMapManager* tiles = TileMapManager::m_pTileMapManager;
  const eng::TMXTiledMap* map = tiles ? tiles->getTiledMap() : nullptr;
  m_terrain.update(map);
  // An archer charges level with the elevator (its top with level 0, the
  // middle with 1, the low one with 2) and shoots there the next round: the
  // lever moves the hero out of the bolt's way.
  if (GameOrganManager* organs = managerOf<GameOrganManager>(world)) {
    for (ElevatorOrgan* e : organs->getElevators()) {
      if (!e || !e->getTriggerBody()) continue;
      const int level = e->getHighLevel();
      if (std::any_of(chargedArcherLevels.begin(), chargedArcherLevels.end(), [&](int l) { return 2 - l == level; }))
        s.boltComing = true;
      if (e->isReady()) s.lever = e->getTriggerBody()->getPosition();
      break;
    }
  }
  lookTower(s, world, managerOf<GameOrganManager>(world), managerOf<EnemyManager>(world));
  s.doors = standingDoors(world, map);
  s.switchDoors = closedSwitchDoors(world, map);
  std::vector<eng::Rect> walls = s.doors;
  for (const SwitchDoor& d : s.switchDoors) walls.push_back(d.door);
  if (s.platform) walls.push_back(*s.platform);
  m_terrain.setWalls(walls);
  return s;
}

std::optional<eng::Vec2> Bot::threat(const Sight& s) {
  auto shot = nearest(s.shots, s.hero);
  if (shot && shot->distance(s.hero) < kHeroThreat) return shot;
  return std::nullopt;
}

std::optional<eng::Vec2> Bot::nearest(const std::vector<eng::Vec2>& points, const eng::Vec2& from) {
  std::optional<eng::Vec2> best;
  for (const eng::Vec2& p : points)
    if (!best || p.distance(from) < best->distance(from)) best = p;
  return best;
}

std::optional<eng::Vec2> Bot::closestByFlight(const std::vector<eng::Vec2>& points, const eng::Vec2& from,
                                              float* length) const {
  std::optional<eng::Vec2> best;
  float bestLength = 0;
  bool reached = false;
  for (const eng::Vec2& p : points) {
    // Enemies no two-leg flight reaches count by their distance, after every reachable one.
    float l = m_terrain.wayLength(from, p, kArrive);
    const bool way = !std::isinf(l);
    if (!way) l = 1e6f + p.distance(from);
    if (!best || l < bestLength) {
      best = p;
      bestLength = l;
      reached = way;
    }
  }
  if (length) *length = reached ? bestLength : std::numeric_limits<float>::infinity();
  return best;
}

Bot::Plan Bot::choose(const Sight& s) const {
  if (auto shield = keptShield(s)) return *shield;
  Plan plan;
  if (auto boss = chooseTowerBoss(s)) return *boss;
  // A projectile coming at the hero first: light swords meet it.
  if (auto shot = threat(s)) {
    plan.target = *shot;
    plan.arrive = kShotArrive;
    plan.shot = true;
    return plan;
  }
  // A bolt is coming at the hero's height: a light sword at the elevator's lever first.
  if (s.boltComing && s.lever) {
    plan.target = *s.lever;
    plan.arrive = kSwitchArrive;
    plan.lever = true;
    return plan;
  }
  if (auto tower = chooseTower(s)) return *tower;
  // A boss blow is coming: the advanced heavy style's column on the charging
  // part, and its shield over the hero when the blow lands.
  // While the hero can take a blow, flights (a hit that breaks a segment stops it).
  // The boss's plan says for how much health or less (by default two blows).
  if (s.bossCharging && s.boss && s.shieldButton && !s.enemies.empty() && s.heroHp <= s.boss->shieldHealth) {
    plan.target = *nearest(s.enemies, s.launchOrigin);
    plan.arrive = kArrive;
    plan.sword = e_lightHeavy;
    return plan;
  }
  float length = 0;
  if (auto enemy = closestByFlight(s.enemies, s.launchOrigin, &length)) {
    plan.target = *enemy;
    plan.arrive = kArrive;
    // Much health wants the heavy sword's blows (a light sword hits once).
    const size_t i = size_t(std::find(s.enemies.begin(), s.enemies.end(), *enemy) - s.enemies.begin());
    if (i < s.enemyHp.size() && s.enemyHp[i] >= kHeavyHealth) plan.sword = e_heavy;
    if (i < s.bossPart.size() && s.bossPart[i]) partStyle(s, plan);
    if (!std::isinf(length) || (s.doors.empty() && s.switchDoors.empty())) return plan;
  }
  // Every enemy is walled in and no stone door stands: a light sword through
  // both switches of the switch door whose first switch the shortest flight reaches.
  if (s.doors.empty()) {
    float best = std::numeric_limits<float>::infinity();
    for (const SwitchDoor& d : s.switchDoors) {
      const float l = m_terrain.wayLength(s.launchOrigin, d.switch1, kSwitchArrive);
      if (!plan.switchDoor || l < best) {
        best = l;
        plan.switchDoor = d.door;
        plan.target = d.switch1;
        plan.nextSwitch = d.switch2;
        plan.arrive = kSwitchArrive;
        plan.sword = e_swords;
      }
    }
    return plan;
  }
  // Every enemy is walled in: the heavy sword at the door the shortest flight reaches.
  float best = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < s.doors.size(); ++i) {
    const float l = m_terrain.wayLength(s.launchOrigin, centreOf(s.doors[i]), arriveAt(s.doors[i]));
    if (plan.door < 0 || l < best) {
      best = l;
      plan.door = int(i);
      plan.target = centreOf(s.doors[i]);
      plan.arrive = arriveAt(s.doors[i]);
      plan.sword = e_heavy;
    }
  }
  return plan;
}

std::optional<eng::Vec2> Bot::buttonFor(const Sight& s, SwordsKind sword) {
  switch (sword) {
    case e_heavy: return s.heavyButton;
    case e_lightSwords: return s.volleyButton;
    case e_lightHeavy: return s.shieldButton;
    case e_godSwords: return s.godSwordsButton;
    case e_godHeavy: return s.godHeavyButton;
    default: return s.lightButton;
  }
}

// ---------------------------------------------------------------- touching

void Bot::press(const eng::Vec2& p) {
  eng::Director::instance().queueTouch(eng::TouchPhase::BEGAN, kFinger, p);
  m_fingerDown = true;
  m_finger = p;
}

void Bot::move(const eng::Vec2& p) {
  eng::Director::instance().queueTouch(eng::TouchPhase::MOVED, kFinger, p);
  m_finger = p;
}

void Bot::lift(const eng::Vec2& p) {
  eng::Director::instance().queueTouch(eng::TouchPhase::ENDED, kFinger, p);
  m_fingerDown = false;
  m_finger = p;
}

void Bot::tapMiddle() {
  const eng::Size win = eng::Director::instance().getWinSize();
  press(eng::Vec2(win.width / 2, win.height / 2));
  lift(eng::Vec2(win.width / 2, win.height / 2));
  m_lastTap = m_frame;
}

long Bot::framesToEnemyRound() const {
  if (m_clockFrom < 0) return kRoundFrames;
  return std::max(0L, m_clockFrom + kRoundFrames - m_frame);
}

void Bot::say(const char* fmt, ...) const {
  if (!m_trace) return;
  char line[256];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  std::printf("%ld bot %s\n", m_frame, line);
  std::fflush(stdout);
}

// ---------------------------------------------------------------- aiming and steering

eng::Vec2 Bot::liftPoint(const Sight& s, const eng::Vec2& aim) const {
  const eng::Size win = eng::Director::instance().getWinSize();
  const eng::Vec2 o = s.launchOrigin;
  eng::Vec2 dir = (aim - o).getNormalized();
  if (dir.lengthSquared() == 0) dir = eng::Vec2(1, 0);
  // Along the line up to the aim point, as far as the screen allows.
  float reach = (aim - o).length();
  auto keepOnScreen = [&](float limit, float origin, float d) {
    if (d > 0) reach = std::min(reach, (limit - kMargin - origin) / d);
    else if (d < 0) reach = std::min(reach, (kMargin - origin) / d);
  };
  keepOnScreen(win.width, o.x, dir.x);
  keepOnScreen(win.height, o.y, dir.y);
  reach = std::max(reach, 60.f);
  eng::Vec2 p = o + dir * reach;
  // A lift inside the cancel circle would cancel: step back towards the hero.
  const float keep = s.cancelRadius + 8;
  while (p.distance(s.cancelCentre) < keep && reach > 40) {
    reach -= 8;
    p = o + dir * reach;
  }
  return p;
}

eng::Vec2 Bot::steerPoint(const Sight& s) {
  const eng::Vec2 from = s.lead.value_or(s.launchOrigin);
  // A door stays the target while it stands.
  if (m_plan.door >= 0 && std::none_of(s.doors.begin(), s.doors.end(), [&](const eng::Rect& d) {
        return centreOf(d).distance(m_plan.target) < 1;
      })) {
    m_plan.door = -1;
    m_plan.arrive = kArrive;
    if (auto next = closestByFlight(s.enemies, from)) m_plan.target = *next;
  }
  // Through the first switch to the second while the switch door is closed; then the enemies.
  if (m_plan.switchDoor) {
    const bool closed = std::any_of(s.switchDoors.begin(), s.switchDoors.end(), [&](const SwitchDoor& d) {
      return centreOf(d.door).distance(centreOf(*m_plan.switchDoor)) < 1;
    });
    if (!closed) {
      m_plan.switchDoor.reset();
      m_plan.nextSwitch.reset();
      m_plan.arrive = kArrive;
    } else if (m_plan.nextSwitch && s.lead && s.lead->distance(m_plan.target) < kSwitchReached) {
      m_plan.target = *m_plan.nextSwitch;
      m_plan.nextSwitch.reset();
    }
  }
  // At the lever until the elevator moves; then the enemies. A bolt charged
  // while the swords fly turns them to the lever.
  if (m_plan.lever && (!s.lever || !s.boltComing)) {
    m_plan.lever = false;
    m_plan.leverStruck = !s.lever;
    m_plan.arrive = kArrive;
    if (auto next = closestByFlight(s.enemies, from)) m_plan.target = *next;
  } else if (!m_plan.lever && s.boltComing && s.lever && m_plan.door < 0 && !m_plan.switchDoor) {
    m_plan.lever = true;
    m_plan.target = *s.lever;
    m_plan.arrive = kSwitchArrive;
    say("turn to the elevator's lever (%.0f, %.0f)", s.lever->x, s.lever->y);
  }
  if (auto p = towerSteer(s)) return *p;
  // Stay on an enemy while it lives; then the enemy the shortest flight reaches.
  if (m_plan.door < 0 && !m_plan.switchDoor && !m_plan.lever) {
    if (auto same = nearest(s.enemies, m_plan.target); same && same->distance(m_plan.target) < kSameTarget)
      m_plan.target = *same;
    else if (auto next = closestByFlight(s.enemies, from))
      m_plan.target = *next;
  }

  // The lead's velocity; a jump means another sword took the lead.
  eng::Vec2 velocity;
  const float dt = eng::Director::instance().getDeltaTime();
  if (s.lead && m_prevLead && dt > 0 && s.lead->distance(*m_prevLead) < 30)
    velocity = (*s.lead - *m_prevLead) * (1 / dt);
  m_prevLead = s.lead;

  // A projectile coming close to the hero is met first; in flight, the
  // lead also meets one that leaves near it (a volley at the boss it strikes).
  std::optional<eng::Vec2> shot = threat(s);
  if (!shot && s.lead)
    if (auto near = nearest(s.shots, *s.lead); near && near->distance(*s.lead) < kThreat) shot = near;
  // A projectile that has passed the lead on its way to the hero is left
  // alone (unless the boss's plan chases it): the swords followed it at its
  // own speed without closing in, and left their target for nothing.
  const bool chase = s.boss && s.boss->chasePassedShots;
  if (shot && s.lead && !chase && shot->distance(s.hero) + kShotPassed < s.lead->distance(s.hero)) shot.reset();
  if (shot) {
    const eng::Vec2 goal = m_terrain.via(from, *shot, kShotArrive).value_or(*shot);
    eng::Vec2 p = goal - velocity * kDamping - eng::Vec2(0, ControlLine::s_ControlPointHeight);
    const eng::Size win = eng::Director::instance().getWinSize();
    p.x = std::clamp(p.x, 0.f, win.width);
    p.y = std::clamp(p.y, 0.f, win.height);
    return p;
  }

  // The heavy sword strikes again only after leaving the enemy: once close,
  // it is sent through the enemy to a point beyond, then back, and so on.
  eng::Vec2 aim = m_plan.target;
  if (s.launched == e_heavy && m_plan.door < 0 && !m_plan.switchDoor && s.lead) {
    if (!m_passDir && s.lead->distance(m_plan.target) < kPassStart)
      m_passDir = (m_plan.target - *s.lead).getNormalized();
    if (m_passDir) {
      if ((*s.lead - m_plan.target).dot(*m_passDir) > kPassBeyond / 2) m_passDir = -*m_passDir;
      float beyond = kPassBeyond;
      while (beyond > 0 && m_terrain.blocked(m_plan.target + *m_passDir * beyond)) beyond -= BotTerrain::kCell;
      aim = m_plan.target + *m_passDir * beyond;
    }
  }

  if (auto first = towerAim(s)) aim = *first;

  // Round the ground first when the straight flight is blocked.
  const eng::Vec2 goal = m_terrain.via(from, aim, m_plan.arrive).value_or(aim);
  eng::Vec2 p = goal - velocity * kDamping - eng::Vec2(0, ControlLine::s_ControlPointHeight);
  const eng::Size win = eng::Director::instance().getWinSize();
  p.x = std::clamp(p.x, 0.f, win.width);
  p.y = std::clamp(p.y, 0.f, win.height);
  return p;
}

// ---------------------------------------------------------------- one frame

void Bot::beforeFrame(long frame) {
  m_frame = frame;
  if (m_outcome != Outcome::none) {
    if (m_fingerDown) lift(m_finger);
    m_phase = Phase::over;
    // After a win the closing lines (a boss's) wait for a tap each, as they
    // would for a player, before the game goes on to what follows the level.
    if (m_outcome == Outcome::won && frame - m_lastTap >= kTapEvery) {
      const Sight s = look();
      if (s.world && s.inBattleScene && s.levelChanging) {
        tapMiddle();
        say("tap the closing subtitle");
      }
    }
    return;
  }
  const Sight s = look();
  if (!s.world) return;
  if (s.heroHp != m_lastHeroHp) {
    if (m_lastHeroHp > 0) say("hero health %d", s.heroHp);
    m_lastHeroHp = s.heroHp;
  }
  if (!s.inBattleScene) {
    // A scene over the battle (the help pages): let go, then tap through it.
    if (m_fingerDown) lift(m_finger);
    m_holding = false;
    if (frame - m_lastTap >= kTapEvery) {
      // Its buttons in turn (a page may want its own), or the middle.
      if (s.pageButtons.empty()) {
        tapMiddle();
      } else {
        const eng::Vec2 at = s.pageButtons[size_t(m_pageTaps++) % s.pageButtons.size()];
        press(at);
        lift(at);
        m_lastTap = frame;
      }
      say("tap the page over the battle at (%.0f, %.0f)", m_finger.x, m_finger.y);
    }
    return;
  }
  auto enter = [&](Phase p) {
    m_phase = p;
    m_phaseFrame = frame;
  };

  switch (m_phase) {
    case Phase::waitStart:
      if (m_started) {
        enter(Phase::ready);
      } else if (s.levelChanging && frame - m_lastTap >= kTapEvery) {
        // Story lines wait for a tap each, as they would for a player.
        tapMiddle();
        say("tap the subtitle");
      }
      break;

    case Phase::ready: {
      if (frame - m_phaseFrame < kSettleFrames) break;
      if (s.shotState != 0 || s.levelChanging || !s.haveQi || (s.enemies.empty() && !threat(s))) break;
      m_plan = choose(s);
      if (m_plan.wait) break;
      // The shield is kept for the blow: launched only shortly before the round.
      if (m_plan.sword == e_lightHeavy && !m_plan.shot && m_clockFrom >= 0 && framesToEnemyRound() > kShieldLead)
        break;
      // The style the plan wants: a tap on its button first.
      const std::optional<eng::Vec2> button = buttonFor(s, m_plan.sword);
      if (m_plan.sword != s.sword && button && !m_buttonFailed) {
        press(*button);
        say("choose %s: tap (%.0f, %.0f)",
            m_plan.sword == e_heavy          ? "the heavy sword"
            : m_plan.sword == e_lightSwords ? "the advanced light swords"
            : m_plan.sword == e_lightHeavy  ? "the advanced heavy sword"
            : m_plan.sword == e_godSwords   ? "the sword god"
            : m_plan.sword == e_godHeavy    ? "the spinning heavy god"
                                            : "the light swords",
            button->x, button->y);
        enter(Phase::choosing);
        break;
      }
      m_buttonFailed = false;
      // The advanced light leader flies through the ground: straight at the target.
      const eng::Vec2 first = m_plan.sword == e_lightSwords
                                  ? m_plan.target
                                  : m_terrain.via(s.launchOrigin, m_plan.target, m_plan.arrive).value_or(m_plan.target);
      m_pressAt = s.launchOrigin + eng::Vec2(30, 0);
      m_liftAt = liftPoint(s, first);
      m_dragStep = 0;
      m_prevLead.reset();
      m_passDir.reset();
      m_volleyFired = false;
      m_volleyGap.reset();
      m_endingFlight = false;
      press(m_pressAt);
      say("aim at %s (%.0f, %.0f): press (%.0f, %.0f), lift at (%.0f, %.0f)",
          m_plan.shot                      ? "a projectile"
          : m_plan.sword == e_lightHeavy ? "a charging boss part (shield)"
          : m_plan.lever                 ? "the elevator's lever"
          : m_plan.door >= 0 ? "a door" : m_plan.switchDoor ? "a switch" : "an enemy",
          m_plan.target.x, m_plan.target.y, m_pressAt.x, m_pressAt.y, m_liftAt.x, m_liftAt.y);
      enter(Phase::aiming);
      break;
    }

    case Phase::choosing:
      if (m_fingerDown) {
        lift(m_finger);
      } else if (frame - m_phaseFrame >= kSettleFrames) {
        // A tap that changed nothing is not repeated: the next launch takes what is chosen.
        m_buttonFailed = s.sword != m_plan.sword;
        if (m_buttonFailed) say("the button did not answer");
        enter(Phase::ready);
        m_phaseFrame = frame - kSettleFrames;
      }
      break;

    case Phase::aiming:
      if (++m_dragStep < kDragSteps) {
        move(m_pressAt + (m_liftAt - m_pressAt) * (float(m_dragStep) / kDragSteps));
      } else {
        lift(m_liftAt);
        m_roundOver = false;
        enter(Phase::launched);
      }
      break;

    case Phase::launched:
      if (s.shotState != 0) {
        ++m_rounds;
        if (m_clockFrom < 0) m_clockFrom = frame;  // the clock starts with the first launch
        say("launched (round %d; hero %d, enemies %d)", m_rounds, s.heroHp, totalHealth(s.enemyHp));
        m_holding = false;
        enter(Phase::steering);
      } else if (frame - m_phaseFrame > kLaunchWait) {
        say("the lift did not launch; aiming again");
        enter(Phase::ready);
      }
      break;

    case Phase::steering: {
      if (m_roundOver || s.shotState == 0) {
        if (m_fingerDown) lift(m_finger);
        m_holding = false;
        say("attack over (hero %d)", s.heroHp);
        enter(Phase::ready);
        break;
      }
      if (s.enemies.empty() && m_plan.door < 0 && !threat(s)) break;
      // The advanced heavy style and the sword god are not steered.
      if (s.launched == e_lightHeavy || s.launched == e_godSwords) break;
      if (s.launched == e_lightSwords) {
        steerVolley(s);
        break;
      }
      // A finger that stays put sends nothing, and each sword keeps the pull
      // it was last given: the finger moves every frame, as a hand does.
      eng::Vec2 p = steerPoint(s);
      // The shield is due before a flight would end: the swords go down into
      // the ground below them, which ends the flight.
      if (shieldDue(s, kShieldLead + kEndFlight) && s.lead) {
        p = groundBelow(*s.lead);
        if (!m_endingFlight) say("end the flight at (%.0f, %.0f) for the shield", p.x, p.y);
        m_endingFlight = true;
      }
      if (!m_holding) {
        press(p);
        m_holding = true;
      } else {
        move(p);
      }
      break;
    }

    case Phase::over: break;
  }
}

bool Bot::afterFrame(long frame) {
  m_frame = frame;
  return m_outcome == Outcome::none;
}

std::string Bot::verdict() const {
  char line[160];
  std::snprintf(line, sizeof line, "%s %s %d rounds %d frames %ld health %d%s", won() ? "won" : "lost", m_area.c_str(),
                m_level, m_rounds, m_frame, won() ? m_heroHP : 0, finished() ? "" : " (timeout)");
  return line;
}

}  // namespace velmora

#include "tools/mapcheck/MapCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "common/Areas.h"
#include "enemies/EnemyManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/studio/StudioReader.h"
#include "hud/HelpGuideLayer.h"

namespace mapcheck {
namespace {

namespace fs = std::filesystem;
using eng::TMXLayerInfo;
using eng::TMXMapInfo;
using eng::TMXObjectGroupInfo;
using eng::valueAt;

// --- What a level is ---------------------------------------------------------

constexpr int kTile = 32;
constexpr int kColumns = 40;
constexpr int kRowsLow = 22, kRowsHigh = 23;  // the 720-px screen is 22.5 rows
constexpr double kScreenW = 1280, kScreenH = 720;
constexpr double kHeroHeight = 90;  // the hero object's height (tools/mapgen/level.py HERO_SIZE)

// HUD places an aim point must keep off (the layout the help holes point at,
// tools/mapgen/level.py HUD): the cancel circle and the area's sword buttons.
constexpr double kCancelX = 640, kCancelY = 660, kCancelR = 50, kCancelMargin = 8;

struct Box {
  double x, y, w, h;
  bool contains(double px, double py) const { return x <= px && px <= x + w && y <= py && py <= y + h; }
};
// The sword-button panels along the lower-left edge, two, four or six buttons
// 108 apart (UI/UILayer.csb).
struct ButtonPanel {
  const char* name;
  Box box;
};
constexpr ButtonPanel kButtonPanels[] = {
    {"level1Btn", {16, 8, 240, 112}}, {"level2Btn", {16, 8, 432, 112}}, {"level3Btn", {16, 8, 648, 112}}};
Box swordButtons(const AreaDef* area) {
  for (const ButtonPanel& p : kButtonPanels)
    if (area && std::string(area->swordButtonPanel) == p.name) return p.box;
  return kButtonPanels[0].box;
}

// "boss" and the monster groups the enemy manager spawns from.
std::vector<std::string> enemyGroups() {
  std::vector<std::string> out = {"boss"};
  for (const EnemyManager::MonsterGroup& g : EnemyManager::monsterGroups()) out.push_back(g.group);
  return out;
}
bool isEnemyGroup(const std::string& name) {
  const std::vector<std::string> groups = enemyGroups();
  return std::find(groups.begin(), groups.end(), name) != groups.end();
}
struct MechGroup {
  const char* name;
  int per;  // objects per mechanism
};
constexpr MechGroup kMechGroups[] = {{"stoneDoorOrgan", 1}, {"woodenDoorOrgan", 3}, {"elevatorOrgan", 2},
                                     {"fallOrgan", 2},      {"iceOrgan", 1},        {"fireOrgan", 1}};
const char* const kHelpGroups[] = {"helpMaskPos", "helpMaskPos1", "helpMaskPos2", "helpMaskPos3", "helpMaskPos4"};
const char* const kOtherGroups[] = {"hero", "propsPos"};

const char* const kElevatorLook = "Enemy/jiguan/Elevator/elevator.csb";
const char* const kElevatorDefault = "band";  // what an empty "ani" plays
const char* const kFallTypes[] = {"", "fire", "ice", "tower"};
const char* const kArcherTypes[] = {"low", "middle", "top"};  // index = height steps above the low one

// The elevator: the platform climbs kElevatorStep per trigger strike, two steps
// at most; the hero rides it, so the air above it has to hold both steps.
constexpr double kElevatorStep = 192;
constexpr double kElevatorClimb = 2 * kElevatorStep;
// The hero's torso above his feet: what a level shot (bolt, laser) has to cross.
constexpr double kTorsoLow = 10, kTorsoHigh = 80;
// The bolt leaves the archer's body/arrow/Sprite_2 (Enemy/archer/archer.csb: 39
// above the feet at look scale 0.7) and flies level.
constexpr double kArcherBoltRise = 27;
// The tower boss's laser: the beam's centre above the boss's feet at its low,
// middle and top heights (Enemy/TowerBoss/LeftHand.csb "attackPoint" in
// "attackLow", "attackMiddle", "attackTop"; the boss art draws it there).
constexpr double kTowerLaserRise[] = {48, 48 + kElevatorStep, 48 + 2 * kElevatorStep};
constexpr const char* kElevatorLevelNames[] = {"bottom", "middle", "top"};

int helpPages(const LevelId& id) {
  const AreaDef* a = areaNamed(id.area);
  return a ? HelpGuideLayer::pageCount(a->kind, id.level) : 0;
}

template <size_t N>
bool oneOf(const std::string& s, const char* const (&list)[N]) {
  for (const char* v : list)
    if (s == v) return true;
  return false;
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// "a|b|c": three non-negative decimal numbers (spaces allowed round them).
bool timingSyntax(const std::string& text) {
  size_t pos = 0;
  auto skipSpaces = [&] {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  };
  auto digits = [&] {
    size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    return pos > start;
  };
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (pos >= text.size() || text[pos] != '|') return false;
      ++pos;
    }
    skipSpaces();
    if (!digits()) return false;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      if (!digits()) return false;
    }
    skipSpaces();
  }
  return pos == text.size();
}

// --- The map as the rules see it ------------------------------------------

struct Object {
  std::string who;  // "<group> object <id>"
  std::string name, type;
  double x = 0, y = 0, w = 0, h = 0;  // lower-left corner, y up
  const eng::ValueMap* values = nullptr;
  double cx() const { return x + w / 2; }
};

struct Cell {
  int c, r;
};

enum class Flight { CLEAR, DOORS, SOLID };

class Checker {
 public:
  Checker(const TMXMapInfo& map, const LevelId& id, const std::string& label)
      : map_(map), id_(id), label_(label), area_(areaNamed(id.area)) {}

  std::vector<std::string> run() {
    bool measurable = geometry();
    if (id_.level == 0) fail("map: not a level file (expected TiledMaps/<Area>Map/missonNN.tmx)");
    if (!measurable) return std::move(out_);
    groups();
    heroRules();
    metaRules();
    doors_ = objects("stoneDoorOrgan");
    marks_ = doorMarks();
    enemyRules();
    mechanismRules();
    switchDoorRules();
    helpRules();
    pickUpRules();
    pickUpLevelRules();
    return std::move(out_);
  }

 private:
  void fail(const std::string& what) { out_.push_back(label_ + ": " + what); }

  // --- grid queries (rows count down from the top, pixels up from the bottom)
  bool solid(int c, int r) const { return bg_->gidAt(c, r) > 0; }
  Cell cell(double x, double y) const {
    return {int(std::floor(x / kTile)), int(std::floor((rows_ * kTile - y) / kTile))};
  }
  bool solidAt(double x, double y) const {
    Cell t = cell(x, y);
    return solid(t.c, t.r);
  }
  // The ground row of a column: its first meta mark from the top, or -1.
  int metaRow(int c) const {
    if (c < 0 || c >= cols_) return -1;
    for (int r = 0; r < rows_; ++r)
      if (meta_->gidAt(c, r)) return r;
    return -1;
  }
  double surface(int row) const { return double(rows_ - row) * kTile; }

  std::vector<Object> objects(const std::string& group) const {
    std::vector<Object> out;
    const TMXObjectGroupInfo* g = map_.objectGroup(group);
    if (!g) return out;
    for (size_t i = 0; i < g->objects.size(); ++i) {
      const eng::ValueMap& v = g->objects[i].asValueMap();
      Object o;
      const eng::Value& id = valueAt(v, "id");
      o.who = group + " object " + (id.isNull() ? "#" + std::to_string(i + 1) : id.asString());
      o.name = valueAt(v, "name").asString();
      o.type = valueAt(v, "type").asString();
      o.x = valueAt(v, "x").asDouble();
      o.y = valueAt(v, "y").asDouble();
      o.w = valueAt(v, "width").asDouble();
      o.h = valueAt(v, "height").asDouble();
      o.values = &v;
      out.push_back(std::move(o));
    }
    return out;
  }

  // No cell under the rectangle (shrunk by a pixel) is solid.
  bool inAir(const Object& o) const {
    Cell a = cell(o.x + 1, o.y + 1), b = cell(o.x + o.w - 1, o.y + o.h - 1);
    for (int r = b.r; r <= a.r; ++r)
      for (int c = a.c; c <= b.c; ++c)
        if (solid(c, r)) return false;
    return true;
  }
  // The bottom edge lies on a tile surface with a solid cell under it.
  bool onGround(const Object& o) const {
    double rows = o.y / kTile;
    if (std::fabs(rows - std::round(rows)) > 1e-6) return false;
    int c0 = cell(o.x + 1, o.y).c, c1 = cell(o.x + o.w - 1, o.y).c, r = cell(o.x + 1, o.y - 1).r;
    for (int c = c0; c <= c1; ++c)
      if (solid(c, r)) return true;
    return false;
  }
  bool insideScreen(const Object& o) const {
    return o.x >= 0 && o.y >= 0 && o.x + o.w <= kScreenW && o.y + o.h <= kScreenH;
  }

  // Door marks as the mechanisms place them: (x + 16, y + 16) of every stone
  // door and of the middle object of every complete switch-door triple.
  std::vector<Cell> doorMarks() const {
    std::vector<Cell> out;
    for (const Object& d : doors_) out.push_back(cell(d.x + 16, d.y + 16));
    std::vector<Object> wooden = objects("woodenDoorOrgan");
    for (size_t i = 0; i + 2 < wooden.size(); i += 3) out.push_back(cell(wooden[i + 1].x + 16, wooden[i + 1].y + 16));
    return out;
  }
  // Drop positions of a column: solid cells with two air cells above, no door on them.
  std::vector<int> dropRows(int c) const {
    std::vector<int> out;
    int air = 0;
    for (int r = 0; r < rows_; ++r) {
      if (!solid(c, r)) {
        ++air;
        continue;
      }
      bool door = std::any_of(marks_.begin(), marks_.end(), [&](Cell m) { return m.c == c && m.r == r - 1; });
      if (air >= 2 && !door) out.push_back(r);
      air = 0;
    }
    return out;
  }
  bool isDropRow(int c, int r) const {
    std::vector<int> rows = dropRows(c);
    return std::find(rows.begin(), rows.end(), r) != rows.end();
  }

  // A 12-px corridor (three lines 6 px apart) from a to b, the last 3 % left out
  // (they lie inside the target).
  Flight flight(double ax, double ay, double bx, double by) const {
    double dx = bx - ax, dy = by - ay, n = std::hypot(dx, dy);
    if (n == 0) return Flight::CLEAR;
    double px = -dy / n, py = dx / n;
    bool door = false;
    for (double off : {-6.0, 0.0, 6.0}) {
      int steps = int(n / 3) + 1;
      for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        if (t > 0.97) break;
        double x = ax + dx * t + px * off, y = ay + dy * t + py * off;
        if (solidAt(x, y)) return Flight::SOLID;
        for (const Object& d : doors_)
          if (Box{d.x, d.y, d.w, d.h}.contains(x, y)) door = true;
      }
    }
    return door ? Flight::DOORS : Flight::CLEAR;
  }

  // The column steps of a walking monster towards the hero; "" when it arrives
  // 1-2 columns from him. The shield guard steps from 3 (2 at distance 4).
  std::string walk(int col, int heroCol, bool guard) const {
    int c = col;
    for (int round = 0; round < 60; ++round) {
      int d = c - heroCol;
      if (d == 1 || d == 2) return "";
      if (d <= 0) return format("would land on or behind the hero (column %d)", c);
      int i;
      if (d == 3) {
        i = 1;
      } else if (guard && d == 4) {
        i = 2;
      } else {
        i = guard ? 3 : 2;
        while (i < d && metaRow(c - i) < 0) ++i;
      }
      int next = c - i;
      if (metaRow(next) < 0) return format("would land in column %d, which has no ground mark", next);
      c = next;
    }
    return "never reaches the hero";
  }

  // --- rules ----------------------------------------------------------------

  bool geometry() {
    cols_ = int(map_.mapSize.width);
    rows_ = int(map_.mapSize.height);
    int tw = int(map_.tileSize.width), th = int(map_.tileSize.height);
    bool tiles = tw == kTile && th == kTile;
    if (!tiles || cols_ != kColumns || (rows_ != kRowsLow && rows_ != kRowsHigh))
      fail(format("map: %d x %d tiles of %d x %d px; a level is %d x %d (or %d) tiles of %d x %d px", cols_, rows_, tw,
                  th, kColumns, kRowsHigh, kRowsLow, kTile, kTile));
    for (const auto& ts : map_.tilesets) {
      if (!ts.imagePath.empty() && !eng::FileUtils::exists(ts.imagePath))
        fail("tile set " + inQuotes(ts.name) + ": image " + inQuotes(ts.imagePath) + " is missing");
      for (const auto& [id, image] : ts.tileImages)
        if (!eng::FileUtils::exists(image))
          fail("tile set " + inQuotes(ts.name) + format(": image of tile %u ", id) + inQuotes(image) + " is missing");
    }
    uint32_t maxGid = 0;
    bool bounded = true;
    for (const auto& ts : map_.tilesets) {
      int count = ts.tileCount;
      if (count == 0 && !ts.tileImages.empty()) count = int(ts.tileImages.rbegin()->first) + 1;
      if (count == 0) bounded = false;
      maxGid = std::max(maxGid, ts.firstGid + uint32_t(std::max(count, 1)) - 1);
    }
    bg_ = map_.layer("background");
    meta_ = map_.layer("meta");
    for (const char* name : {"background", "meta"})
      if (!map_.layer(name)) fail(format("layer \"%s\" is missing", name));
    if (meta_ && meta_->visible) fail("layer \"meta\" should be hidden (visible=\"0\")");
    for (const TMXLayerInfo& l : map_.layers) {
      std::string layer = "layer " + inQuotes(l.name);
      if (l.width != cols_ || l.height != rows_)
        fail(layer + format(": %d x %d tiles, the map is %d x %d", l.width, l.height, cols_, rows_));
      int beyond = 0, hidden = 0;
      Cell firstBeyond{}, firstHidden{};
      uint32_t beyondGid = 0;
      bool decoration = &l != bg_ && &l != meta_;
      for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
          uint32_t gid = l.gidAt(c, r);
          if (bounded && gid > maxGid && !beyond++) firstBeyond = {c, r}, beyondGid = gid;
          if (decoration && gid && bg_ && bg_->gidAt(c, r) && !hidden++) firstHidden = {c, r};
        }
      if (beyond)
        fail(layer + format(": %d cell(s) hold GIDs no tile set has (first (%d,%d): GID %u)", beyond, firstBeyond.c,
                            firstBeyond.r, beyondGid));
      if (hidden)
        fail(layer + format(": %d decoration tile(s) hide behind solid tiles (first (%d,%d))", hidden, firstHidden.c,
                            firstHidden.r));
    }
    // Placements are measured in 32-px cells over both layers.
    return tiles && bg_ && meta_;
  }

  void groups() {
    std::set<std::string> seen;
    for (const TMXObjectGroupInfo& g : map_.objectGroups) {
      bool known = isEnemyGroup(g.name) || oneOf(g.name, kHelpGroups) || oneOf(g.name, kOtherGroups) ||
                   std::any_of(std::begin(kMechGroups), std::end(kMechGroups),
                               [&](const MechGroup& m) { return g.name == m.name; });
      if (!known) fail("unknown object group " + inQuotes(g.name) + " (a typo?)");
      if (!seen.insert(g.name).second)
        fail("object group " + inQuotes(g.name) + " appears twice (only the first is read)");
    }
  }

  void heroRules() {
    std::vector<Object> hero = objects("hero");
    hasHero_ = !hero.empty();
    if (!hasHero_) {
      fail("hero: the group is missing or empty: the level cannot be played");
      // A stand-in, so that the rules that do not need him still run.
      hero_.x = 160, hero_.y = 128, hero_.w = 32, hero_.h = 90;
      return;
    }
    hero_ = hero.front();
    heroCol_ = int(std::floor(hero_.cx() / kTile));
    std::vector<Object> elevator = objects("elevatorOrgan");
    if (elevator.size() >= 2) {
      const Object& p = elevator.front();
      if (std::fabs(hero_.y - (p.y + p.h)) > 0.5 || hero_.cx() < p.x || hero_.cx() > p.x + p.w)
        fail(hero_.who + ": does not stand on the elevator platform (" + p.who + "): he rides it");
    } else if (!onGround(hero_)) {
      fail(hero_.who + ": does not stand on a solid tile surface");
    }
    if (!inAir(hero_)) fail(hero_.who + ": overlaps solid tiles");
    if (hero_.cx() > kScreenW / 4) fail(hero_.who + format(": not in the left quarter (feet at x %.0f)", hero_.cx()));
    if (hero_.y + hero_.h > kScreenH) fail(hero_.who + ": reaches above the screen");
  }

  void metaRules() {
    for (int c = 0; c < cols_; ++c) {
      std::vector<int> marks;
      for (int r = 0; r < rows_; ++r)
        if (meta_->gidAt(c, r)) marks.push_back(r);
      if (marks.size() > 1) fail(format("meta: column %d has %zu marks (only the first counts)", c, marks.size()));
      if (marks.empty()) continue;
      int r = marks.front();
      if (!solid(c, r))
        fail(format("meta: the mark at (%d,%d) is not on a solid \"background\" tile", c, r));
      else if (solid(c, r - 1))
        fail(format("meta: the mark at (%d,%d) lies under another solid tile (no room to stand)", c, r));
    }
    if (!hasHero_) return;
    for (int c : {heroCol_ + 1, heroCol_ + 2})
      if (metaRow(c) < 0) fail(format("meta: column %d next to the hero has no ground mark", c));
  }

  void enemyRules() {
    double hx = hero_.cx();
    double ox = hx, oy = hero_.y + 70;  // where the swords start
    int count = 0;
    bool bossFound = false;
    for (const std::string& group : enemyGroups()) {
      std::string g = group;
      for (const Object& o : objects(g)) {
        ++count;
        double ax = o.cx(), ay = o.y + (g == "boss" ? o.h / 2 : std::min(o.h, 64.0) / 2);
        int col = int(std::floor(o.cx() / kTile));
        if (!inAir(o)) fail(o.who + ": overlaps solid tiles");
        if (!onGround(o)) fail(o.who + ": does not stand on a solid tile surface");
        if (!insideScreen(o)) fail(o.who + ": not inside the visible screen");
        if (hasHero_ && o.cx() <= hx) fail(o.who + ": stands left of the hero (enemies come from the right)");
        if (std::hypot(ax - kCancelX, ay - kCancelY) <= kCancelR + kCancelMargin)
          fail(o.who + ": its aim point lies in the cancel circle");
        if (swordButtons(area_).contains(ax, ay)) fail(o.who + ": its aim point lies on the sword buttons");
        if (hasHero_ && flight(ox, oy, ax, ay) == Flight::SOLID)
          fail(o.who + ": no clear line of flight from the hero (terrain in the way)");
        if (g == "boss") bossRules(o, bossFound);
        if (g == "jumpMonster" || g == "adJumpMonster" || g == "xingTianMonster") {
          int mr = metaRow(col);
          if (mr < 0 || std::fabs(o.y - surface(mr)) > 0.5) {
            fail(o.who + format(": does not stand on the ground mark of column %d", col));
          } else if (hasHero_) {
            std::string why = walk(col, heroCol_, g == "xingTianMonster");
            if (!why.empty()) fail(o.who + ": " + why);
          }
        }
        if (g == "noHandMonster") throwerRules(o, col);
        if (g == "archer") archerRules(o);
      }
    }
    if (count == 0) fail("no enemy: the level would be won on its first frame");
    if (area_ && id_.level == area_->levelCount && !bossFound)
      fail(format("boss: level %d is the boss level and has no \"%s\" object", id_.level, area_->bossName));
  }

  void bossRules(const Object& o, bool& found) {
    if (!area_ || id_.level == 0) return;
    if (id_.level != area_->levelCount) fail(o.who + format(": bosses belong to level %d only", area_->levelCount));
    if (o.name == area_->bossName)
      found = true;
    else
      fail(o.who + ": name " + inQuotes(o.name) + " spawns no boss in the " + area_->name + " (expected " +
           inQuotes(area_->bossName) + ")");
    if (o.name == "towerBoss") laserRules(o);
  }

  // The hero's torso band at an elevator level (0 bottom, 1 middle, 2 top):
  // his map position is the bottom, an elevator lifts him a step per level.
  bool torsoMeets(double y, int step) const {
    double feet = hero_.y + step * kElevatorStep;
    return feet + kTorsoLow <= y && y <= feet + kTorsoHigh;
  }
  bool hasElevator() const { return objects("elevatorOrgan").size() >= 2; }

  // The archer charges when its height matches the elevator's (low with the
  // bottom, middle with the middle, top with the top; the bottom without an
  // elevator) and shoots level the next round: each bolt has to cross the hero
  // at the matching level, and the archer has to stay on the screen at its top.
  void archerRules(const Object& o) {
    if (arrivesLater(area_ ? area_->archersFrom : 1))
      fail(o.who + format(": archers arrive at level %d", area_->archersFrom));
    int start = -1;
    for (int i = 0; i < 3; ++i)
      if (o.type == kArcherTypes[i]) start = i;
    if (start < 0) {
      fail(o.who + ": type " + inQuotes(o.type) + " is not an archer height (\"top\", \"middle\" or \"low\")");
      return;
    }
    if (!hasHero_) return;
    double low = o.y - start * kElevatorStep;
    int levels = hasElevator() ? 3 : 1;
    for (int k = 0; k < levels; ++k) {
      double bolt = low + k * kElevatorStep + kArcherBoltRise;
      if (!torsoMeets(bolt, k))
        fail(o.who + format(": its %s bolt (y %.0f) misses the hero's torso at the elevator's %s (y %.0f-%.0f)",
                            kArcherTypes[k], bolt, kElevatorLevelNames[k], hero_.y + k * kElevatorStep + kTorsoLow,
                            hero_.y + k * kElevatorStep + kTorsoHigh));
    }
    if (low + 2 * kElevatorStep + o.h > kScreenH) fail(o.who + ": rides above the screen at its top height");
    if (low < 0) fail(o.who + ": rides below the screen at its low height");
  }

  // The tower boss fires its laser at the height that matches the elevator's
  // level: it needs an elevator, and each of its three beams has to cross the
  // hero at the matching platform level.
  void laserRules(const Object& boss) {
    if (!hasHero_) return;
    if (!hasElevator()) {
      fail(boss.who + ": the tower boss's laser follows the elevator and the level has none");
      return;
    }
    for (int k = 0; k < 3; ++k) {
      double beam = boss.y + kTowerLaserRise[k];
      if (!torsoMeets(beam, k))
        fail(boss.who + format(": its %s laser (y %.0f) misses the hero's torso at the elevator's %s (y %.0f-%.0f)",
                               kArcherTypes[k], beam, kElevatorLevelNames[k], hero_.y + k * kElevatorStep + kTorsoLow,
                               hero_.y + k * kElevatorStep + kTorsoHigh));
    }
  }

  void throwerRules(const Object& o, int col) {
    if (o.type != "" && o.type != "ice")
      fail(o.who + ": type " + inQuotes(o.type) + " is not a thrower look (\"\" or \"ice\")");
    if (area_ && id_.level && id_.level < area_->throwersFrom)
      fail(o.who + format(": throwers arrive at level %d", area_->throwersFrom));
    int r = cell(o.cx(), o.y + kTile * 0.25).r;
    if (!isDropRow(col, r + 1))
      fail(o.who + ": the ground under it is not a drop position (needs two air cells above)");
    int span = 0;
    for (int sign : {1, -1})
      for (int n : {1, 2}) {
        double px = o.cx() + sign * n * kTile;
        if (px < 0 || px >= kScreenW) break;
        if (isDropRow(int(std::floor(px / kTile)), r + 1)) ++span;
      }
    if (span == 0) fail(o.who + ": no ground beside it at its level: it cannot patrol");
  }

  void mechanismRules() {
    for (const MechGroup& m : kMechGroups) {
      size_t n = objects(m.name).size();
      if (n % size_t(m.per))
        fail(format("%s: %zu objects is not a whole number of %d-object mechanisms (the last %zu are ignored)", m.name,
                    n, m.per, n % size_t(m.per)));
    }
    for (const Object& d : doors_) {
      if (area_ && id_.level && id_.level < area_->doorsFrom)
        fail(d.who + format(": stone doors arrive at level %d", area_->doorsFrom));
      if (!inAir(d)) fail(d.who + ": overlaps solid tiles");
      if (!onGround(d)) fail(d.who + ": does not stand on solid ground");
      if (hasHero_ && Box{d.x, d.y, d.w, d.h}.contains(hero_.cx(), hero_.y + 45)) fail(d.who + ": covers the hero");
    }
    std::vector<Object> elevator = objects("elevatorOrgan");
    for (size_t i = 0; i + 1 < elevator.size(); i += 2) {
      elevatorLook(elevator[i]);
      elevatorRules(elevator[i], elevator[i + 1]);
    }
    if (elevator.size() > 2) fail("elevatorOrgan: more than one elevator (the hero rides every one, the archers follow one)");
    std::vector<Object> falling = objects("fallOrgan");
    for (size_t i = 0; i + 1 < falling.size(); i += 2) fallingTrapRules(falling[i], falling[i + 1]);
    for (const char* group : {"iceOrgan", "fireOrgan"})
      for (const Object& o : objects(group)) {
        if (arrivesLater(area_ ? area_->attributeObjectsFrom : 1))
          fail(o.who + format(": attribute objects arrive at level %d", area_->attributeObjectsFrom));
        struck(o, o.who);
      }
  }

  bool arrivesLater(int from) const { return area_ && id_.level && id_.level < from; }

  // A sword has to reach `o` (a trigger or an attribute object): in the air,
  // on the screen, with a line of flight from the hero.
  void struck(const Object& o, const std::string& who) {
    if (!inAir(o)) fail(who + ": overlaps solid tiles");
    if (!insideScreen(o)) fail(who + ": not inside the visible screen");
    if (hasHero_ && flight(hero_.cx(), hero_.y + 70, o.cx(), o.y + o.h / 2) == Flight::SOLID)
      fail(who + ": no sword reaches it (terrain in the way)");
  }

  // A falling trap: the body carries a type the game builds (the area's own
  // where it has one), hangs in the air over solid ground it lands on, and a
  // sword reaches its trigger.
  void fallingTrapRules(const Object& body, const Object& trigger) {
    if (!oneOf(body.type, kFallTypes))
      fail(body.who + ": type " + inQuotes(body.type) +
           " is no falling trap (\"\", \"fire\", \"ice\" or \"tower\"): it is not built");
    else if (area_ && area_->fallingTrapType && body.type != area_->fallingTrapType)
      fail(body.who + ": type " + inQuotes(body.type) + " is not the " + area_->name + " area's falling body (" +
           inQuotes(area_->fallingTrapType) + ")");
    if (arrivesLater(area_ ? area_->fallingTrapsFrom : 1))
      fail(body.who + format(": falling traps arrive at level %d", area_->fallingTrapsFrom));
    if (!inAir(body)) fail(body.who + ": overlaps solid tiles");
    Cell a = cell(body.x + 1, body.y + 1), b = cell(body.x + body.w - 1, body.y + 1);
    bool lands = false;
    for (int c = a.c; c <= b.c; ++c)
      for (int r = std::max(a.r, 0); r < rows_; ++r) lands = lands || solid(c, r);
    if (!lands) fail(body.who + ": no solid ground below it: it would fall off the map");
    struck(trigger, trigger.who + " (trigger)");
  }

  // Switch doors: from the area's first switch-door level; each triple is switch 1,
  // door, switch 2: the door stands on the ground, the switches hang in air where
  // a sword flies to them.
  void switchDoorRules() {
    std::vector<Object> wooden = objects("woodenDoorOrgan");
    if (wooden.empty()) return;
    if (area_ && id_.level) {
      if (area_->switchDoorsFrom == 0)
        fail(std::string("woodenDoorOrgan: no switch doors in the ") + area_->name);
      else if (id_.level < area_->switchDoorsFrom)
        fail(format("woodenDoorOrgan: switch doors arrive at level %d", area_->switchDoorsFrom));
    }
    double ox = hero_.cx(), oy = hero_.y + 70;
    for (size_t i = 0; i + 2 < wooden.size(); i += 3) {
      const Object& door = wooden[i + 1];
      if (!inAir(door)) fail(door.who + ": the door overlaps solid tiles");
      if (!onGround(door)) fail(door.who + ": the door (the middle of its three) does not stand on solid ground");
      if (hasHero_ && Box{door.x, door.y, door.w, door.h}.contains(hero_.cx(), hero_.y + 45))
        fail(door.who + ": the door covers the hero");
      for (const Object* sw : {&wooden[i], &wooden[i + 2]}) {
        if (!inAir(*sw)) fail(sw->who + ": the switch overlaps solid tiles");
        if (!insideScreen(*sw)) fail(sw->who + ": the switch is not inside the visible screen");
        if (hasHero_ && flight(ox, oy, sw->cx(), sw->y + sw->h / 2) == Flight::SOLID)
          fail(sw->who + ": no clear line of flight from the hero to the switch (terrain in the way)");
      }
    }
  }

  // Pick-up places come in with their help page: none before the first level
  // of the first area that has them.
  void pickUpLevelRules() {
    if (!area_ || !id_.level || objects("propsPos").empty()) return;
    if (area_->pickUpsFrom && id_.level >= area_->pickUpsFrom) return;
    for (const AreaDef& a : allAreas())
      if (a.pickUpsFrom) {
        fail(format("propsPos: no pick-up places before %s %d (their help page is there)", a.name, a.pickUpsFrom));
        return;
      }
    fail("propsPos: no area has pick-ups");
  }

  // An elevator: the platform is free of the terrain and has the air of its two
  // steps above it (the hero rides to the top and stays on the screen), and a
  // sword reaches its trigger.
  void elevatorRules(const Object& platform, const Object& trigger) {
    if (arrivesLater(area_ ? area_->elevatorsFrom : 1))
      fail(platform.who + format(": elevators arrive at level %d", area_->elevatorsFrom));
    if (!inAir(platform)) fail(platform.who + ": overlaps solid tiles");
    Object climb = platform;
    climb.y = platform.y + platform.h;
    climb.h = kElevatorClimb;
    if (!inAir(climb))
      fail(platform.who + format(": needs %.0f px of air above it (terrain in its way)", kElevatorClimb));
    if (climb.y + kElevatorClimb + kHeroHeight > kScreenH)
      fail(platform.who + ": at the top the hero would stand above the screen");
    struck(trigger, trigger.who + " (trigger)");
  }

  // The platform's "ani" names an animation of the elevator's scene file
  // (while that file is not drawn yet, only its default "band" is known).
  void elevatorLook(const Object& platform) {
    std::string ani = valueAt(*platform.values, "ani").asString();
    if (ani.empty()) return;
    std::string problem = platform.who + ": \"ani\" " + inQuotes(ani);
    bool known = ani == kElevatorDefault;
    if (eng::FileUtils::exists(kElevatorLook)) {
      std::optional<std::string> text = eng::FileUtils::readText(kElevatorLook);
      eng::StudioDoc doc;
      std::string error;
      if (!text || !eng::parseStudioText(*text, doc, error)) {
        fail(problem + " cannot be checked: " + kElevatorLook + " does not read (" + error + ")");
        return;
      }
      known = doc.timeline->findAnimation(ani) != nullptr;
    }
    if (!known) fail(problem + " is not an animation of the elevator (" + kElevatorLook + ")");
  }

  void helpRules() {
    std::vector<std::string> present;
    for (const char* g : kHelpGroups)
      if (map_.objectGroup(g)) present.push_back(g);
    if (id_.level) {
      int want = helpPages(id_);
      if (int(present.size()) != want)
        fail(format("help: %zu help group(s), the level has %d help page(s)", present.size(), want));
      bool named = true;
      for (size_t i = 0; i < present.size() && i < std::size(kHelpGroups); ++i)
        named = named && present[i] == kHelpGroups[i];
      if (want && !named) {
        std::string names;
        for (int i = 0; i < want; ++i) names += std::string(i ? ", " : "") + kHelpGroups[i];
        fail("help: the groups should be named " + names);
      }
    }
    for (const std::string& g : present) {
      std::vector<Object> holes = objects(g);
      if (holes.empty()) fail("help: group " + g + " has no hole");
      for (const Object& o : holes) {
        if (!insideScreen(o) || o.w <= 0 || o.h <= 0) fail("help: " + o.who + ": lies outside the 1280 x 720 screen");
        if (!o.type.empty() && !eng::FileUtils::exists(o.type))
          fail("help: " + o.who + ": hole image " + inQuotes(o.type) + " is missing");
      }
    }
  }

  void pickUpRules() {
    const TMXObjectGroupInfo* group = map_.objectGroup("propsPos");
    if (!group) return;
    std::set<std::string> kinds;
    for (const Object& o : objects("propsPos")) {
      if (o.type != "recover" && o.type != "swords")
        fail(o.who + ": type " + inQuotes(o.type) + " is neither \"recover\" nor \"swords\"");
      kinds.insert(o.type);
      if (!inAir(o)) fail(o.who + ": overlaps solid tiles");
    }
    for (auto [key, kind] : {std::pair{"RecoverTime", "recover"}, std::pair{"SwordsTime", "swords"}}) {
      if (group->properties.count(key)) {
        std::string text = valueAt(group->properties, key).asString();
        if (!timingSyntax(text))
          fail(std::string("propsPos: ") + key + " " + inQuotes(text) + " is not \"first|interval|lifetime\"");
        else if (!(std::strtod(text.substr(text.find('|') + 1).c_str(), nullptr) >= 0.1))
          fail(std::string("propsPos: ") + key + " " + inQuotes(text) +
               ": an interval under 0.1 s is refused by the game (the defaults apply)");
      } else if (kinds.count(kind)) {
        fail(std::string("propsPos: ") + kind + " places but no " + key + " property (defaults apply)");
      }
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : group->properties)
      if (key != "RecoverTime" && key != "SwordsTime") keys.push_back(key);
    std::sort(keys.begin(), keys.end());  // the map keeps no order
    for (const std::string& key : keys) fail("propsPos: unknown group property " + inQuotes(key));
  }

  const TMXMapInfo& map_;
  LevelId id_;
  std::string label_;
  const AreaDef* area_;
  std::vector<std::string> out_;
  int cols_ = 0, rows_ = 0;
  const TMXLayerInfo* bg_ = nullptr;
  const TMXLayerInfo* meta_ = nullptr;
  bool hasHero_ = false;
  Object hero_;
  int heroCol_ = 0;
  std::vector<Object> doors_;
  std::vector<Cell> marks_;
};

}  // namespace

// A level is a file the game would load for it: the names come from the
// game's own areaMapFile.
LevelId levelOf(const std::string& path) {
  fs::path p(path);
  const std::string file = p.filename().string(), folder = p.parent_path().filename().string();
  for (const AreaDef& a : allAreas()) {
    if (folder != a.mapFolder) continue;
    for (int n = 1; n <= a.levelCount; ++n)
      if (file == fs::path(areaMapFile(a.kind, n)).filename().string()) return {a.name, n};
    return {};
  }
  return {};
}

std::vector<std::string> checkMap(const TMXMapInfo& map, const LevelId& id, const std::string& label) {
  return Checker(map, id, label).run();
}

std::vector<std::string> checkMapFile(const std::string& path, const std::string& label) {
  std::string why;
  eng::Log::setSink([&why](eng::LogLevel level, const std::string& msg) {
    if (level >= eng::LogLevel::Error && why.empty()) why = msg;
  });
  std::unique_ptr<TMXMapInfo> map = eng::loadTMX(path);
  eng::Log::setSink(nullptr);
  if (!map) {
    // The reader says "tile map <path>: <what>"; keep the <what>.
    std::string prefix = "tile map " + path + ": ";
    if (why.rfind(prefix, 0) == 0) why = why.substr(prefix.size());
    return {label + ": cannot be read: " + (why.empty() ? "unknown error" : why)};
  }
  return checkMap(*map, levelOf(path), label);
}

std::vector<std::string> findMaps(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".tmx") out.push_back(it->path().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace mapcheck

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

// HUD places an aim point must keep off (the layout the help holes point at,
// tools/mapgen/level.py HUD): the cancel circle and the town sword buttons.
constexpr double kCancelX = 640, kCancelY = 660, kCancelR = 50, kCancelMargin = 8;

struct Box {
  double x, y, w, h;
  bool contains(double px, double py) const { return x <= px && px <= x + w && y <= py && py <= y + h; }
};
constexpr Box kSwordButtons{16, 8, 240, 112};

const char* const kEnemyGroups[] = {"boss",          "jumpMonster",     "xingTianMonster",
                                    "noHandMonster", "pangolinMonster", "ghostMonster",
                                    "adJumpMonster", "archer"};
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
constexpr double kElevatorStep = 192;
const char* const kFallTypes[] = {"", "fire", "ice", "tower"};
const char* const kArcherTypes[] = {"top", "middle", "low"};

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
    helpRules();
    pickUpRules();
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
      bool known = oneOf(g.name, kEnemyGroups) || oneOf(g.name, kHelpGroups) || oneOf(g.name, kOtherGroups) ||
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
    // With an elevator he stands on its platform (and rides it wherever he stands).
    std::vector<Object> elevator = objects("elevatorOrgan");
    if (elevator.size() >= 2) {
      const Object& p = elevator.front();
      if (std::fabs(hero_.y - (p.y + p.h)) > 0.5 || hero_.cx() < p.x || hero_.cx() > p.x + p.w)
        fail(hero_.who + ": does not stand on the elevator platform (" + p.who + "), which carries him");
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
    for (const char* group : kEnemyGroups) {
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
        if (kSwordButtons.contains(ax, ay)) fail(o.who + ": its aim point lies on the sword buttons");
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
        if (g == "archer" && !oneOf(o.type, kArcherTypes))
          fail(o.who + ": type " + inQuotes(o.type) + " is not an archer height (\"top\", \"middle\" or \"low\")");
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
      elevatorRoom(elevator[i]);
    }
    std::vector<Object> falling = objects("fallOrgan");
    for (size_t i = 0; i + 1 < falling.size(); i += 2) {
      if (!oneOf(falling[i].type, kFallTypes))
        fail(falling[i].who + ": type " + inQuotes(falling[i].type) +
             " is no falling trap (\"\", \"fire\", \"ice\" or \"tower\"): it is not built");
      fallingLanding(falling[i]);
    }
  }

  // The platform climbs two steps of 192: all of that must be air.
  void elevatorRoom(const Object& platform) {
    Object room = platform;
    room.y = platform.y + platform.h;
    room.h = 2 * kElevatorStep;
    if (!inAir(room)) fail(platform.who + ": the 384 px above the platform are not all air (it climbs 2 x 192)");
    if (room.y + room.h > kScreenH) fail(platform.who + ": at the top the platform leaves the screen");
  }

  // A falling body stops only on an obstacle: some solid tile must lie below it.
  void fallingLanding(const Object& body) {
    if (!inAir(body)) fail(body.who + ": the falling body overlaps solid tiles");
    const int c0 = cell(body.x + 3, body.y).c, c1 = cell(body.x + body.w - 3, body.y).c;
    const int r0 = cell(body.x + 1, body.y - 1).r;
    for (int c = c0; c <= c1; ++c)
      for (int r = r0; r < rows_; ++r)
        if (solid(c, r)) return;
    fail(body.who + ": nothing solid below the falling body: it would fall out of the level");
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

LevelId levelOf(const std::string& path) {
  fs::path p(path);
  std::string file = p.filename().string(), folder = p.parent_path().filename().string();
  for (const AreaDef& a : allAreas()) {
    if (folder != a.mapFolder) continue;
    const std::string prefix = "misson", suffix = ".tmx";
    if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      return {};
    std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    if (digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return {};
    int n = std::stoi(digits);
    // The game builds the name as "misson0N" below 10, "missonN" from 10.
    if (n < 1 || n > a.levelCount || digits != format(n < 10 ? "0%d" : "%d", n)) return {};
    return {a.name, n};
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

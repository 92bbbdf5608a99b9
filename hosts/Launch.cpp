#include "hosts/Launch.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "audio/SoundEngine.h"
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/Areas.h"
#include "common/ScreenRouter.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/Viewer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "hud/SwordsBtnUI.h"
#include "hosts/SampleScene.h"
#include "hosts/bot/Bot.h"
#include "screens/FrontScreens.h"
#include "screens/GameStartLayer.h"
#include "screens/GameWinLayer.h"
#include "screens/LevelLayer.h"
#include "screens/LogoLayer.h"
#include "screens/OrvaneLoginLayer.h"

namespace velmora {

namespace {

// "town", "fire", "ice", "tower" or 1-4; nullopt when unknown.
std::optional<LevelKind> parseArea(const std::string& s) {
  for (const AreaDef& a : allAreas())
    if (s == a.name || s == std::to_string(int(a.kind) + 1)) return a.kind;
  return std::nullopt;
}

struct BattleChoice {
  LevelKind area = e_village;
  int level = 1;
  std::string map;  // --map: played as that level
  float souls = -1;         // --souls: the container at the start (-1: as it is)
  std::string swordButton;  // --sword: the style chosen at the start
};

BattleChoice battleChoice(const eng::CommandLine& cl) {
  BattleChoice c;
  if (auto a = cl.get("area")) {
    if (auto k = parseArea(*a)) c.area = *k;
    else eng::logError("unknown --area '%s' (town, fire, ice, tower or 1-4): using town", a->c_str());
  }
  const int count = areaDef(c.area).levelCount;
  if (cl.has("level")) {
    auto n = cl.getInt("level");
    if (n && *n >= 1 && *n <= count) c.level = int(*n);
    else eng::logError("--level must be 1-%d for this area: using 1", count);
  }
  if (auto m = cl.get("map")) {
    // A file named from the working folder, or a path under the asset folder.
    std::error_code ec;
    const std::filesystem::path p(*m);
    c.map = std::filesystem::exists(p, ec) ? std::filesystem::absolute(p, ec).lexically_normal().string() : *m;
  }
  if (cl.has("souls")) {
    auto n = cl.getInt("souls");
    if (n && *n >= 0 && *n <= long(SwordsBtnUI::kMaxSouls)) c.souls = float(*n);
    else eng::logError("--souls must be 0-%d: the container starts as it is", int(SwordsBtnUI::kMaxSouls));
  }
  if (auto s = cl.get("sword")) {
    // Whether the area offers it is known once its buttons are made.
    if (SwordsBtnUI::getBtnType(*s) >= 0) c.swordButton = *s;
    else eng::logError("unknown --sword '%s' (swordsBtn, heavyBtn, lightSwordsBtn, lightHeavyBtn, godSwordsBtn, "
                       "godHeavyBtn): starting with swordsBtn", s->c_str());
  }
  return c;
}

// The bot of this run (--bot), from prepareLaunch to finishLaunch.
std::unique_ptr<Bot> g_bot;

// The battle was asked for on the command line (else the game starts at its logo).
bool battleAsked(const eng::CommandLine& cl) { return cl.has("area") || cl.has("level") || cl.has("bot"); }

// FNV-1a of the level's map file, in hex; "none" when it cannot be read.
std::string mapHash(const BattleChoice& c) {
  const std::string path = c.map.empty() ? areaMapFile(c.area, c.level) : c.map;
  auto bytes = eng::FileUtils::readBytes(path);
  if (!bytes) return "none";
  uint64_t h = 1469598103934665603ull;
  for (unsigned char b : *bytes) h = (h ^ b) * 1099511628211ull;
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
  return hex;
}

// The data directory: --data-dir, else the user's; told on the first start.
void chooseDataDirectory(const eng::CommandLine& cl) {
  std::string dir;
  if (auto d = cl.get("data-dir")) dir = *d;
  else dir = eng::userDataDirectory("velmora");
  if (dir.empty()) return;  // the store's own default
  eng::KeyValueStore::setDirectory(dir);
  std::error_code ec;
  if (!cl.has("data-dir") && !std::filesystem::exists(dir + "/" + eng::KeyValueStore::kFileName, ec))
    std::printf("progress and settings are kept in %s\n", dir.c_str());
}

}  // namespace

void adoptRecordedRun(eng::CommandLine& cl, const eng::TouchScript& script, const std::string& version) {
  const auto& h = script.header();
  if (h.empty()) return;
  for (const char* key : {"seed", "area", "level"}) {
    auto it = h.find(key);
    if (it != h.end() && !cl.has(key)) cl.set(key, it->second);
  }
  if (auto it = h.find("version"); it != h.end() && it->second != version)
    std::printf("replay: recorded with version %s, this is %s; it may play differently\n", it->second.c_str(),
                version.c_str());
  if (auto it = h.find("map-hash"); it != h.end() && battleAsked(cl)) {
    const std::string now = mapHash(battleChoice(cl));
    if (now != it->second)
      std::printf("replay: the level's map has changed since the recording (%s, now %s); it may play differently\n",
                  it->second.c_str(), now.c_str());
  }
  std::fflush(stdout);
}

void prepareLaunch(const eng::CommandLine& cl, eng::HostConfig& cfg, const std::string& version) {
  chooseDataDirectory(cl);
  if (auto rec = cl.get("record")) {
    cfg.recordPath = *rec;
    cfg.recordHeader["version"] = version;
    cfg.recordHeader["seed"] = std::to_string(cl.getInt("seed").value_or(1));
    if (battleAsked(cl)) {
      const BattleChoice c = battleChoice(cl);
      cfg.recordHeader["area"] = areaDef(c.area).name;
      cfg.recordHeader["level"] = std::to_string(c.level);
      cfg.recordHeader["map-hash"] = mapHash(c);
    } else {
      cfg.recordHeader["start"] = cl.get("screen").value_or("logo");
    }
  }
  if (auto wav = cl.get("audio-capture")) eng::audio::AudioDevice::openCapture(*wav);
  else if (cfg.headless) eng::audio::AudioDevice::useNullDevice();
  if (cl.has("bot") && !cl.has("sample")) {
    // The names of the verdict until the battle tells its own (battleChoice
    // of makeApplication reports bad options).
    const LevelKind area = parseArea(cl.get("area").value_or("town")).value_or(e_village);
    g_bot = std::make_unique<Bot>(areaDef(area).name, int(cl.getInt("level").value_or(1)), cfg.trace);
    if (cfg.frames < 0) cfg.frames = Bot::kFrameCap;
    cfg.beforeFrame = [](long frame) { g_bot->beforeFrame(frame); };
    cfg.afterFrame = [](long frame) { return g_bot->afterFrame(frame); };
    const long then = cl.getInt("then").value_or(0);
    if (then > 0) {
      // The verdict is given; the game goes on to what follows the level.
      // The bot only taps through the closing lines once it has its verdict.
      if (cfg.frames == Bot::kFrameCap) cfg.frames += then;
      cfg.afterFrame = [then, end = long(-1)](long frame) mutable {
        if (end < 0 && !g_bot->afterFrame(frame)) end = frame + then;
        return end < 0 || frame < end;
      };
    }
  }
}

std::unique_ptr<eng::Application> makeApplication(const eng::CommandLine& cl) {
  registerFrontScreens();
  const std::string screen = cl.get("screen").value_or("");
  if (cl.has("sample")) {
    AppDelegate::setFirstSceneFactory([] { return makeSampleScene(); });
  } else if (screen == "map") {
    AppDelegate::setFirstSceneFactory([] { return ScreenRouter::makeAreaMap(e_village); });
  } else if (screen == "login") {
    AppDelegate::setFirstSceneFactory([] { return OrvaneLoginLayer::createScene(); });
  } else if (screen == "title") {
    AppDelegate::setFirstSceneFactory([] { return GameStartLayer::createScene(); });
  } else if (screen == "ending") {
    AppDelegate::setFirstSceneFactory([] { return GameWinLayer::createScene(); });
  } else if (!battleAsked(cl)) {
    if (!screen.empty() && screen != "logo")
      eng::logError("unknown --screen '%s' (logo, login, title, map or ending): starting at the logo", screen.c_str());
    AppDelegate::setFirstSceneFactory([] { return makeFirstScreen(); });
  } else {
    const BattleChoice c = battleChoice(cl);
    GameManager::setDebugBodies(cl.has("debug-bodies"));
    MainScreenPictures::setLevelMapOverride(c.area, c.level, c.map);
    MainScreenPictures::setDevelopmentStart(c.souls, c.swordButton);
    AppDelegate::setFirstSceneFactory([c] {
      LevelLayer::seedFirstRunProgress();  // as the area map would before its first battle
      return MainScreenLogic::createScene(c.area, areaDef(c.area).levelCount, c.level);
    });
  }
  return std::make_unique<AppDelegate>();
}

int finishLaunch(int rc) {
  SoundEngine::DestroyInstance();
  if (g_bot) {
    std::printf("%s\n", g_bot->verdict().c_str());
    std::fflush(stdout);
    const bool won = g_bot->won();
    g_bot.reset();
    return rc == 0 && won ? 0 : 1;
  }
  return rc;
}

int runViewer(const eng::CommandLine& cl, const eng::HostConfig& cfg) {
  const std::string path = *cl.get("view");
  if (cfg.screenshots.empty()) {
    std::fprintf(stderr, "velmora: --view needs --screenshot FILE\n");
    return 2;
  }
  eng::setViewLoader(".tmx", [](const std::string& p) -> eng::Node* {
    std::error_code ec;
    // A path that is not an asset but a file from here is opened as that file.
    const bool local = !eng::FileUtils::exists(p) && std::filesystem::is_regular_file(p, ec);
    return eng::TMXTiledMap::create(local ? std::filesystem::absolute(p).string() : p);
  });
  const std::string anim = cl.get("anim").value_or("");
  bool ok = true;
  for (const auto& shot : cfg.screenshots) {
    ok = eng::renderViewToPng(path, anim, shot.path) && ok;
    if (ok) std::printf("view: %s -> %s\n", path.c_str(), shot.path.c_str());
  }
  eng::Director::reset();
  return ok ? 0 : 1;
}

}  // namespace velmora

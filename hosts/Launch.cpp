#include "hosts/Launch.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "app/ScreenRouter.h"
#include "audio/SoundEngine.h"
#include "battle/MainScreenLogic.h"
#include "common/Areas.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/Viewer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "hosts/SampleScene.h"
#include "hosts/bot/Bot.h"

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
};

BattleChoice battleChoice(const eng::CommandLine& cl) {
  BattleChoice c;
  if (auto a = cl.get("area")) {
    if (auto k = parseArea(*a)) c.area = *k;
    else eng::logError("unknown --area '%s' (town, fire, ice, tower or 1-4): using town", a->c_str());
  }
  const int count = ScreenRouter::levelCount(c.area);
  if (cl.has("level")) {
    auto n = cl.getInt("level");
    if (n && *n >= 1 && *n <= count) c.level = int(*n);
    else eng::logError("--level must be 1-%d for this area: using 1", count);
  }
  return c;
}

// The bot of this run (--bot), from prepareLaunch to finishLaunch.
std::unique_ptr<Bot> g_bot;

}  // namespace

void prepareLaunch(const eng::CommandLine& cl, eng::HostConfig& cfg) {
  if (auto dir = cl.get("data-dir")) eng::KeyValueStore::setDirectory(*dir);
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
  }
}

std::unique_ptr<eng::Application> makeApplication(const eng::CommandLine& cl) {
  if (cl.has("sample")) {
    AppDelegate::setFirstSceneFactory([] { return makeSampleScene(); });
  } else if (cl.get("screen").value_or("") == "map") {
    AppDelegate::setFirstSceneFactory([] { return ScreenRouter::makeAreaMap(e_village); });
  } else {
    const BattleChoice c = battleChoice(cl);
    AppDelegate::setFirstSceneFactory(
        [c] { return MainScreenLogic::createScene(c.area, ScreenRouter::levelCount(c.area), c.level); });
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
  // A map outside the asset folder (one a level designer opens) may use files
  // under the folder --asset-root names; by default under its own folder.
  if (auto root = cl.get("asset-root")) eng::setTMXReferenceFolder(std::filesystem::absolute(*root).string());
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

// velmora: the one executable. Desktop window by default; --headless steps
// exactly 1/60 s a frame with scripted touches and writes screenshots. With
// no display the desktop host falls back to a short headless demo.
#include <SDL_main.h>  // on Android main() becomes the SDL_main the activity calls

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Host.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "hosts/Launch.h"

namespace {

// Every option the program takes; the usage text and the check of the
// command line are both made from this table.
struct Option {
  const char* name = "";
  const char* value = "";  // "" for a flag
  const char* help = "";
  bool integer = false;    // the value must be a whole number
};

constexpr Option kOptions[] = {
    {.name = "headless", .help = "run without a window, 1/60 s per frame"},
    {.name = "frames", .value = "N", .help = "run N frames, then quit", .integer = true},
    {.name = "screenshot", .value = "FILE[@K]", .help = "PNG of the last frame (or of frame K); may repeat"},
    {.name = "touches", .value = "FILE", .help = "replay a touch script (FRAME PHASE ID X Y per line); a recorded one brings its seed, area and level"},
    {.name = "record", .value = "FILE", .help = "write every touch and back key of this run as a touch script"},
    {.name = "trace", .help = "print notifications and scene changes"},
    {.name = "debug-bodies", .help = "draw the physics bodies over the battle"},
    {.name = "seed", .value = "N", .help = "seed the random generator", .integer = true},
    {.name = "data-dir", .value = "DIR", .help = "where the saved settings and progress live (default: the user's data directory, printed on the first start)"},
    {.name = "frame-size", .value = "WxH", .help = "window / off-screen size in pixels (default 1280x720)"},
    {.name = "area", .value = "AREA", .help = "open the battle of an area (town, fire, ice, tower or 1-4)"},
    {.name = "level", .value = "N", .help = "... at its level N", .integer = true},
    {.name = "map", .value = "FILE", .help = "play the tile map FILE as that level (a path, or one under the asset folder)"},
    {.name = "sword", .value = "NAME", .help = "start with the style of button NAME chosen (swordsBtn, heavyBtn, lightSwordsBtn, lightHeavyBtn, godSwordsBtn, godHeavyBtn; the area must offer it)"},
    {.name = "souls", .value = "N", .help = "start the battle with N souls (0-6) in the soul container", .integer = true},
    {.name = "bot", .help = "let the bot play the level (headless)"},
    {.name = "then", .value = "N", .help = "after the bot's verdict, run N frames more (what the game does next)", .integer = true},
    {.name = "view", .value = "PATH", .help = "render a scene file or tile map (with --screenshot)"},
    {.name = "anim", .value = "NAME", .help = "the animation --view shows as a contact sheet"},
    {.name = "asset-root", .value = "DIR", .help = "folder a map from outside the assets (--view, --map) may take its files from (default: its own)"},
    {.name = "audio-capture", .value = "FILE", .help = "write everything the mixer plays to a WAV file"},
    {.name = "sample", .help = "show the engine sample scene"},
    {.name = "screen", .value = "NAME", .help = "open a screen: logo, login, title, map or ending"},
    {.name = "desktop-input", .value = "FILE", .help = "push made-up window events (mouse, keys, resize) into the window"},
    {.name = "version", .help = "print the version"},
    {.name = "help", .help = "print this text"},
};

std::string usage() {
  std::string out = "usage: velmora [options]\n";
  for (const Option& o : kOptions) {
    std::string left = std::string("  --") + o.name + (*o.value ? std::string(" ") + o.value : "");
    left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
    out += left + o.help + "\n";
  }
  out += "Without --area, --screen or --sample the game starts at its logo.\n"
         "Window keys: Esc goes back (pause menu in a battle), F11 full screen.\n";
  return out;
}

// The first problem with the options given; "" when there is none.
std::string checkOptions(const eng::CommandLine& cl) {
  std::vector<std::string> known;
  for (const Option& o : kOptions) known.push_back(o.name);
  if (auto bad = cl.unknownOption(known)) return "unknown option --" + eng::printable(*bad);
  for (const Option& o : kOptions)
    if (o.integer && cl.has(o.name) && !cl.getInt(o.name))
      return std::string("--") + o.name + " takes a whole number, not '" + eng::printable(*cl.get(o.name)) + "'";
  return "";
}

std::string defaultAssetRoot() {
  if (const char* env = std::getenv("VELMORA_ASSETS")) return env;
  return VELMORA_DEFAULT_ASSETS;
}

bool parseFrameSize(const std::string& s, eng::Size* out) {
  int w = 0, h = 0;
  if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) return false;
  *out = eng::Size(float(w), float(h));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  auto& cl = eng::CommandLine::instance();
  std::string error;
  std::vector<std::string> flags;
  for (const Option& o : kOptions)
    if (!*o.value) flags.push_back(o.name);
  if (!cl.parse(argc, argv, flags, &error) || !(error = checkOptions(cl)).empty()) {
    std::fprintf(stderr, "velmora: %s\n%s", eng::printable(error).c_str(), usage().c_str());
    return 2;
  }
  if (cl.has("help")) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (cl.has("version")) {
    std::printf("velmora %s\n", VELMORA_VERSION);
    return 0;
  }
  eng::FileUtils::setAssetRoot(defaultAssetRoot());
  // A map outside the asset folder (one a level designer opens with --view or
  // plays with --map) may use files under the folder --asset-root names; by
  // default only those beside it.
  if (auto root = cl.get("asset-root")) eng::setTMXReferenceFolder(std::filesystem::absolute(*root).string());

  eng::HostConfig cfg;
  if (auto t = cl.get("touches")) {
    cfg.touches = eng::TouchScript::load(*t);
    if (!cfg.touches) return 2;
    velmora::adoptRecordedRun(cl, *cfg.touches, VELMORA_VERSION);
  }
  eng::Random::seed(uint64_t(cl.getInt("seed").value_or(1)));

  cfg.headless = cl.has("headless");
  cfg.trace = cl.has("trace");
  if (auto f = cl.getInt("frames")) cfg.frames = *f;
  for (const auto& s : cl.getAll("screenshot")) cfg.screenshots.push_back(eng::parseScreenshotArg(s));
  if (auto fs = cl.get("frame-size"); fs && !parseFrameSize(*fs, &cfg.frameSize)) {
    std::fprintf(stderr, "velmora: bad --frame-size '%s' (expected WxH)\n", fs->c_str());
    return 2;
  }
  if (auto in = cl.get("desktop-input")) {
    cfg.desktopInput = eng::SyntheticInput::load(*in);
    if (!cfg.desktopInput) return 2;
  }

  if (cl.has("view")) return velmora::runViewer(cl, cfg);

  velmora::prepareLaunch(cl, cfg, VELMORA_VERSION);
  std::unique_ptr<eng::Application> app = velmora::makeApplication(cl);
  int rc;
  std::string demoData;  // the demo's own save folder, removed at the end
  if (cfg.headless) {
    rc = eng::runHeadless(*app, cfg);
  } else {
    rc = eng::runDesktop(*app, cfg);
    if (rc == -1) {
      // No display: play a short headless demo and say where its picture is.
      // It keeps its save in a folder of its own (unless --data-dir names
      // one), so that the player's real save, the tutorial included, is untouched.
      if (!cl.get("data-dir")) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-demo-XXXXXX").string();
        if (::mkdtemp(pattern.data())) demoData = pattern;
        if (demoData.empty()) eng::KeyValueStore::useInMemory();
        else eng::KeyValueStore::setDirectory(demoData);
      }
      eng::Director::reset();
      app = velmora::makeApplication(cl);
      if (cfg.frames < 0) cfg.frames = 300;
      if (cfg.screenshots.empty())
        cfg.screenshots.push_back({std::filesystem::absolute("velmora-demo.png").string(), -1});
      std::printf("no display: running a headless demo of %ld frames (your saved game is not touched)\n"
                  "to play: run it where there is a display, or headless with\n"
                  "  --headless --area town --level N   a battle (add --touches FILE to play it)\n"
                  "  --headless --screen map            the area map\n"
                  "  --headless --bot --area town --level N   let the bot play a level\n",
                  cfg.frames);
      rc = eng::runHeadless(*app, cfg);
    }
  }
  rc = velmora::finishLaunch(rc);
  eng::Director::reset();
  if (!demoData.empty()) {
    eng::KeyValueStore::setDirectory(demoData);  // closes the store before its folder goes
    std::error_code ignored;
    std::filesystem::remove_all(demoData, ignored);
  }
  return rc;
}

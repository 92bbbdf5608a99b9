// velmora: the one executable. Desktop window by default; --headless steps
// exactly 1/60 s a frame with scripted touches and writes screenshots. With
// no display the desktop host falls back to a short headless demo.
#include <SDL_main.h>  // on Android main() becomes the SDL_main the activity calls

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Host.h"
#include "engine/storage/KeyValueStore.h"
#include "hosts/Launch.h"

namespace {

const char* kUsage =
    "usage: velmora [options]\n"
    "  --headless            run without a window, 1/60 s per frame\n"
    "  --frames N            run N frames, then quit\n"
    "  --screenshot FILE[@K] PNG of the last frame (or of frame K); may repeat\n"
    "  --touches FILE        replay a touch script (FRAME PHASE ID X Y per line); a recorded\n"
    "                        one brings its seed, area and level\n"
    "  --record FILE         write every touch and back key of this run as a touch script\n"
    "  --trace               print notifications and scene changes\n"
    "  --debug-bodies        draw the physics bodies over the battle\n"
    "  --seed N              seed the random generator\n"
    "  --data-dir DIR        where the saved settings and progress live (default: the user's\n"
    "                        data directory, printed on the first start)\n"
    "  --frame-size WxH      window / off-screen size in pixels (default 1280x720)\n"
    "  --area AREA --level N open the battle at a level (town, fire, ice, tower or 1-4)\n"
    "  --map FILE            play the tile map FILE as that level (a path, or one under the asset folder)\n"
    "  --sword NAME          start the battle with the style of button NAME chosen (swordsBtn, heavyBtn,\n"
    "                        lightSwordsBtn, lightHeavyBtn, godSwordsBtn, godHeavyBtn; the area must offer it)\n"
    "  --souls N             start the battle with N souls (0-6) in the soul container\n"
    "  --bot                 let the bot play the level (headless)\n"
    "  --then N              after the bot's verdict, run N frames more (what the game does next)\n"
    "  --view PATH [--anim NAME]  render a scene file or tile map (with --screenshot)\n"
    "  --audio-capture FILE  write everything the mixer plays to a WAV file\n"
    "  --sample              show the engine sample scene\n"
    "  --screen NAME         open a screen: logo, login, title, map or ending\n"
    "  --desktop-input FILE  push made-up window events (mouse, keys, resize) into the window\n"
    "  --version             print the version\n"
    "Without --area, --screen or --sample the game starts at its logo.\n"
    "Window keys: Esc goes back (pause menu in a battle), F11 full screen.\n";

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
  if (!cl.parse(argc, argv, {"headless", "trace", "bot", "help", "sample", "version", "debug-bodies"}, &error)) {
    std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (cl.has("help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cl.has("version")) {
    std::printf("velmora %s\n", VELMORA_VERSION);
    return 0;
  }
  eng::FileUtils::setAssetRoot(defaultAssetRoot());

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

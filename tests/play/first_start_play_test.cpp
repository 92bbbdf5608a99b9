// The first start without a display (./tools/play.sh on a server): the demo
// leaves the player's save alone, says how to play, and the sound back-end's
// complaints about a missing device come to one line at most.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "play_support.h"

namespace {

TEST(FirstStartPlay, TheDemoWithoutADisplayKeepsOffTheSaveAndSaysHowToPlay) {
  const std::string home = tempPath("first-start-home");
  std::filesystem::remove_all(home);
  std::filesystem::create_directories(home);
  // No display at all, and the ordinary sound back-end (no sound card here, or one).
  const std::string cmd = "cd '" + home + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME='" +
                          home + "' SDL_AUDIODRIVER=alsa '" + VELMORA_BIN + "' --frames 30 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  pclose(p);

  if (output.find("no display: running a headless demo") == std::string::npos)
    GTEST_SKIP() << "a display was found: no demo to check\n" << output;
  EXPECT_FALSE(std::filesystem::exists(home + "/.local/share/velmora/store.sqlite")) << "the demo wrote the real save";
  for (const char* hint : {"--area town --level", "--screen map", "--bot"})
    EXPECT_NE(output.find(hint), std::string::npos) << hint << "\n" << output;
  int audioLines = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("ALSA") != std::string::npos || line.find("audio") != std::string::npos) ++audioLines;
  EXPECT_LE(audioLines, 1) << output;
  std::filesystem::remove_all(home);
}

}  // namespace

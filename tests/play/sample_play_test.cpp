// The executable as the outside sees it: the engine sample scene and the
// viewer write real pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <SDL_image.h>

#include "play_support.h"

namespace {

// Distinct colours in a PNG (a blank or broken picture has one or two).
int distinctColours(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  // A picture that is missing or cannot be decoded counts as 0 colours, so it fails the callers'
  // threshold of 20 instead of crashing the test.
  if (!s) return 0;
  // One 32-bit layout lets a pixel be compared as a single integer, whatever format the PNG was
  // stored in.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  std::vector<uint32_t> seen;
  auto* px = static_cast<uint32_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; y += 7)
    for (int x = 0; x < rgba->w; x += 7) {
      // The pitch is a row's length in bytes, padding included; divided by 4 it is the step from
      // row to row in pixels.
      uint32_t c = px[y * (rgba->pitch / 4) + x];
      if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
    }
  SDL_FreeSurface(rgba);
  return int(seen.size());
}

TEST(SamplePlay, HeadlessSampleWritesItsScreenshots) {
  const std::string a = tempPath("sample30.png"), b = tempPath("sample60.png");
  RunResult r = runVelmora("--headless --sample --frames 60 --screenshot " + a + "@30 --screenshot " + b +
                           " --data-dir " + tempPath("data"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("frame 30"), std::string::npos) << r.output;
  EXPECT_GT(distinctColours(a), 20);
  EXPECT_GT(distinctColours(b), 20);
  std::filesystem::remove(a);
  std::filesystem::remove(b);
}

TEST(SamplePlay, ViewerRendersAStudioFileAsAContactSheet) {
  const std::string out = tempPath("view.png");
  RunResult r = runVelmora("--view Samples/EngineSample.csb --anim action --screenshot " + out);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_GT(distinctColours(out), 20);
  std::filesystem::remove(out);
}

TEST(SamplePlay, BadOptionsAreRefusedWithUsage) {
  // The arguments pass through a shell, so the printf in the last row puts a real escape byte into
  // the option name. The program must print it as the four characters \x1b, and the raw byte must
  // not reach the output.
  const struct {
    const char* args;
    const char* message;
  } table[] = {
      {"--frames", "needs a value"},
      {"--headless --bogus x", "unknown option --bogus"},
      {"--headless --seed abc", "--seed takes a whole number, not 'abc'"},
      {"--headless --frames 5x", "--frames takes a whole number"},
      {"--headless \"$(printf -- '--b\\033ad')\" 1", "unknown option --b\\x1bad"},
  };
  for (const auto& row : table) {
    // The checks in the loop do not stop at a failure, so the trace names the row that failed.
    SCOPED_TRACE(row.args);
    RunResult r = runVelmora(row.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(row.message), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << r.output;
  }
}

// The parent folder does not exist, so the write fails after a normal run; the exit code and the
// named path must both show it.
TEST(SamplePlay, AScreenshotThatCannotBeWrittenFailsTheRun) {
  RunResult r = runVelmora("--headless --sample --frames 2 --screenshot /nonexistent-dir/x.png --data-dir " +
                           tempPath("data"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("/nonexistent-dir/x.png"), std::string::npos) << r.output;
}

}  // namespace

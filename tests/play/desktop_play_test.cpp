// The desktop window under a virtual display (Xvfb): tools/play.sh opens it
// at the logo; made-up mouse events go through SDL's own queue (press, drag,
// release) and Esc goes back; the run is recorded, and its recording
// replayed headless gives the same trace. A resized window keeps the picture
// fitted. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "play_support.h"

namespace {

// Splits PATH at its colons and asks access() for execute permission on each candidate; an unset
// PATH gives false, and empty entries are passed over.
bool onPath(const std::string& tool) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  std::string dir;
  while (std::getline(path, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// A virtual display for the life of the test.
class VirtualDisplay {
 public:
  // The display number comes from the process id, so test processes running side by side seldom
  // ask for the same one: pid 12345 gives 80 + 345 = :425. The range is 80 to 479.
  VirtualDisplay() {
    number_ = 80 + int(::getpid() % 400);
    // The shell puts Xvfb in the background and echoes its pid. Xvfb's own output goes to
    // /dev/null, so that the pid is all the pipe carries.
    const std::string cmd = "Xvfb :" + std::to_string(number_) +
                            " -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 & echo $!";
    FILE* p = popen(cmd.c_str(), "r");
    if (p && std::fscanf(p, "%d", &pid_) != 1) pid_ = -1;
    if (p) pclose(p);
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number_);
    // Xvfb takes connections only once its socket exists; the wait is at most 100 times 50 ms, 5
    // s.
    for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready_ = std::filesystem::exists(socket);
  }
  ~VirtualDisplay() {
    // The guard matters: kill() with -1, the value kept when no pid was read, would signal every
    // process this user may signal.
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  bool ready() const { return ready_; }
  std::string name() const { return ":" + std::to_string(number_); }

 private:
  int number_ = 0;
  int pid_ = -1;
  bool ready_ = false;
};

RunResult runCommand(const std::string& cmd) {
  RunResult r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  // Reading goes on to the end of the output before this; closing the pipe earlier could end a
  // child that is still writing with SIGPIPE.
  const int status = pclose(p);
  // pclose gives a wait status, not an exit code; -1 stands for a shell that did not exit
  // normally.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The frame-numbered lines of a trace (scene changes and notifications).
std::string traceLines(const std::string& output) {
  std::istringstream in(output);
  std::string line, out;
  // Lines without a leading frame number, such as "window: video driver x11", are left out, so the
  // desktop run and the headless replay can be compared.
  while (std::getline(in, line))
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
        (line.find(" scene ") != std::string::npos || line.find(" notify ") != std::string::npos))
      out += line + "\n";
  return out;
}

// The first two clicks are the login points of front_play_test turned upside down: 720 - 596 = 124
// and 720 - 490 = 230.
TEST(DesktopPlay, TheWindowOpensAtTheLogoTakesTheMouseAndEscAndReplaysHeadless) {
  if (!onPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
  // Lives to the end of the test, and its destructor also stops Xvfb when an ASSERT returns early.
  VirtualDisplay display;
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";

  const std::string data = tempPath("desktop-data"), replayData = tempPath("desktop-replay");
  const std::string input = tempPath("desktop-input.txt"), record = tempPath("desktop-record.txt");
  const std::string shot = tempPath("desktop-resized.png");
  // Both runs start from folders prepared alike, as saved state left in one could make the traces
  // differ.
  for (const auto& d : {data, replayData}) {
    std::filesystem::remove_all(d);
    helpGuideOff(d);
  }
  // Window points: y down from the top of the 1280x720 window.
  std::ofstream(input) << "300 down 440 596\n302 up 440 596\n"                        // tick the agreement
                       << "320 down 950 490\n322 up 950 490\n"                        // guest play
                       << "450 down 600 360\n452 move 650 380\n454 move 700 400\n"    // a drag on the title
                       << "456 up 700 400\n"
                       << "540 key escape\n"                                          // the map goes back
                       << "600 resize 1000 700\n";
  // SDL_VIDEODRIVER is unset so that SDL picks its driver from DISPLAY. The screenshot at frame
  // 690 comes after the resize at 600.
  const RunResult desk = runCommand("env -u SDL_VIDEODRIVER DISPLAY=" + display.name() + " SDL_AUDIODRIVER=dummy VELMORA_BIN='" + VELMORA_BIN +
                                    "' '" + VELMORA_SOURCE + "/tools/play.sh' --trace --seed 4 --frames 700 --data-dir " +
                                    data + " --desktop-input " + input + " --record " + record + " --screenshot " +
                                    shot + "@690");
  ASSERT_EQ(desk.exitCode, 0) << desk.output;
  ASSERT_EQ(desk.output.find("no display"), std::string::npos) << desk.output;
  EXPECT_NE(desk.output.find("window: video driver x11"), std::string::npos) << desk.output;
  const Trace t{desk.output};
  EXPECT_EQ(t.frameOf("scene LogoLayer"), 1) << desk.output;
  const int title = t.frameOf("scene GameStartLayer");
  // Each bound is the frame of the input that should cause the scene; a scene that never comes
  // gives -1 and fails too.
  ASSERT_GT(title, 320) << desk.output;
  const int map = t.frameOf("scene LevelLayer", title);
  ASSERT_GT(map, 456) << desk.output;
  // The search starts after the map, or it would find the first title again.
  EXPECT_GT(t.frameOf("scene GameStartLayer", map + 1), 540) << desk.output;  // Esc: back to the title
  EXPECT_NE(desk.output.find("back key: handled"), std::string::npos);
  EXPECT_NE(desk.output.find("window: 1000x700"), std::string::npos) << desk.output;
  EXPECT_TRUE(std::filesystem::exists(shot));

  // The recording replays headless to the same trace.
  std::ifstream rec(record);
  std::string first;
  std::getline(rec, first);
  EXPECT_EQ(first, "# velmora-record");
  // No seed is passed: it has to come from the recording. The frame count matches the desktop
  // run's, so both traces cover the same 700 frames.
  const RunResult replay = runVelmora("--headless --trace --frames 700 --touches " + record + " --data-dir " + replayData);
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  EXPECT_EQ(replay.output.find("replay: recorded with version"), std::string::npos);
  EXPECT_EQ(traceLines(replay.output), traceLines(desk.output));

  for (const auto& d : {data, replayData}) std::filesystem::remove_all(d);
  for (const auto& f : {input, record, shot}) std::filesystem::remove(f);
}

// An old version and a map hash that does not match are each reported, but the replay still runs
// and exits 0.
TEST(DesktopPlay, AReplayOfAnotherVersionSaysSoInOneLine) {
  const std::string script = tempPath("old-record.txt");
  std::ofstream(script) << "# velmora-record\n# version 0.0.1\n# seed 5\n# area town\n# level 1\n# map-hash 0\n"
                        << "10 began 1 640 360\n12 ended 1 640 360\n";
  const std::string data = tempPath("old-record-data");
  helpGuideOff(data);
  const RunResult r = runVelmora("--headless --frames 20 --touches " + script + " --data-dir " + data);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("replay: recorded with version 0.0.1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("replay: the level's map has changed"), std::string::npos) << r.output;
  std::filesystem::remove_all(data);
  std::filesystem::remove(script);
}

}  // namespace

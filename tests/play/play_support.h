#pragma once
// Runs the real executable headless and collects what it prints.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "engine/storage/KeyValueStore.h"

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

inline RunResult runVelmora(const std::string& args) {
  std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + VELMORA_BIN + "' " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string tempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/velmora-test-" + std::to_string(::getpid()) + "-" + name;
}

// A data dir whose player has the help guide off: for cases that play a
// level, not its help pages (the guide is on for a new player).
inline void helpGuideOff(const std::string& dataDir) {
  std::filesystem::create_directories(dataDir);
  eng::KeyValueStore::open(dataDir + "/" + eng::KeyValueStore::kFileName)->setIntegerForKey("useHelpGuide", 0);
}

// What a --trace run printed: lines "FRAME what...".
struct Trace {
  std::string output;
  // Frame of the first line containing `what` after frame `from`, or -1.
  int frameOf(const std::string& what, int from = 0) const {
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      int frame = -1;
      if (!(words >> frame) || frame < from) continue;
      if (line.find(what) != std::string::npos) return frame;
    }
    return -1;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1)) ++n;
    return n;
  }
};

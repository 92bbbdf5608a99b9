#pragma once
// Runs the real executable headless and collects what it prints.
#include <cstdio>
#include <filesystem>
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

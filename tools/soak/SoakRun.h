#pragma once
// One soak case: the game run twice on the same level, seed and touch script,
// each in its own process with a fresh data folder, judged for a crash, a
// sanitizer report, a hang and a trace that differs between the two runs.
#include <string>
#include <vector>

namespace soak {

struct Case {
  int index = 0;
  std::string area = "town";
  int level = 1;
  unsigned long seed = 1;
  bool helpGuide = false;  // a new player sees the help pages first
  long frames = 2400;
  std::string script;      // the touch script's text
};

enum class Verdict { Ok, Crash, Sanitizer, Hang, Nondeterministic };
const char* verdictName(Verdict v);

struct Outcome {
  Verdict verdict = Verdict::Ok;
  std::string detail;  // the first line that tells, the signal, or where the traces part
  std::string kept;    // the folder holding the script and both runs' output, when not Ok
};

struct RunOptions {
  std::string velmora;      // the executable
  std::string workDir;      // each case gets a folder under it (removed when it passes)
  double timeoutSeconds = 120;
  bool keepAll = false;     // keep the folders of passing cases too
};

// Starts both runs, waits for them (killing a run that outlives the timeout)
// and judges them. Safe to call from several threads.
Outcome runCase(const Case& c, const RunOptions& o);

}  // namespace soak

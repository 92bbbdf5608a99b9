/*
 * Plays one case twice at the same time, as two child processes with the same arguments but
 * separate data folders, and boils the outcome down to one verdict. runCase lays out a folder per
 * case, starts both children and waits for them under a shared time limit. It then judges each run
 * by its exit status and log, and compares the two traces only when both runs ended well. Children
 * and parent exchange data through the files in that folder, so these must stay until the verdict
 * is made.
 */
#include "tools/soak/SoakRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/storage/KeyValueStore.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

struct Process {
  // Above 0 while the child still has to be reaped; waitAll sets it to 0 so that no later pass
  // waits for it again.
  pid_t pid = -1;
  int status = 0;
  // Kept apart from status, where a child killed at the limit would look like one that died by
  // itself.
  bool timedOut = false;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// argv[0] is the program; stdout and stderr go to the given files. Everything
// the child needs is made before the fork: other threads may hold locks.
pid_t spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
  // The inherited values of these two variables are dropped below, so each name occurs once; 16 is
  // the length of either name with its '='.
  std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) env.push_back(*e);
  std::vector<char*> argv, envp;
  // These pointers borrow the strings' buffers, so args and env must not change until execve.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string outPath = out.string(), errPath = err.string();
  pid_t pid = fork();
  // From here on only the child runs; it leaves by _exit so that stdio buffers copied from the
  // parent are not flushed twice. A failed start shows up in runCase as "exit code 127".
  if (pid != 0) return pid;
  int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (o < 0 || e < 0) _exit(127);
  dup2(o, 1);
  dup2(e, 2);
  execve(argv[0], argv.data(), envp.data());
  _exit(127);
}

void waitAll(std::vector<Process>& ps, double timeout) {
  const auto start = std::chrono::steady_clock::now();
  size_t left = ps.size();
  while (left > 0) {
    for (Process& p : ps) {
      if (p.pid <= 0) continue;
      // With WNOHANG the call returns 0 for a child still running.
      if (waitpid(p.pid, &p.status, WNOHANG) == p.pid) {
        p.pid = 0;
        --left;
      }
    }
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Checked after the reaping pass, so a child that ended during the last sleep still counts as
    // finished.
    if (left > 0 && spent > timeout) {
      for (Process& p : ps) {
        if (p.pid <= 0) continue;
        p.timedOut = true;
        kill(p.pid, SIGKILL);
        waitpid(p.pid, &p.status, 0);
        p.pid = 0;
        --left;
      }
    }
    if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The first line of a sanitizer's report, or "".
std::string sanitizerLine(const std::string& log) {
  // The order of the marks decides, not their place in the log.
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                           "UndefinedBehaviorSanitizer", "WARNING: AddressSanitizer"}) {
    size_t at = log.find(mark);
    if (at == std::string::npos) continue;
    size_t from = log.rfind('\n', at);
    from = from == std::string::npos ? 0 : from + 1;
    // Without a closing newline the count is huge and substr stops at the end of the log.
    return log.substr(from, log.find('\n', at) - from);
  }
  return "";
}

// Where two traces first differ: "line N".
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string la, lb;
  for (int n = 1;; ++n) {
    bool ga = bool(std::getline(x, la)), gb = bool(std::getline(y, lb));
    if (!ga && !gb) return "";
    if (ga != gb || la != lb) return "line " + std::to_string(n) + ": '" + la + "' vs '" + lb + "'";
  }
}

}  // namespace

const char* verdictName(Verdict v) {
  switch (v) {
    case Verdict::Ok: return "ok";
    case Verdict::Crash: return "crash";
    case Verdict::Sanitizer: return "sanitizer";
    case Verdict::Hang: return "hang";
    case Verdict::Nondeterministic: return "nondeterministic";
  }
  return "?";
}

Outcome runCase(const Case& c, const RunOptions& o) {
  const fs::path dir = fs::path(o.workDir) / ("case-" + std::to_string(c.index));
  // Leftovers of an earlier case with this index must not mix with the new files.
  fs::remove_all(dir);
  fs::create_directories(dir);
  { std::ofstream(dir / "touches.txt", std::ios::binary) << c.script; }

  std::vector<Process> runs(2);
  for (int r = 0; r < 2; ++r) {
    const fs::path data = dir / ("data" + std::to_string(r));
    fs::create_directories(data);
    if (!c.helpGuide)
      eng::KeyValueStore::open((data / eng::KeyValueStore::kFileName).string())->setIntegerForKey("useHelpGuide", 0);
    const std::vector<std::string> args = {
        o.velmora, "--headless", "--trace", "--area", c.area, "--level", std::to_string(c.level),
        "--seed", std::to_string(c.seed), "--frames", std::to_string(c.frames),
        "--touches", (dir / "touches.txt").string(), "--data-dir", data.string()};
    const std::string n = std::to_string(r);
    runs[size_t(r)].pid = spawn(args, dir / ("trace" + n + ".txt"), dir / ("log" + n + ".txt"));
  }
  waitAll(runs, o.timeoutSeconds);

  Outcome out;
  std::string traces[2];
  // Stops at the first bad run, so run 0's verdict wins over run 1's.
  for (int r = 0; r < 2 && out.verdict == Verdict::Ok; ++r) {
    const Process& p = runs[size_t(r)];
    const std::string n = std::to_string(r);
    traces[r] = slurp(dir / ("trace" + n + ".txt"));
    const std::string log = slurp(dir / ("log" + n + ".txt"));
    // Tested first because the SIGKILL from waitAll would otherwise read as a crash; the sanitizer
    // comes next, as its line says more than the exit status.
    if (p.timedOut) {
      out = {Verdict::Hang, "run " + n + " still going after " + std::to_string(int(o.timeoutSeconds)) + " s", ""};
    } else if (std::string s = sanitizerLine(log); !s.empty()) {
      out = {Verdict::Sanitizer, s, ""};
    } else if (WIFSIGNALED(p.status)) {
      out = {Verdict::Crash, std::string("signal ") + strsignal(WTERMSIG(p.status)), ""};
    } else if (!WIFEXITED(p.status) || WEXITSTATUS(p.status) != 0) {
      out = {Verdict::Crash, "exit code " + std::to_string(WEXITSTATUS(p.status)), ""};
    }
  }
  if (out.verdict == Verdict::Ok) {
    if (std::string d = firstDifference(traces[0], traces[1]); !d.empty()) out = {Verdict::Nondeterministic, d, ""};
  }
  if (out.verdict == Verdict::Ok && !o.keepAll) fs::remove_all(dir);
  else out.kept = dir.string();
  return out;
}

}  // namespace soak

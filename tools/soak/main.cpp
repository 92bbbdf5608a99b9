// soak: plays every level of every authored area under random touch scripts
// and reports crashes, sanitizer reports, hangs and runs that are not
// repeatable (the same seed and script must give the same trace).
//
//   soak [--cases N] [--frames N] [--jobs N] [--seed N] [--timeout S]
//        [--velmora PATH] [--assets DIR] [--work DIR] [--keep 1]
//
// Each case runs `velmora --headless --trace` twice; a failing case keeps its
// script and both runs' output under the work folder and is named on one
// line. At the end a table gives, per level, the cases and what went wrong.
// Exits 0 when every case passed, 1 when one failed, 2 on bad arguments.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/Areas.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "tools/soak/SoakRun.h"
#include "tools/soak/SoakScript.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: soak [--cases N] [--frames N] [--jobs N] [--seed N] [--timeout S]\n"
    "            [--velmora PATH] [--assets DIR] [--work DIR] [--keep 1]\n"
    "  plays every level under random touch scripts, each twice; prints failing cases and a table\n";

// An empty string means the option was not given, and parse fills in its default. The numbers are
// all long so that one table of pointers can serve them.
struct Args {
  long cases = 200, frames = 2400, jobs = 4, seed = 1, timeout = 120, keep = 0;
  std::string velmora, assets, work;
};

// Asks Linux's /proc for the running program's path. On an error read_symlink returns an empty
// path, and the defaults built on it become relative to the current directory.
fs::path selfDir() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

bool parse(int argc, char** argv, Args& a) {
  const std::map<std::string, long*> numbers = {{"--cases", &a.cases},     {"--frames", &a.frames},
                                                {"--jobs", &a.jobs},       {"--seed", &a.seed},
                                                {"--timeout", &a.timeout}, {"--keep", &a.keep}};
  const std::map<std::string, std::string*> texts = {{"--velmora", &a.velmora}, {"--assets", &a.assets},
                                                     {"--work", &a.work}};
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (auto n = numbers.find(name); n != numbers.end()) {
      char* end = nullptr;
      *n->second = std::strtol(value, &end, 10);
      // The entire value must be a number: 12x stops at the x and fails. Seed and keep may be 0,
      // the others start at 1, so --jobs 0 is refused.
      if (!end || *end || *n->second < (name == "--seed" || name == "--keep" ? 0 : 1)) return false;
    } else if (auto t = texts.find(name); t != texts.end()) {
      *t->second = value;
    } else {
      return false;
    }
  }
  if (a.velmora.empty()) a.velmora = (selfDir() / "velmora").string();
  // Without --assets the environment variable decides, then the folder two levels above the
  // executable's own: for /p/build/bin/soak that gives /p/assets.
  if (a.assets.empty()) a.assets = std::getenv("VELMORA_ASSETS") ? std::getenv("VELMORA_ASSETS")
                                                                  : (selfDir().parent_path().parent_path() / "assets").string();
  if (a.work.empty()) a.work = (fs::temp_directory_path() / ("velmora-soak-" + std::to_string(getpid()))).string();
  return true;
}

struct Level {
  std::string area;
  int level;
};

// Every level of every area whose maps are in the assets.
std::vector<Level> allLevels() {
  std::vector<Level> out;
  for (const AreaDef& a : allAreas()) {
    if (!a.mapsAuthored) continue;
    for (int l = 1; l <= a.levelCount; ++l)
      if (eng::FileUtils::exists(areaMapFile(a.kind, l))) out.push_back({a.name, l});
  }
  return out;
}

// Tally for one level. A passing case adds to cases alone, so count has no entry for Ok.
struct Row {
  int cases = 0;
  std::map<soak::Verdict, int> count;
};

void printTable(const std::vector<Level>& levels, const std::map<std::string, Row>& rows) {
  const soak::Verdict kinds[] = {soak::Verdict::Crash, soak::Verdict::Sanitizer, soak::Verdict::Hang,
                                 soak::Verdict::Nondeterministic};
  std::printf("\n%-10s %6s %7s %9s %6s %16s\n", "level", "cases", "crashes", "sanitizer", "hangs", "nondeterministic");
  Row total;
  for (const Level& l : levels) {
    const std::string key = l.area + " " + std::to_string(l.level);
    auto it = rows.find(key);
    // A level that got no case, as when there are fewer cases than levels, still prints a row of
    // zeros.
    const Row row = it == rows.end() ? Row{} : it->second;
    std::printf("%-10s %6d", key.c_str(), row.cases);
    total.cases += row.cases;
    for (soak::Verdict v : kinds) {
      auto c = row.count.find(v);
      const int n = c == row.count.end() ? 0 : c->second;
      total.count[v] += n;
      std::printf(" %*d", v == soak::Verdict::Crash ? 7 : v == soak::Verdict::Sanitizer ? 9 : v == soak::Verdict::Hang ? 6 : 16, n);
    }
    std::printf("\n");
  }
  std::printf("%-10s %6d %7d %9d %6d %16d\n", "total", total.cases, total.count[kinds[0]], total.count[kinds[1]],
              total.count[kinds[2]], total.count[kinds[3]]);
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code ec;
  if (!fs::is_regular_file(a.velmora, ec) || !fs::is_directory(a.assets, ec)) {
    std::fprintf(stderr, "soak: no velmora at %s or no assets at %s\n%s", a.velmora.c_str(), a.assets.c_str(), kUsage);
    return 2;
  }
  eng::Log::setLevel(eng::LogLevel::Error);
  // Must come before allLevels and buttonCentres, which both look for files under this root.
  eng::FileUtils::setAssetRoot(a.assets);
  const std::vector<Level> levels = allLevels();
  if (levels.empty()) {
    std::fprintf(stderr, "soak: no level maps under %s\n", a.assets.c_str());
    return 2;
  }
  // One gesture per 40 frames: 2400 frames give 60, and fewer than 40 give an empty script. The
  // buttons are loaded once here, before the threads start, and the workers only read them.
  soak::ScriptOptions script{.frames = a.frames, .gestures = int(a.frames / 40), .buttons = soak::buttonCentres()};
  std::printf("soak: %ld cases over %zu levels, %ld frames each, %zu button targets, work folder %s\n", a.cases,
              levels.size(), a.frames, script.buttons.size(), a.work.c_str());
  std::fflush(stdout);

  const soak::RunOptions run{.velmora = a.velmora, .workDir = a.work, .timeoutSeconds = double(a.timeout),
                              .keepAll = a.keep != 0};
  std::atomic<long> next{0};
  std::mutex mutex;
  std::map<std::string, Row> rows;
  int failed = 0;
  auto worker = [&] {
    // next++ hands each index to exactly one worker, and a worker stops once its index reaches the
    // case count.
    for (long i; (i = next++) < a.cases;) {
      // Levels take turns: with 200 cases and 30 levels the first 20 get 7 cases and the rest 6.
      // What a case plays follows from its index, not from the thread that takes it.
      const Level& l = levels[size_t(i) % levels.size()];
      // The factor keeps the scripts of neighbouring seeds apart: script seeds start at 1000003
      // for --seed 1 and at 2000006 for --seed 2, so runs of up to a million cases share none. The
      // game's seed is a plain sum and does overlap.
      soak::Case c{.index = int(i), .area = l.area, .level = l.level, .seed = (unsigned long)(a.seed + i),
                   .helpGuide = i % 3 == 0, .frames = a.frames,
                   .script = soak::makeTouchScript(uint64_t(a.seed) * 1000003u + uint64_t(i), script)};
      const soak::Outcome o = soak::runCase(c, run);
      // Taken only after runCase returns, so that cases run in parallel; it guards rows, failed
      // and the printed lines.
      std::lock_guard<std::mutex> lock(mutex);
      Row& row = rows[l.area + " " + std::to_string(l.level)];
      ++row.cases;
      if (o.verdict == soak::Verdict::Ok) continue;
      ++row.count[o.verdict];
      ++failed;
      std::printf("case %ld (%s %d, seed %lu): %s: %s (kept in %s)\n", i, l.area.c_str(), l.level, c.seed,
                  soak::verdictName(o.verdict), o.detail.c_str(), o.kept.c_str());
      std::fflush(stdout);
    }
  };
  std::vector<std::thread> pool;
  for (long j = 0; j < a.jobs; ++j) pool.emplace_back(worker);
  // Once all workers are joined, rows and failed can be read without the lock.
  for (std::thread& t : pool) t.join();

  printTable(levels, rows);
  // After a failure the folder stays, since the printed lines point to what was kept. An error in
  // the removal lands in ec and leaves the exit code alone.
  if (failed == 0 && !a.keep) fs::remove_all(a.work, ec);
  return failed == 0 ? 0 : 1;
}

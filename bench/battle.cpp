// The cost of a real battle frame. The bot plays levels (seed 1, help guide
// off; every town level unless told otherwise), each in its own child process, through the headless host's
// frame loop; the benchmark times each frame's update, counts its
// allocations (every malloc of the process, SDL's included) and, on the
// 30th frame the bot steers a flight, takes the state apart:
//   - a bare Box2D step of the same world (its bodies and fixtures copied
//     into a fresh b2World, no listener), against the game's update;
//   - the full software frame at 1280x720 and 960x540;
//   - nodes and bodies.
// It prints figures and never fails on them.
//
//   build/bin/bench_battle [--area AREA|all] [--level N] [--frames N] [FRAMES]
//     --area   an area of the area table ("town", "fire", "ice", "tower") or
//              "all" (every level of every area); default town
//     --level  one level of that area; default every level
//     --frames frames per level (also the bare positional number); default 4000
//     --draw-frames N  frames drawn for each frame time (default 10; more for a profiler)
//   BENCH_ALLOC_TRACE=1 prints the call stacks of the steering frames'
//   allocations (binary+offset; tools/alloc_stacks.sh turns them into names);
//   BENCH_ALLOC_TRACE=N (N > 1) those of frame N only.
#include <box2d/box2d.h>
#include <execinfo.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GlobalOperationsManager.h"
#include "common/Areas.h"
#include "common/ScreenRouter.h"
#include "battle/MainScreenLogic.h"
#include "common/GameNotifications.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Host.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "hosts/bot/Bot.h"

// ------------------------------------------------------------ allocation counter

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long> g_allocs{0};

// BENCH_ALLOC_TRACE=1: the call stacks of the allocations made in steering
// frames, counted per stack and printed (as addresses for addr2line) at the
// end of each level. Fixed storage, so that tracing allocates nothing.
struct AllocSite {
  void* pc[24];
  int depth = 0;
  long count = 0;
};
constexpr int kMaxSites = 2048;
AllocSite g_sites[kMaxSites];
int g_siteCount = 0;
bool g_tracing = false;
thread_local bool t_inTrace = false;

void traceAlloc() {
  if (!g_tracing || t_inTrace) return;
  t_inTrace = true;
  AllocSite s;
  s.depth = backtrace(s.pc, 24);
  int i = 0;
  for (; i < g_siteCount; ++i)
    if (g_sites[i].depth == s.depth && std::memcmp(g_sites[i].pc, s.pc, sizeof(void*) * size_t(s.depth)) == 0) break;
  if (i == g_siteCount && g_siteCount < kMaxSites) g_sites[g_siteCount++] = s;
  if (i < g_siteCount) ++g_sites[i].count;
  t_inTrace = false;
}

void printAllocSites(int frames) {
  g_tracing = false;
  std::sort(g_sites, g_sites + g_siteCount, [](const AllocSite& a, const AllocSite& b) { return a.count > b.count; });
  std::fprintf(stderr, "allocation stacks of %d steering frames (count, then frames from the allocation up):\n", frames);
  // BENCH_ALLOC_SITES=N: the N most frequent stacks (25 unless told).
  const char* sitesArg = std::getenv("BENCH_ALLOC_SITES");
  const int shown = sitesArg ? std::atoi(sitesArg) : 25;
  long total = 0;
  for (int i = 0; i < g_siteCount; ++i) total += g_sites[i].count;
  std::fprintf(stderr, "%ld allocations from %d stacks\n", total, g_siteCount);
  for (int i = 0; i < std::min(g_siteCount, shown); ++i) {
    std::fprintf(stderr, "-- %ld\n", g_sites[i].count);
    backtrace_symbols_fd(g_sites[i].pc + 2, g_sites[i].depth - 2, 2);
  }
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  traceAlloc();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t s) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  traceAlloc();
  return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  traceAlloc();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t a, size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  traceAlloc();
  return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n) {
  *out = memalign(a, n);
  return *out ? 0 : 12;
}
}

namespace {

using Clock = std::chrono::steady_clock;
double usSince(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

// What one level's run found (written through a pipe by the child).
struct LevelResult {
  int area = 0;
  int level = 0;
  bool won = false;
  int frames = 0;
  double loadMs = 0;          // making the battle scene and its first frame
  int steerFrames = 0;
  double steerUpdateUs = 0;   // mean update of the frames the bot steers
  double steerAllocs = 0;     // mean allocations of those frames
  double battleUpdateUs = 0;  // mean of every frame after the level started
  double maxUpdateUs = 0;     // the slowest frame after the level started
  int maxUpdateFrame = 0;
  long maxAllocs = 0;
  int maxAllocsFrame = 0;
  // The steering state (the 30th steered frame), when one was reached.
  bool sampled = false;
  int sampleFrame = 0;
  int nodes = 0, bodies = 0;
  double bareStepUs = 0;
  double draw1280Ms = 0, draw960Ms = 0;
  double drawAllocs = 0;
  int drawCalls = 0;
  int maxNodes = 0, maxBodies = 0;
  // Update against the node count: mean update per bucket of 100 nodes (steering frames).
  double bucketUs[16] = {};
  int bucketN[16] = {};
};

int countNodes(eng::Node* n) {
  int c = 1;
  for (eng::Node* ch : n->getChildren()) c += countNodes(ch);
  return c;
}

// A bare Box2D step of the world's bodies: copied into a fresh world and
// stepped as the game steps (1/60 s, 8 and 3 iterations), re-copied every ten
// steps so that the state stays that of the frame.
double bareStepUs(b2World* src) {
  constexpr int kRounds = 30, kSteps = 10;
  double total = 0;
  for (int r = 0; r < kRounds; ++r) {
    b2World w(src->GetGravity());
    w.SetAllowSleeping(false);
    for (b2Body* b = src->GetBodyList(); b; b = b->GetNext()) {
      b2BodyDef d;
      d.type = b->GetType();
      d.position = b->GetPosition();
      d.angle = b->GetAngle();
      d.linearVelocity = b->GetLinearVelocity();
      d.angularVelocity = b->GetAngularVelocity();
      d.linearDamping = b->GetLinearDamping();
      d.angularDamping = b->GetAngularDamping();
      d.gravityScale = b->GetGravityScale();
      d.bullet = b->IsBullet();
      d.fixedRotation = b->IsFixedRotation();
      d.enabled = b->IsEnabled();
      d.allowSleep = false;
      b2Body* copy = w.CreateBody(&d);
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        copy->CreateFixture(&fd);
      }
      b2MassData mass;
      b->GetMassData(&mass);
      copy->SetMassData(&mass);
    }
    w.Step(1.f / 60.f, 8, 3);  // contacts made, as in the running world
    auto t0 = Clock::now();
    for (int s = 0; s < kSteps; ++s) w.Step(1.f / 60.f, 8, 3);
    total += usSince(t0);
  }
  return total / (kRounds * kSteps);
}

int g_drawFrames = 10;  // --draw-frames: more for a profiler

// Milliseconds of one full software frame at w x h (the mean of
// g_drawFrames); the renderer goes back to the host's 1280x720 afterwards.
double drawMs(int w, int h, LevelResult& r) {
  eng::Renderer& rd = eng::Renderer::instance();
  eng::Director& d = eng::Director::instance();
  rd.initOffscreen(w, h);
  d.drawScene();  // textures made on this renderer
  const int kFrames = g_drawFrames;
  long a0 = g_allocs.load();
  auto t0 = Clock::now();
  for (int i = 0; i < kFrames; ++i) d.drawScene();
  double ms = usSince(t0) / 1000.0 / kFrames;
  if (w == 1280) {
    r.drawAllocs = double(g_allocs.load() - a0) / kFrames;
    r.drawCalls = rd.drawCallsLastFrame();
  }
  rd.initOffscreen(1280, 720);
  return ms;
}

LevelResult playLevel(LevelKind area, int level, long frameCap) {
  LevelResult r;
  r.area = area;
  r.level = level;
  eng::Log::setLevel(eng::LogLevel::Off);
  eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
  eng::Random::seed(1);
  eng::KeyValueStore::useInMemory();
  GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(false, false);
  eng::audio::AudioDevice::useNullDevice();
  AppDelegate::setFirstSceneFactory([&r, area, level] {
    auto t0 = Clock::now();
    eng::Scene* s = MainScreenLogic::createScene(area, areaDef(area).levelCount, level);
    r.loadMs = usSince(t0) / 1000.0;
    return s;
  });
  bool started = false;
  int token = 0;
  eng::NotificationCenter::instance().addObserver(&token, GameNotifications::levelStartComp,
                                                  [&](eng::Ref*) { started = true; });

  velmora::Bot bot(areaDef(area).name, level, false);
  eng::HostConfig cfg;
  cfg.headless = true;
  cfg.frames = frameCap;
  Clock::time_point t0;
  long a0 = 0;
  bool steering = false;
  double battleSum = 0;
  int battleN = 0;
  const char* traceArg = std::getenv("BENCH_ALLOC_TRACE");
  const bool trace = traceArg != nullptr;
  const long traceFrame = trace ? std::atol(traceArg) : 0;  // 0 or 1: the steering frames
  if (trace) {
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder before any traced frame
  }
  cfg.beforeFrame = [&](long f) {
    bot.beforeFrame(f);
    steering = bot.isSteering();
    g_tracing = trace && (traceFrame > 1 ? f == traceFrame : steering && started);
    a0 = g_allocs.load();
    t0 = Clock::now();
  };
  cfg.afterFrame = [&](long f) {
    const double us = usSince(t0);
    const long allocs = g_allocs.load() - a0;
    g_tracing = false;
    r.frames = int(f);
    if (f == 1) r.loadMs += us / 1000.0;
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!started || !scene) return bot.afterFrame(f);
    battleSum += us;
    ++battleN;
    if (us > r.maxUpdateUs) r.maxUpdateUs = us, r.maxUpdateFrame = int(f);
    if (allocs > r.maxAllocs) r.maxAllocs = allocs, r.maxAllocsFrame = int(f);
    const int nodes = countNodes(scene);
    eng::PhysicsWorld* world = scene->getPhysicsWorld();
    const int bodies = world ? int(world->getBodies().size()) : 0;
    r.maxNodes = std::max(r.maxNodes, nodes);
    r.maxBodies = std::max(r.maxBodies, bodies);
    if (steering) {
      r.steerUpdateUs += us;
      r.steerAllocs += double(allocs);
      ++r.steerFrames;
      const int b = std::min(nodes / 100, 15);
      r.bucketUs[b] += us;
      ++r.bucketN[b];
      if (r.steerFrames == 30 && world) {
        r.sampled = true;
        r.sampleFrame = int(f);
        r.nodes = nodes;
        r.bodies = bodies;
        r.bareStepUs = bareStepUs(world->b2());
        r.draw1280Ms = drawMs(1280, 720, r);
        r.draw960Ms = drawMs(960, 540, r);
      }
    }
    return bot.afterFrame(f);
  };
  AppDelegate app;
  eng::runHeadless(app, cfg);
  if (trace) printAllocSites(r.steerFrames);
  r.won = bot.won();
  if (r.steerFrames) r.steerUpdateUs /= r.steerFrames, r.steerAllocs /= r.steerFrames;
  if (battleN) r.battleUpdateUs = battleSum / battleN;
  return r;
}

// Runs one level in a child process, so that every level starts from a fresh program.
bool runChild(LevelKind area, int level, long frameCap, LevelResult* out) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    LevelResult r = playLevel(area, level, frameCap);
    ssize_t n = write(fd[1], &r, sizeof r);
    _exit(n == ssize_t(sizeof r) ? 0 : 1);
  }
  close(fd[1]);
  size_t got = 0;
  while (pid > 0 && got < sizeof *out) {
    ssize_t n = read(fd[0], reinterpret_cast<char*>(out) + got, sizeof *out - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fd[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return got == sizeof *out;
}

}  // namespace

int main(int argc, char** argv) {
  long frameCap = 4000;
  std::string areaArg = "town";
  int onlyLevel = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--area" && hasValue) areaArg = argv[++i];
    else if (a == "--level" && hasValue) onlyLevel = std::atoi(argv[++i]);
    else if (a == "--frames" && hasValue) frameCap = std::max(100L, std::atol(argv[++i]));
    else if (a == "--draw-frames" && hasValue) g_drawFrames = std::max(1, std::atoi(argv[++i]));
    else if (!a.empty() && a[0] != '-') frameCap = std::max(100L, std::atol(a.c_str()));
    else {
      std::fprintf(stderr, "usage: bench_battle [--area AREA|all] [--level N] [--frames N] [--draw-frames N] [FRAMES]\n");
      return 2;
    }
  }
  std::vector<const AreaDef*> areas;
  for (const AreaDef& a : allAreas())
    if (a.mapsAuthored && (areaArg == "all" || areaArg == a.name)) areas.push_back(&a);
  if (areas.empty()) {
    std::fprintf(stderr, "bench_battle: no area '%s' with levels\n", areaArg.c_str());
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<LevelResult> all;
  for (const AreaDef* a : areas) {
    if (onlyLevel && (onlyLevel < 1 || onlyLevel > a->levelCount)) {
      std::fprintf(stderr, "bench_battle: %s has levels 1-%d\n", a->name, a->levelCount);
      return 2;
    }
    for (int level = onlyLevel ? onlyLevel : 1; level <= (onlyLevel ? onlyLevel : a->levelCount); ++level) {
      LevelResult r;
      if (runChild(a->kind, level, frameCap, &r)) all.push_back(r);
      else std::printf("%s %d: the run failed\n", a->name, level);
    }
  }

  std::printf("\nPer level (bot, seed 1, help guide off, at most %ld frames; the state is the 30th steered frame)\n",
              frameCap);
  std::printf("%-9s %-4s %6s %7s | %7s %7s %6s %8s %6s | %8s %6s %6s | %6s %6s %8s %8s %7s %6s\n", "level", "won",
              "frames", "load ms", "steer", "bare", "ratio", "allocs", "battle", "max us", "frame", "allocs", "nodes",
              "bodies", "1280 ms", "960 ms", "allocs", "calls");
  const LevelResult* heaviest = nullptr;
  for (const LevelResult& r : all) {
    char name[32];
    std::snprintf(name, sizeof name, "%s %d", areaDef(r.area).name, r.level);
    std::printf("%-9s %-4s %6d %7.2f | %7.1f %7.1f %6.2f %8.1f %6.1f | %8.1f %6d %6ld |", name, r.won ? "yes" : "no",
                r.frames, r.loadMs, r.steerUpdateUs, r.bareStepUs, r.bareStepUs > 0 ? r.steerUpdateUs / r.bareStepUs : 0.,
                r.steerAllocs, r.battleUpdateUs, r.maxUpdateUs, r.maxUpdateFrame, r.maxAllocs);
    if (r.sampled)
      std::printf(" %6d %6d %8.2f %8.2f %7.0f %6d\n", r.nodes, r.bodies, r.draw1280Ms, r.draw960Ms, r.drawAllocs,
                  r.drawCalls);
    else
      std::printf(" (no steering state)\n");
    if (r.sampled && (!heaviest || r.nodes > heaviest->nodes)) heaviest = &r;
  }
  std::printf("steer: mean update (us) of the frames the bot steers; bare: a bare Box2D step of the sampled\n"
              "world (us); allocs: mean allocations of a steering frame; battle: mean update of every frame\n"
              "after the level started; max us / frame / allocs: the slowest frame and the most allocations\n"
              "of one frame; 1280 ms, 960 ms: the full software frame; allocs, calls: of one drawn frame.\n");

  std::printf("\nUpdate against the number of nodes (steering frames of every level)\n%-10s %8s %8s\n", "nodes",
              "frames", "us");
  for (int b = 0; b < 16; ++b) {
    int n = 0;
    double us = 0;
    for (const LevelResult& r : all) n += r.bucketN[b], us += r.bucketUs[b];
    if (n) std::printf("%4d-%-5d %8d %8.1f\n", b * 100, b == 15 ? 99999 : b * 100 + 99, n, us / n);
  }
  std::printf("\nBodies per level: ");
  for (const LevelResult& r : all) std::printf("%s%d:%d ", areaDef(r.area).name, r.level, r.maxBodies);
  std::printf("(most at once)\n");

  for (const LevelResult& r : all) {
    // The summary is of town 11, or of the one level asked for.
    const bool summarised = onlyLevel ? r.level == onlyLevel : (r.area == e_village && r.level == 11);
    if (!summarised || !r.sampled) continue;
    std::printf("\n%s %d (swords in flight, finger moving, %d nodes, %d bodies):\n", areaDef(r.area).name, r.level,
                r.nodes, r.bodies);
    std::printf("  update while steering  %8.1f us   bare Box2D step %6.1f us   ratio %.2f (goal 1.3)\n",
                r.steerUpdateUs, r.bareStepUs, r.steerUpdateUs / r.bareStepUs);
    std::printf("  slowest battle frame   %8.1f us   (frame %d; goal 500 us)\n", r.maxUpdateUs, r.maxUpdateFrame);
    std::printf("  full frame 1280x720    %8.2f ms   (goal 4 ms)   960x540 %.2f ms\n", r.draw1280Ms, r.draw960Ms);
    std::printf("  level load             %8.2f ms   (goal 10 ms)\n", r.loadMs);
    std::printf("  allocations per steering frame %.1f (goal 0), per drawn frame %.0f\n", r.steerAllocs, r.drawAllocs);
  }
  if (heaviest)
    std::printf("\nHeaviest sampled state: %s %d, %d nodes, %d bodies: update %.1f us, bare %.1f us, ratio %.2f, "
                "slowest frame %.1f us, load %.2f ms, allocs/steer %.1f, 1280x720 %.2f ms\n",
                areaDef(heaviest->area).name, heaviest->level, heaviest->nodes, heaviest->bodies, heaviest->steerUpdateUs, heaviest->bareStepUs,
                heaviest->steerUpdateUs / heaviest->bareStepUs, heaviest->maxUpdateUs, heaviest->loadMs,
                heaviest->steerAllocs, heaviest->draw1280Ms);
  return 0;
}

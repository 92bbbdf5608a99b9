/*
 * Builds the text of a random touch script and finds the points its taps aim at. makeTouchScript
 * runs one Writer, whose gesture methods draw from a single random stream and append to a single
 * string, so each extra draw shifts all that follow. Lines come out gesture by gesture, not sorted
 * by frame. buttonCentres loads the studio scenes and walks their trees; its result comes back in
 * through ScriptOptions::buttons.
 */
#include "tools/soak/SoakScript.h"

#include <cstdio>
#include <functional>

#include "engine/scene/Node.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/Button.h"

namespace soak {

namespace {

constexpr float kWidth = 1280, kHeight = 720;

// The studio files whose buttons are tapped.
constexpr const char* kButtonFiles[] = {
    "UI/UILayer.csb", "UI/PauseMenu/PauseMenu.csb", "UI/PauseMenu/LoginMenu.csb",
    "Menu/GameOver/GameOverScene.csb", "Menu/ChooseMission/ChooseMission.csb", "player/help/HelpNext.csb",
};

class Writer {
 public:
  Writer(uint64_t seed, const ScriptOptions& o) : rng_(seed), o_(o) {}

  std::string run() {
    for (int g = 0; g < o_.gestures; ++g) {
      // The bounds below are cumulative, so a share is the gap to the bound before it: 40 in 100
      // are plain drags, 20 are taps, and the six values from 94 to 99 give bad lines.
      const int kind = pick(100);
      if (kind < 40) drag(nextId(), onScreen());
      else if (kind < 60) tap();
      else if (kind < 70) manyFingers();
      else if (kind < 77) line(frame(), "began", nextId(), onScreen());  // never ends
      else if (kind < 87) drag(nextId(), offScreen());
      else if (kind < 94) drag(nextId(), extreme());
      else bad();
    }
    return out_;
  }

 private:
  int pick(int n) { return int(rng_() % uint64_t(n)); }
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  long frame() { return 1 + long(rng_() % uint64_t(o_.frames)); }
  int nextId() { return 1 + pick(12); }
  eng::Vec2 onScreen() { return {uniform(0, kWidth), uniform(0, kHeight)}; }
  eng::Vec2 offScreen() { return {uniform(-3000, 4000), uniform(-3000, 4000)}; }
  // Far away: values a script may hold, and values beyond ±100000 whose
  // lines the reader skips (mid-gesture, so a press may lose its move or lift).
  eng::Vec2 extreme() {
    const float far[] = {99999.f, -99999.f, 1e5f, 0.f, kWidth, kHeight, 1e-30f, 1e9f, -1e9f, 3e38f};
    return {far[pick(10)], far[pick(10)]};
  }

  void line(long f, const char* phase, int id, eng::Vec2 p) {
    char buf[160];
    // Nine significant digits are enough to read a float back unchanged.
    std::snprintf(buf, sizeof buf, "%ld %s %d %.9g %.9g\n", f, phase, id, p.x, p.y);
    out_ += buf;
  }

  void drag(int id, eng::Vec2 to) {
    long f = frame();
    eng::Vec2 from = onScreen();
    line(f, "began", id, from);
    const int steps = 1 + pick(12);
    // The last move has i equal to steps and so lands on the target: with 4 steps the moves fall
    // on frames f+1 to f+4, a quarter of the way further each time, and the lift follows at f+5 to
    // f+7.
    for (int i = 1; i <= steps; ++i) line(f + i, "moved", id, from + (to - from) * (float(i) / float(steps)));
    line(f + steps + 1 + pick(3), pick(10) == 0 ? "cancelled" : "ended", id, to);
  }

  void tap() {
    eng::Vec2 at = o_.buttons.empty() ? onScreen() : o_.buttons[size_t(pick(int(o_.buttons.size())))];
    at = at + eng::Vec2(uniform(-8, 8), uniform(-8, 8));
    long f = frame();
    int id = nextId();
    line(f, "began", id, at);
    line(f + 1 + pick(4), "ended", id, at);
  }

  void manyFingers() {
    long f = frame();
    const int n = 2 + pick(9);
    for (int id = 1; id <= n; ++id) line(f, "began", id, onScreen());
    // About one finger in three gets a move instead of a lift and stays down.
    for (int id = 1; id <= n; ++id) line(f + 1 + pick(20), pick(3) == 0 ? "moved" : "ended", id, onScreen());
  }

  // Lines the reader must skip with a line of its own, and the run go on.
  void bad() {
    const char* lines[] = {
        "1 began 1 1e9 300", "5 moved 1 nan 5", "7 ended 1 inf -inf", "9 began 2 1e39 1", "0 began 1 1 1",
        "-4 began 1 2 2", "12 hover 1 3 3", "15 began", "x y z", "20 began 99999999999 5 5",
        "22 began 2147483647 640 360", "23 ended 2147483647 640 360", "30 began -1 100 100",
        "31 moved 1 \x1b[2J 5", "32 began 1 \x01\x02\x7f 2", "99999999999999999999 began 1 5 5",
    };
    out_ += lines[pick(int(std::size(lines)))];
    out_ += "\n";
    // One time in four a junk line follows: 1 to 3000 copies of one character between '!' and 'z'.
    if (pick(4) == 0) out_ += std::string(size_t(1 + pick(3000)), char('!' + pick(90))) + "\n";
  }

  std::mt19937_64 rng_;
  const ScriptOptions& o_;
  std::string out_;
};

void collect(eng::Node* n, std::vector<eng::Vec2>& out) {
  if (dynamic_cast<eng::ui::Button*>(n)) {
    const eng::Size s = n->getContentSize();
    out.push_back(n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
  }
  for (eng::Node* c : n->getChildren()) collect(c, out);
}

}  // namespace

std::string makeTouchScript(uint64_t seed, const ScriptOptions& options) { return Writer(seed, options).run(); }

std::vector<eng::Vec2> buttonCentres() {
  std::vector<eng::Vec2> out;
  for (const char* file : kButtonFiles) {
    eng::RefPtr<eng::Node> root(eng::StudioLoader::createNode(file));
    // A file that yields no node is skipped and just leaves fewer targets; with none at all, taps
    // fall on random points.
    if (root) collect(root.get(), out);
  }
  return out;
}

}  // namespace soak

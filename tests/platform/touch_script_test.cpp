// Touch scripts: what a line gives, which lines are skipped with a line of
// their own, and where injected points land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/TouchScript.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Vec2;

// Collects log lines of level Warn and above, so a test can check that bad input is reported and
// also that good input stays silent.
class TouchScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::setSink([this](eng::LogLevel l, const std::string& m) {
      if (l >= eng::LogLevel::Warn) logs.push_back(m);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be removed before the fixture and its logs are
    // destroyed.
    eng::Log::setSink(nullptr);
    eng::Director::reset();
  }
  std::vector<std::string> logs;
};

// 1e9 is a readable float but too far out, so it gives "out of range". 1e39 exceeds the largest
// float, about 3.4e38, and gives "expected" like nan and inf.
TEST_F(TouchScriptTest, BadLinesAreSkippedWithOneLineEach) {
  const struct {
    const char* line;
    const char* logged;  // nullptr: the line is read
  } table[] = {
      {"5 began 1 200 300", nullptr},
      {"5 moved 1 -40 5000", nullptr},  // off the window, but a finger can be there: moved on injection
      {"# comment", nullptr},
      {"6 moved 1 1e9 300", "out of range"},
      {"6 moved 1 200 -1e7", "out of range"},
      {"6 moved 1 nan 300", "expected"},
      {"6 moved 1 inf 300", "expected"},
      {"6 moved 1 1e39 300", "expected"},
      {"0 began 1 1 1", "expected"},
      {"6 hover 1 1 1", "unknown phase"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.line);
    logs.clear();
    auto script = eng::TouchScript::parse(row.line, "t.txt");
    const bool comment = row.line[0] == '#';
    // A comment and a bad line both yield no event; only the bad line may log.
    EXPECT_EQ(script.events().size(), row.logged || comment ? 0u : 1u);
    // This must stop the test on a mismatch, because logs[0] is read next.
    ASSERT_EQ(logs.size(), row.logged ? 1u : 0u);
    if (row.logged) {
      EXPECT_NE(logs[0].find(row.logged), std::string::npos) << logs[0];
      EXPECT_NE(logs[0].find("t.txt:1"), std::string::npos) << logs[0];
    }
  }
}

TEST_F(TouchScriptTest, ControlCharactersAreNotEchoedRaw) {
  auto script = eng::TouchScript::parse("1 be\x1b[2Jgan 1 2 3\n2 \x07\x01 x\n", "t.txt");
  EXPECT_TRUE(script.events().empty());
  ASSERT_EQ(logs.size(), 2u);
  // Read as unsigned char, bytes from 0x80 up count as large values, not negative ones, and so
  // pass the check.
  for (const std::string& l : logs)
    for (unsigned char c : l) EXPECT_GE(c, 0x20) << l;
  // The escape byte has to appear as the four visible characters \x1b.
  EXPECT_NE(logs[0].find("\\x1b"), std::string::npos) << logs[0];
}

TEST_F(TouchScriptTest, InjectedPointsStayOnTheWindow) {
  eng::Director::reset();
  auto& d = eng::Director::instance();
  d.setRenderEnabled(false);
  d.runWithScene(eng::Scene::create());
  d.mainLoop(1.f / 60.f);
  std::vector<Vec2> seen;
  auto* l = eng::EventListenerTouchOneByOne::create();
  l->onTouchBegan = [&](eng::Touch* t) {
    seen.push_back(t->getLocation());
    return true;
  };
  l->onTouchMoved = [&](eng::Touch* t) { seen.push_back(t->getLocation()); };
  l->onTouchEnded = [&](eng::Touch* t) { seen.push_back(t->getLocation()); };
  d.getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
  auto script = eng::TouchScript::parse("1 began 1 -50 300\n1 moved 1 99999 -99999\n1 ended 1 640 800\n");
  // All three lines start with the 1 passed here, so one mainLoop delivers them in order.
  script.inject(1);
  d.mainLoop(1.f / 60.f);
  const eng::Size win = d.getWinSize();
  ASSERT_EQ(seen.size(), 3u);
  // Each axis is clamped by itself: -50 becomes 0 while 300 is kept, and (99999, -99999) becomes
  // the right edge at y 0.
  EXPECT_EQ(seen[0], Vec2(0, 300));
  EXPECT_EQ(seen[1], Vec2(win.width, 0));
  EXPECT_EQ(seen[2], Vec2(640, win.height));
  // Clamping logs nothing, unlike the refusal below.
  EXPECT_TRUE(logs.empty());
  // The director refuses a point that is not finite, whoever queues it.
  d.queueTouch(eng::TouchPhase::BEGAN, 2, Vec2(std::nanf(""), 0));
  d.mainLoop(1.f / 60.f);
  // The refused touch is a fresh BEGAN with its own id, which the listener would otherwise have
  // recorded as a fourth point.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(logs.size(), 1u);
}

}  // namespace

#pragma once
// The world every game test starts from: a fresh director that draws
// nothing, the real assets, an empty in-memory store, the global settings
// dropped, seeded randomness; stepping at 1/60 s; and a log of the
// notifications a test listens to.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/GlobalOperationsManager.h"
#include "common/GameMessages.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"

// "name" or "name payload", in the order posted.
class NotificationLog {
 public:
  void listen(const std::vector<std::string>& names) {
    for (const std::string& n : names)
      eng::NotificationCenter::instance().addObserver(this, n, [this, n](eng::Ref* p) {
        std::string line = n;
        if (auto* s = dynamic_cast<eng::StringObject*>(p)) line += " " + s->getString();
        if (auto* m = dynamic_cast<EnemyAttackMessage*>(p)) line += " " + m->describe();
        if (auto* m = dynamic_cast<GrooveLightMessage*>(p)) line += " " + std::to_string(int(m->getLightsKind()));
        lines.push_back(line);
      });
  }
  ~NotificationLog() { eng::NotificationCenter::instance().removeAllObservers(this); }
  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  std::vector<std::string> lines;
};

class GameEnv : public ::testing::Test {
 protected:
  // The first thing a fixture's SetUp does.
  static void resetGame(uint32_t seed = 7, eng::LogLevel logLevel = eng::LogLevel::Info) {
    eng::Director::reset();
    GlobalOperationsManager::clear();
    eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
    eng::KeyValueStore::useInMemory();
    eng::Log::setLevel(logLevel);
    eng::Director::instance().setRenderEnabled(false);
    eng::Random::seed(seed);
  }
  void SetUp() override { resetGame(); }
  // Observers registered on the fixture go; the scenes and the settings go.
  void TearDown() override {
    eng::NotificationCenter::instance().removeAllObservers(this);
    eng::Director::reset();
    GlobalOperationsManager::clear();
    eng::Log::setLevel(eng::LogLevel::Info);
  }
  static void step(int n = 1, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(dt);
  }
  // Steps until `done` holds, at most `limit` frames; the number of frames taken.
  template <class F>
  static int stepUntil(F done, int limit = 1200) {
    int n = 0;
    while (!done() && n < limit) {
      step();
      ++n;
    }
    return n;
  }
};

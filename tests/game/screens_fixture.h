/*
 * Gives the screen tests a freshly reset game and a way to act as a player. A test runs a scene,
 * sends touches or taps, steps time on and reads the running scene's name. Each touch is queued
 * and followed by one step, so a tap takes two. Posted notifications can be gathered as text in
 * heard.
 */
#pragma once
// A headless director with the real assets and an in-memory store, touches
// injected at design points, 1/60 s steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GlobalOperationsManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"
#include "game_env.h"

class ScreenTest : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(11, eng::LogLevel::Error);
    GlobalOperationsManager::setIsPauseMenu(false);
  }
  void TearDown() override {
    // The pause flag is static, so it is cleared at both ends; a menu left open would otherwise
    // carry over into the next test.
    GameEnv::TearDown();
    GlobalOperationsManager::setIsPauseMenu(false);
  }
  static std::string running() {
    eng::Scene* s = eng::Director::instance().getRunningScene();
    return s ? s->getName() : "";
  }
  static void touch(eng::TouchPhase phase, eng::Vec2 at) {
    eng::Director::instance().queueTouch(phase, 1, at);
    step();
  }
  static void tap(eng::Vec2 at) {
    touch(eng::TouchPhase::BEGAN, at);
    touch(eng::TouchPhase::ENDED, at);
  }
  static void tap(eng::Node* n) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(n, nullptr);
    tap(n->getWorldPosition());
  }
  void listen(const char* name) {
    // The name is captured as a bare pointer and must outlive the observer, as a literal does.
    eng::NotificationCenter::instance().addObserver(this, name, [this, name](eng::Ref* p) {
      std::string line = name;
      if (auto* s = dynamic_cast<eng::StringObject*>(p)) line += " " + s->getString();
      heard.push_back(line);
    });
  }
  std::vector<std::string> heard;
};

#pragma once
// Shared set-up for the scene-graph tests: a fresh director per test, a scene
// running on it, and a helper that steps frames at 1/60 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    scene = eng::Scene::create();
    eng::Director::instance().setRenderEnabled(false);
    eng::Director::instance().runWithScene(scene.get());
    step();
  }
  void TearDown() override {
    scene.reset();
    eng::Director::reset();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.f / 60.f);
  }
  eng::RefPtr<eng::Scene> scene;
  // Outlives the scene (TearDown runs first), for nodes that log their life.
  std::vector<std::string> lifeLog;
};

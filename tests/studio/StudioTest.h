#pragma once
// Shared set-up of the studio tests: a running scene, fixture assets, frame
// stepping at 1/60 s and a log capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/studio/StudioLoader.h"

namespace studiotest {

// Collects error lines while alive.
class LogCapture {
 public:
  LogCapture() {
    eng::Log::setSink([this](eng::LogLevel l, const std::string& m) {
      if (l >= eng::LogLevel::Error) errors.push_back(m);
    });
  }
  ~LogCapture() { eng::Log::setSink(nullptr); }
  std::vector<std::string> errors;
};

class StudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    eng::FileUtils::setAssetRoot(std::string(VELMORA_SOURCE) + "/tests/studio/data");
    eng::StudioLoader::clearCache();
    eng::Random::seed(1);
    scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene.get());
    step();
  }
  void TearDown() override {
    scene = nullptr;
    eng::Director::reset();
  }
  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.f / 60);
  }
  // Loads a file and adds it to the scene.
  eng::Node* add(const std::string& path) {
    eng::Node* n = eng::StudioLoader::createNode(path);
    scene->addChild(n);
    return n;
  }
  eng::RefPtr<eng::Scene> scene;
};

}  // namespace studiotest

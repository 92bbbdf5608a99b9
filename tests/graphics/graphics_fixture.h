#pragma once
// Drawable-node tests: a running scene on a fresh director, drawn by the
// off-screen renderer at one design unit per pixel, with pixel read-back.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "render/render_fixture.h"

namespace eng::test {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setSink([this](LogLevel l, const std::string& m) {
      if (l >= LogLevel::Warn) logs.push_back(m);
    });
    Director::reset();
    ASSERT_TRUE(Renderer::instance().initOffscreen(W, H));
    Director::instance().setDesignResolution(Size(W, H), ResolutionPolicy::EXACT_FIT);
    scene = Scene::create();
    Director::instance().runWithScene(scene.get());
    step();
  }
  void TearDown() override {
    scene.reset();
    Director::reset();
    Renderer::instance().shutdown();
    TextureCache::instance().clear();
    AutoreleasePool::instance().drain();
    Log::setSink(nullptr);
  }
  // Update and draw frames at 1/60 s; the clear colour is black.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Director::instance().mainLoop(1.f / 60.f);
  }
  Pixel px(float x, float y) {
    int w = 0, h = 0;
    auto p = Renderer::instance().readPixels(&w, &h);
    return at(p, w, int(x), h - 1 - int(y));
  }
  // Pixels in the frame that are not black.
  int lit() {
    int w = 0, h = 0, n = 0;
    auto p = Renderer::instance().readPixels(&w, &h);
    for (size_t i = 0; i < p.size(); i += 4) n += (p[i] | p[i + 1] | p[i + 2]) > 8;
    return n;
  }
  // A texture of one straight-alpha colour.
  static Texture* solid(int w, int h, Color4B c) {
    std::vector<uint8_t> p(size_t(w * h) * 4);
    for (size_t i = 0; i < p.size(); i += 4) {
      p[i] = c.r; p[i + 1] = c.g; p[i + 2] = c.b; p[i + 3] = c.a;
    }
    return Renderer::instance().createTexture(w, h, p.data());
  }

  static constexpr int W = 128, H = 96;
  RefPtr<Scene> scene;
  std::vector<std::string> logs;
};

}  // namespace eng::test

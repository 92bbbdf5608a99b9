// One frame (update and render) of 2,000 sprites with running actions, drawn
// by the off-screen (software) renderer at 1280x720; and the same frame with
// the drawing left out, to tell the update from the render.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace eng;

// A 32x32 soft disc, so blending does real work.
Texture* discTexture() {
  std::vector<uint8_t> px(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The centre lies between pixels 15 and 16. Alpha falls off linearly from there: pixel (15,
      // 15) is 0.71 away and gets 243, while a corner, 21.9 away, would go negative and is clamped
      // to 0.
      float dx = x - 15.5f, dy = y - 15.5f;
      float a = std::clamp(1.f - std::sqrt(dx * dx + dy * dy) / 16.f, 0.f, 1.f);
      uint8_t* p = &px[size_t(y * 32 + x) * 4];
      p[0] = uint8_t(120 + x * 4);
      p[1] = uint8_t(80 + y * 5);
      p[2] = 200;
      p[3] = uint8_t(255 * a);
    }
  return Renderer::instance().createTexture(32, 32, px.data());
}

struct SpriteScene {
  explicit SpriteScene(bool render) {
    Director::reset();
    Renderer::instance().initOffscreen(1280, 720);
    Director::instance().setDesignResolution(Size(1280, 720), ResolutionPolicy::SHOW_ALL);
    Director::instance().setRenderEnabled(render);
    RefPtr<Texture> tex = discTexture();
    Scene* scene = Scene::create();
    for (int i = 0; i < 2000; ++i) {
      Sprite* s = Sprite::createWithTexture(tex.get());
      // Starts span x 20 to 1259 and y 20 to 699, inside the frame. The two strides repeat
      // together after 21080 sprites, so no two of the 2000 coincide.
      s->setPosition(float(20 + (i * 37) % 1240), float(20 + (i * 53) % 680));
      s->setScale(0.75f + float(i % 5) * 0.125f);
      float d = 0.5f + float(i % 7) * 0.25f;
      // Each move is undone by its opposite, so sprites stay near their starts however many frames
      // are timed.
      s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(d, Vec2(40, 10)),
                                                          MoveBy::create(d, Vec2(-40, -10)))));
      s->runAction(RepeatForever::create(RotateBy::create(1.f + float(i % 3), 360)));
      scene->addChild(s, i % 4);
    }
    Director::instance().runWithScene(scene);
    // One frame runs here to keep first-frame work out of the timed loop.
    Director::instance().mainLoop(1.f / 60.f);
  }
  // The director is reset before the renderer it draws with is shut down.
  ~SpriteScene() {
    Director::reset();
    Renderer::instance().shutdown();
  }
};

void BM_SpritesFrame(benchmark::State& state) {
  SpriteScene scene(state.range(0) != 0);
  for (auto _ : state) Director::instance().mainLoop(1.f / 60.f);
  // Read before the scene's destructor shuts the renderer down.
  if (state.range(0)) state.counters["drawCalls"] = Renderer::instance().drawCallsLastFrame();
}
BENCHMARK(BM_SpritesFrame)->ArgName("render")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

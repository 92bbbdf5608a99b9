#pragma once
// One input through the touch-script reader and into the director, shared by
// the libFuzzer target and the bounded run in the platform tests. Beyond not
// crashing: every event read has a frame from 1 on and finite coordinates
// within the script's range, and injected touches arrive on the window.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/platform/TouchScript.h"
#include "engine/scene/Scene.h"

namespace eng::fuzz {

inline void touchFuzzOne(const uint8_t* data, size_t size) {
  const TouchScript script = TouchScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
  for (const ScriptedTouch& e : script.events())
    if (e.frame < 1 || !std::isfinite(e.pos.x) || !std::isfinite(e.pos.y) || std::fabs(e.pos.x) > 100000 ||
        std::fabs(e.pos.y) > 100000)
      __builtin_trap();

  Director::reset();
  Director& d = Director::instance();
  d.setRenderEnabled(false);
  d.runWithScene(Scene::create());
  d.mainLoop(1.f / 60);
  const Size win = d.getWinSize();
  auto check = [win](Touch* t) {
    const Vec2 p = t->getLocation();
    if (!(p.x >= 0 && p.x <= win.width && p.y >= 0 && p.y <= win.height)) __builtin_trap();
  };
  auto* l = EventListenerTouchOneByOne::create();
  l->onTouchBegan = [check](Touch* t) { return check(t), true; };
  l->onTouchMoved = check;
  l->onTouchEnded = check;
  l->onTouchCancelled = check;
  d.getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
  // At most a few hundred frames: the frames between events hold nothing to test.
  long last = 0;
  int frames = 0;
  for (const ScriptedTouch& e : script.events()) {
    if (e.frame == last) continue;
    last = e.frame;
    script.inject(e.frame);
    d.mainLoop(1.f / 60);
    if (++frames > 300) break;
  }
  Director::reset();
  AutoreleasePool::instance().drain();
}

}  // namespace eng::fuzz

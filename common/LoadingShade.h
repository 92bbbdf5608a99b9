#pragma once
// A full-screen black shade: fades in before a scene change (then calls back)
// or fades out once a new screen is built. Hidden when idle.
#include <functional>

#include "engine/scene/Node.h"

namespace eng {
class LayerColor;
}

class LoadingShade : public eng::Node {
 public:
  static LoadingShade* create() { return eng::createAndInit<LoadingShade>(); }
  bool init() override;
  void fadeoutShade(float duration);
  void fadeinShadeAndCallBack(float duration, std::function<void()> callback, float hold, float delay);
  eng::LayerColor* getLayer() const { return m_pLayer; }

 private:
  eng::LayerColor* m_pLayer = nullptr;  // a child
};

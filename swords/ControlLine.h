#pragma once
// The aim line: dotted path, cross reminder, steering arrow and tips. The
// drawing arrives with the aiming issue; until then it only keeps its state.
#include <string>

#include "engine/scene/Node.h"

class ControlLine : public eng::Node {
 public:
  static constexpr float s_ControlPointHeight = 0;

  static ControlLine* create() { return eng::createAndInit<ControlLine>(); }
  bool init() override { return true; }

  void clear() {}
  bool crossDrawing() const { return false; }
  void setShootLine(const eng::Vec2& origin, const eng::Vec2& direction) {}
  void setHeavyLightShootLine(const eng::Vec2& point) {}
  void setHeavyGodShootLine(const eng::Vec2& origin, const eng::Vec2& direction) {}
  void drawCrossRemind() {}
  void setArraw(const eng::Vec2& from, const eng::Vec2& to) {}
  void drawTipRemind(const std::string& text) {}
};

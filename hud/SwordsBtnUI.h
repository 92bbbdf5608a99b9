#pragma once
// The sword buttons and the soul container. The buttons arrive with the HUD
// issue; the soul count lives across levels already.
#include "engine/scene/Node.h"

class SwordsBtnUI : public eng::Node {
 public:
  // Souls collected, 0 to 6 in steps of 0.5.
  static float s_iSoulNum;
};

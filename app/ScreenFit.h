#pragma once
// How the 1280x720 design resolution is fitted onto a frame: screens whose
// width / height lies strictly between 1.9 and 2.2 are stretched to fill
// (exact fit) and every unstretchable node is narrowed by fixRatio; all other
// screens keep the proportions (show all, letter-boxed).
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

struct ScreenFit {
  eng::ResolutionPolicy policy = eng::ResolutionPolicy::SHOW_ALL;
  bool is21SceneRatio = false;
  float fixRatio = 1.0f;  // horizontal correction of the wide mode; 1 otherwise
};

constexpr float kDesignWidth = 1280.0f;
constexpr float kDesignHeight = 720.0f;

// A frame without a positive size falls back to show-all (logged).
ScreenFit screenFitForFrame(eng::Size frame);

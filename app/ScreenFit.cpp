/*
 * Chooses how the design picture is fitted to a frame from its width-to-height ratio, starting
 * with the defaults and overriding them only for wide frames.
 */
#include "app/ScreenFit.h"

#include <cmath>

#include "engine/core/Log.h"

ScreenFit screenFitForFrame(eng::Size frame) {
  ScreenFit fit;
  if (!(frame.width > 0 && frame.height > 0) || !std::isfinite(frame.width) || !std::isfinite(frame.height)) {
    eng::logError("frame size %gx%g is not usable; showing the design resolution as it is", double(frame.width),
                  double(frame.height));
    return fit;
  }
  // The ratio is taken as a float and compared as a double.
  const float ratio = frame.width / frame.height;
  if (double(ratio) > 1.9 && double(ratio) < 2.2) {
    fit.policy = eng::ResolutionPolicy::EXACT_FIT;
    fit.is21SceneRatio = true;
    // A 2000x1000 frame has ratio 2, so the correction is 1.7777778 / 2, about 0.889.
    fit.fixRatio = 1.7777778f / ratio;
  }
  return fit;
}

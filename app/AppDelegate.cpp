/*
 * Brings the game up in a fixed order: the view, the frame interval, the sound engine, the
 * resolution fit and then the first scene, which comes from a factory set beforehand. A missing
 * view or scene ends start-up with false. Going to the background and back stops and restarts the
 * director together with the sound mixer.
 */
#include "app/AppDelegate.h"

#include "app/GlobalOperationsManager.h"
#include "app/ScreenFit.h"
#include "app/SoundControl.h"
#include "common/ScreenRouter.h"
#include "engine/core/Log.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"

std::function<eng::Scene*()> AppDelegate::s_firstSceneFactory;

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
}

void AppDelegate::setFirstSceneFactory(std::function<eng::Scene*()> factory) {
  s_firstSceneFactory = std::move(factory);
}

bool AppDelegate::applicationDidFinishLaunching() {
  eng::View& view = eng::View::instance();
  if (!view.exists() && !view.create(kViewTitle)) {
    eng::logError("start-up: the view \"%s\" could not be created", kViewTitle);
    return false;
  }
  eng::Director& director = eng::Director::instance();
  director.setAnimationInterval(kFrameInterval);

  soundEngineStart(float(kFrameInterval));

  const ScreenFit fit = screenFitForFrame(view.getFrameSize());
  view.setDesignResolutionSize(kDesignWidth, kDesignHeight, fit.policy);
  GlobalOperationsManager::s_is21SceneRatio = fit.is21SceneRatio;
  GlobalOperationsManager::s_fFixRatio = fit.fixRatio;
  director.setContentScaleFactor(kDesignWidth / director.getWinSize().width);

  // An unset factory counts as one that returns null, because calling an empty std::function would
  // throw.
  eng::Scene* first = s_firstSceneFactory ? s_firstSceneFactory() : nullptr;
  if (!first) {
    eng::logError("start-up: there is no first scene to run");
    return false;
  }
  director.runWithScene(first);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  eng::Director::instance().stopAnimation();
  GlobalOperationsManager::controlSound(false, true);
}

void AppDelegate::applicationWillEnterForeground() {
  eng::Director::instance().startAnimation();
  // With the pause menu open this does not resume: controlSound turns it into another pause, and
  // the mixer stays suspended until a later resume.
  GlobalOperationsManager::controlSound(true, true);
}

void AppDelegate::applicationDidPressBack() { ScreenRouter::pressBack(); }

/*
 * Plays the logo animation once and then replaces the scene with the start screen or the login
 * screen. The choice is made when the logo ends, by a stored guest flag or an automatic login.
 */
#include "screens/LogoLayer.h"

#include "app/GlobalOperationsManager.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "screens/GameStartLayer.h"
#include "screens/OrvaneLoginLayer.h"
#include "screens/PavoControler.h"

namespace {
constexpr const char* kSceneFile = "Menu/Logo/LogoScene.csb";
constexpr const char* kAniFile = "Menu/Logo/LogoSceneAni.csb";

ASSET_CONTRACT(logo) {
  c.file(kSceneFile).node("logoAni", eng::NodeKind::ANY);
  c.file(kAniFile).animation("logoAni").timelineFor(kSceneFile, "logoAni");
}
}  // namespace

eng::Scene* LogoLayer::createScene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("LogoLayer");
  if (LogoLayer* layer = create()) scene->addChild(layer);
  return scene;
}

bool LogoLayer::init() {
  if (!Layer::init()) return false;
  eng::Node* root = eng::StudioLoader::createNode(kSceneFile);
  addChild(root);
  eng::Node* ani = root->getChildByName("logoAni");
  eng::Timeline* tl = eng::StudioLoader::createTimeline(kAniFile);
  if (!ani || !tl->isAnimationInfoExists("logoAni")) {
    // A logo that cannot play must not hold the game at its first screen.
    eng::logError("logo: %s has no \"logoAni\" to play; going on at once", kSceneFile);
    // Put off to the scheduler because init runs inside create, before createScene has added the
    // layer to its scene.
    scheduleOnce([this](float) { gotoOrvaneLoginScene(); }, 0.f, "skipLogo");
    return true;
  }
  if (GlobalOperationsManager::s_is21SceneRatio) ani->setScaleX(ani->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  ani->runAction(tl);
  tl->gotoFrameAndPause(0);
  tl->play("logoAni", false);
  tl->setLastFrameCallFunc([this, tl] {
    // Cleared first, so that the callback cannot ask for a second scene change.
    tl->clearLastFrameCallFunc();
    gotoOrvaneLoginScene();
  });
  return true;
}

// The guest flag is tested first, so AutoLogin is called only for players without it; its result
// then decides.
bool LogoLayer::skipsLogin() {
  if (eng::KeyValueStore::instance().getBoolForKey(StoredKeys::guestLogin, false)) return true;
  return PavoControler::getInstance()->AutoLogin();
}

// Both the normal end of the logo and the skipped one come through here, so they follow the same
// login rule.
void LogoLayer::gotoOrvaneLoginScene() {
  eng::Director::instance().replaceScene(skipsLogin() ? GameStartLayer::createScene() : OrvaneLoginLayer::createScene());
}

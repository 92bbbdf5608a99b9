/*
 * Runs the title screen, choosing between two pictures by whether the current player has seen the
 * ending. The first onEnter() starts the music, builds the picture and then, through
 * initUIAndEvent(), the touch listener, the menu button and the shade. m_bReady is the gate shared
 * by a tap and the menu button: whichever takes it first shuts the other out, and it opens again
 * when the pause panel reports "return". In the normal picture lightingCallBack() keeps scheduling
 * itself for the lightning.
 */
#include "screens/GameStartLayer.h"

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "common/GameNotifications.h"
#include "common/LoadingShade.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Widget.h"
#include "screens/GamePauseLayer.h"
#include "screens/LevelLayer.h"
#include "screens/OrvaneLoginLayer.h"
#include "screens/PavoControler.h"
#include "screens/ScreenSound.h"

namespace {
constexpr const char* kNormalFile = "Menu/LoginScene/SceneBG/LoginScene.csb";
constexpr const char* kNormalBGFile = "Menu/LoginScene/SceneBG/LoginSceneBG.csb";
constexpr const char* kLightingFile = "Menu/LoginScene/SceneBG/Lighting.csb";
constexpr const char* kSkyLightingFile = "Menu/LoginScene/SceneBG/LightingSky.csb";
constexpr const char* kSkyFile = "Menu/LoginScene/SceneBG/SkyBG.csb";
constexpr const char* kHeroFile = "Menu/LoginScene/Hero/LoginHero.csb";
constexpr const char* kLastFile = "Menu/LoginScene/LastSceneBG/LastLoginScene.csb";
constexpr const char* kLastBGFile = "Menu/LoginScene/LastSceneBG/LastLoginSceneBG.csb";
constexpr const char* kNearFile = "Menu/LoginScene/LastSceneBG/LastSceneNear.csb";
constexpr const char* kGirlFile = "Menu/LoginScene/Girl/LoginGirl.csb";
constexpr const char* kLightings[] = {"lighting1", "lighting2", "lighting3"};
constexpr int kThunderSound = 39;
constexpr int kOpenSound = 108;
constexpr float kWideShift = 30;

ASSET_CONTRACT(title) {
  c.file(kNormalFile)
      .node("sceneBG", eng::NodeKind::ANY)
      .node("lighting", eng::NodeKind::ANY)
      .node("lightingSky", eng::NodeKind::ANY)
      .node("hero", eng::NodeKind::ANY)
      .node("skyBG", eng::NodeKind::ANY)
      .node("pauseBtn", eng::NodeKind::BUTTON);
  // Each timelineFor() pair names the scene file and child that runOn() later plays this file's
  // timeline on, so a change in the enterInit methods has to be repeated here.
  c.file(kNormalBGFile).animation("stand").timelineFor(kNormalFile, "sceneBG");
  for (const char* f : {kLightingFile, kSkyLightingFile}) {
    auto& file = c.file(f);
    for (const char* a : kLightings) file.animation(a);
  }
  c.file(kLightingFile).timelineFor(kNormalFile, "lighting");
  c.file(kSkyLightingFile).timelineFor(kNormalFile, "lightingSky");
  c.file(kSkyFile).animation("stand").timelineFor(kNormalFile, "skyBG");
  c.file(kHeroFile).animation("stand").timelineFor(kNormalFile, "hero");
  c.file(kLastFile)
      .node("sceneBG", eng::NodeKind::ANY)
      .node("near", eng::NodeKind::ANY)
      .node("girl", eng::NodeKind::ANY)
      .node("pauseBtn", eng::NodeKind::BUTTON);
  c.file(kLastBGFile).animation("stand").timelineFor(kLastFile, "sceneBG");
  c.file(kNearFile).timelineFor(kLastFile, "near");
  c.file(kGirlFile).animation("stand").timelineFor(kLastFile, "girl");
}

// Runs the timeline of `file` on the child `name` of `root`; null when the
// child is missing (logged: that part of the picture stays still).
eng::Timeline* runOn(eng::Node* root, const char* name, const char* file) {
  eng::Node* n = root->getChildByName(name);
  if (!n) {
    eng::logWarn("title: no \"%s\" to run %s on", name, file);
    return nullptr;
  }
  eng::Timeline* tl = eng::StudioLoader::createTimeline(file);
  n->runAction(tl);
  return tl;
}

// Multiplies the present scale, so a second call on the same node would apply the ratio twice.
// Null is accepted, which lets callers pass the result of a child lookup directly.
void narrowOnWideScreen(eng::Node* n) {
  if (n && GlobalOperationsManager::s_is21SceneRatio) n->setScaleX(n->getScaleX() * GlobalOperationsManager::s_fFixRatio);
}

// int(r x 2^-31 x count), 0 when that falls outside.
int randomIndex(size_t count) {
  // With r = 2^30 and three names, 0.5 * 3 = 1.5 gives index 1. A negative r, such as -2^30, gives
  // -1 and falls back to 0. An empty list also yields 0, so callers check for that first.
  const int i = int(double(eng::Random::randInt()) / 2147483648.0 * double(count));
  return (i >= 0 && size_t(i) < count) ? i : 0;
}
}  // namespace

eng::Scene* GameStartLayer::createScene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("GameStartLayer");
  if (GameStartLayer* layer = create()) scene->addChild(layer);
  return scene;
}

void GameStartLayer::onEnter() {
  Layer::onEnter();
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::pauseLayerOut,
                                                  [this](eng::Ref* p) { onPauseLayerOut(p); });
  // The observer is added at each entry and removed in onExit(), but the picture is built once;
  // without this test, coming back to the scene would add a second picture, listener and shade.
  if (m_bBuilt) return;
  m_bBuilt = true;
  SoundEngine* sound = SoundEngine::GetInstance();
  sound->PlayMusic();
  sound->SetMusicParam(-1, 0);
  // GameWinLayer stores this flag under the player's key as the ending starts. A player without it
  // gets the normal picture.
  m_bLastScene = eng::KeyValueStore::instance().getBoolForKey(
      GlobalOperationsManager::playerKey(StoredKeys::gameHaveEnd), false);
  if (m_bLastScene) {
    sound->SetAmbParam(-1, 2);
    enterInitLastScene();
  } else {
    sound->SetAmbParam(-1, 0);
    enterInitNormalScene();
  }
}

void GameStartLayer::onExit() {
  eng::NotificationCenter::instance().removeObserver(this, GameNotifications::pauseLayerOut);
  Layer::onExit();
}

void GameStartLayer::enterInitNormalScene() {
  eng::logInfo("title: the hero under the tower");
  m_pRoot = eng::StudioLoader::createNode(kNormalFile);
  m_pRoot->setPosition(640, 360);
  addChild(m_pRoot);
  if ((m_pBGTimeline = runOn(m_pRoot, "sceneBG", kNormalBGFile))) m_pBGTimeline->play("stand", true);
  // The two lightning timelines are only attached here; lightingCallBack() plays them, with the
  // same name on both so that the sky matches the flash.
  m_pLightingTimeline = runOn(m_pRoot, "lighting", kLightingFile);
  m_pSkyLightingTimeline = runOn(m_pRoot, "lightingSky", kSkyLightingFile);
  narrowOnWideScreen(m_pRoot->getChildByName("hero"));
  if (eng::Timeline* hero = runOn(m_pRoot, "hero", kHeroFile)) hero->play("stand", true);
  if (eng::Timeline* sky = runOn(m_pRoot, "skyBG", kSkyFile)) sky->play("stand", true);
  m_vLightingNames.assign(std::begin(kLightings), std::end(kLightings));

  // The names and the sound must be ready before lightingCallBack(), which picks from the one and
  // plays the other. Stop() has to follow it, since the call itself starts the thunder.
  m_thunderSound.Init(kThunderSound, true);
  lightingCallBack();
  m_thunderSound.Stop(true);  // the first flash is silent
  initUIAndEvent(m_pRoot);
}

// Leaves m_vLightingNames empty and does not call lightingCallBack(), so no chain of flashes or
// thunder starts in this picture.
void GameStartLayer::enterInitLastScene() {
  eng::logInfo("title: the scene after the ending");
  m_pRoot = eng::StudioLoader::createNode(kLastFile);
  m_pRoot->setPosition(640, 360);
  addChild(m_pRoot);
  if ((m_pBGTimeline = runOn(m_pRoot, "sceneBG", kLastBGFile))) m_pBGTimeline->play("stand", true);
  m_pLightingTimeline = runOn(m_pRoot, "near", kNearFile);
  narrowOnWideScreen(m_pRoot->getChildByName("girl"));
  if (eng::Timeline* girl = runOn(m_pRoot, "girl", kGirlFile)) girl->play("stand", true);
  initUIAndEvent(m_pRoot);
}

// Each call schedules one successor, so a single first call keeps the lightning going. Calling it
// again from elsewhere would start a second chain beside the first.
void GameStartLayer::lightingCallBack() {
  if (!m_vLightingNames.empty()) {
    const std::string& name = m_vLightingNames[size_t(randomIndex(m_vLightingNames.size()))];
    if (m_pLightingTimeline) m_pLightingTimeline->play(name, false);
    if (m_pSkyLightingTimeline) m_pSkyLightingTimeline->play(name, false);
    ++m_iFlashes;
  }
  m_thunderSound.Play();
  // For r from 0 up to 2^31 the wait runs from 1 to 4 seconds; r = 2^30 gives 1 + 3 * 0.5 = 2.5.
  const float wait = 1.f + 3.f * float(double(eng::Random::randInt()) / 2147483648.0);
  runAction(eng::Sequence::create({eng::DelayTime::create(wait), eng::CallFunc::create([this] { lightingCallBack(); })}));
}

// Without a menu button the screen still works by tapping. The shade goes in at 300, above the
// pause panel's 200, so it also covers an open panel when the screen changes.
void GameStartLayer::initUIAndEvent(eng::Node* root) {
  initTouchEvent();
  m_pMenuBtn = dynamic_cast<eng::ui::Widget*>(root->getChildByName("pauseBtn"));
  if (m_pMenuBtn) {
    m_pMenuBtn->addClickEventListener([this](eng::Ref* s) { btnRespondEvent(s); });
    if (GlobalOperationsManager::s_is21SceneRatio) {
      narrowOnWideScreen(m_pMenuBtn);
      m_pMenuBtn->setPositionX(m_pMenuBtn->getPositionX() + kWideShift);
    }
  } else {
    eng::logWarn("title: the scene has no \"pauseBtn\": no menu");
  }
  m_pLoadingShade = LoadingShade::create();
  m_pLoadingShade->fadeoutShade(0.3f);
  addChild(m_pLoadingShade, 300);
  // Set last, because both ways out of the screen need the shade created above.
  m_bReady = true;
}

void GameStartLayer::initTouchEvent() {
  m_pTouchListener = eng::EventListenerTouchOneByOne::create();
  // The touch is left for other listeners too, as this one covers the whole screen.
  m_pTouchListener->setSwallowTouches(false);
  m_pTouchListener->onTouchBegan = [this](eng::Touch* t) { return onTouchBegan(t); };
  m_pTouchListener->onTouchMoved = [](eng::Touch*) {};
  m_pTouchListener->onTouchEnded = [this](eng::Touch* t) { onTouchEnded(t); };
  eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_pTouchListener, this);
}

// A one-by-one listener gets the later events of a touch only if it accepts the beginning, so this
// has to return true for onTouchEnded() to run.
bool GameStartLayer::onTouchBegan(eng::Touch*) { return true; }

void GameStartLayer::onTouchEnded(eng::Touch*) {
  if (!m_bReady) return;
  m_bReady = false;  // one tap leaves once
  // The map scene is created and swapped in by the call-back, once the shade has come in, so the
  // change is hidden.
  m_pLoadingShade->fadeinShadeAndCallBack(
      0.3f, [] { eng::Director::instance().replaceScene(LevelLayer::createScene()); }, 0.01f, 0.01f);
}

void GameStartLayer::btnRespondEvent(eng::Ref* sender) {
  if (!m_bReady) return;
  m_bReady = false;
  auto* button = dynamic_cast<eng::ui::Widget*>(sender);
  if (!button || button->getName() != "pauseBtn") return;
  button->setVisible(false);
  if (m_pMenuPanel) m_pMenuPanel->removeFromParent();
  playScreenSound(kOpenSound);
  // The button's position is relative to the picture's root, placed at (640, 360), while the panel
  // is a child of the layer. A button at (-500, 250) therefore opens the panel at (140, 610).
  const eng::Vec2 at(button->getPositionX() + 640, button->getPositionY() + 360);
  // The null picture makes the two-argument create() choose the title form, which answers by
  // "pauseLayerOut" instead of popping a scene.
  m_pMenuPanel = GamePauseLayer::create(nullptr, at);
  addChild(m_pMenuPanel, 200);
}

// "return" removes the panel, clears the pointer to it and gives back the tap and the button.
// Other payloads, null included, take the exit path below, where m_bReady stays false so that no
// tap can start another change of scene.
void GameStartLayer::onPauseLayerOut(eng::Ref* payload) {
  auto* text = dynamic_cast<eng::StringObject*>(payload);
  if (text && text->getString() == "return") {
    if (m_pMenuPanel) {
      m_pMenuPanel->setVisible(true);
      m_pMenuPanel->removeFromParent();
      m_pMenuPanel = nullptr;
    }
    m_bReady = true;
    if (m_pMenuBtn) m_pMenuBtn->setVisible(true);
    return;
  }
  m_pLoadingShade->fadeinShadeAndCallBack(
      0.01f,
      [] {
        // The logout comes before the login scene is created, so that scene is built with the
        // logout call already made.
        PavoControler::getInstance()->LogOut();
        eng::Director::instance().replaceScene(OrvaneLoginLayer::createScene());
      },
      0.01f, 0.01f);
}

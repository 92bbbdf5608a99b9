/*
 * Plays the ending as two animated parts and then shows the title screen. Frame events of the
 * running timeline start sounds or call runNextAni(), which swaps the parts behind the shade; the
 * second part's last frame calls gameFinish(). m_pEndingNode and m_pEndingTimeline refer to the
 * current part only, and two flags make the swap and the finish happen once each.
 */
#include "screens/GameWinLayer.h"

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "common/LoadingShade.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "screens/GameStartLayer.h"

namespace {
constexpr const char* kPart1File = "BG/EndAni/EndAni1.csb";
constexpr const char* kPart2File = "BG/EndAni/EndAni2/EndAni2.csb";
constexpr int kEarthquakeSound = 124;

ASSET_CONTRACT(ending) {
  c.file(kPart1File)
      .node("girl", eng::NodeKind::ANY)
      .node("boy", eng::NodeKind::ANY)
      .node("bgRoot/rain/Particle_4", eng::NodeKind::PARTICLE)
      .animation("action")
      .event("next", "action")
      .event("playMusic", "action")
      .event("stoneSound", "action");
  c.file(kPart2File).node("bgEnd", eng::NodeKind::ANY).animation("action").event("stopMusic", "action");
}
}  // namespace

eng::Scene* GameWinLayer::createScene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("GameWinLayer");
  if (GameWinLayer* layer = create()) scene->addChild(layer);
  return scene;
}

void GameWinLayer::onEnter() {
  Layer::onEnter();
  if (m_bBuilt) return;
  m_bBuilt = true;
  enterInit();
}

// Replaces both current-part pointers but neither adds the new node to the layer nor removes the
// old one; the caller does that. The frame-event handler is set here because each part brings a
// fresh timeline.
eng::Node* GameWinLayer::loadPart(const char* file, const char* wideNodes[], int wideCount) {
  m_pEndingNode = eng::StudioLoader::createNode(file);
  m_pEndingTimeline = eng::StudioLoader::createTimeline(file);
  m_pEndingNode->runAction(m_pEndingTimeline);
  if (GlobalOperationsManager::s_is21SceneRatio) {
    for (int i = 0; i < wideCount; ++i)
      if (eng::Node* n = m_pEndingNode->getChildByName(wideNodes[i]))
        n->setScaleX(n->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  }
  m_pEndingTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });
  return m_pEndingNode;
}

void GameWinLayer::enterInit() {
  // Stored before anything plays, so a player who quits during the ending still gets the later
  // title picture.
  eng::KeyValueStore::instance().setBoolForKey(GlobalOperationsManager::playerKey(StoredKeys::gameHaveEnd), true);
  m_iPart = 1;
  const char* wide[] = {"girl", "boy"};
  loadPart(kPart1File, wide, 2);
  if (!m_pEndingTimeline->isAnimationInfoExists("action")) {
    // Nothing would ever lead on: go to the title at once.
    eng::logError("ending: %s has no \"action\"; going to the title", kPart1File);
  }
  m_pEndingTimeline->play("action", false);
  // The first scene leads on by its "next"; should it end without one, its
  // last frame does.
  m_pEndingTimeline->setLastFrameCallFunc([this] { runNextAni(); });
  if (auto* rain = dynamic_cast<eng::ParticleSystem*>(m_pEndingNode->getChildByPath("bgRoot/rain/Particle_4")))
    rain->setStartAlphaGradient(true);
  const eng::Size vis = eng::Director::instance().getVisibleSize();
  m_pEndingNode->setPosition(vis.width / 2, vis.height / 2);
  addChild(m_pEndingNode);

  m_pLoadingShade = LoadingShade::create();
  m_pLoadingShade->fadeoutShade(1.0f);
  addChild(m_pLoadingShade, 100);
  m_earthquakeSound.Init(kEarthquakeSound, true);
  // The same test as above, repeated at the end because gameFinish() needs the shade, which did
  // not exist at that point.
  if (!m_pEndingTimeline->isAnimationInfoExists("action")) gameFinish();
}

void GameWinLayer::onFrameEvent(const std::string& frame) {
  eng::logInfo("ending: frame event \"%s\"", frame.c_str());
  if (frame == "next") {
    runNextAni();
  } else if (frame == "playMusic") {
    SoundEngine::GetInstance()->PlayMusic();
    SoundEngine::GetInstance()->SetMusicParam(-1, 1);
  } else if (frame == "stoneSound") {
    m_earthquakeSound.Play();
  } else if (frame == "stopMusic") {
    SoundEngine::GetInstance()->StopMusic(false, false);
  }
}

void GameWinLayer::runNextAni() {
  // A second "next" (from either scene) would cut the second scene short.
  if (m_bSwitching) return;
  // Not reset afterwards, so the first part's "next" and its last frame together cause one swap,
  // and a "next" in the second part does nothing.
  m_bSwitching = true;
  m_pLoadingShade->fadeinShadeAndCallBack(
      2.0f,
      [this] {
        // The old part's call-backs are cleared and its node removed while the pointers still
        // refer to it; loadPart() overwrites them, and the old part could then no longer be
        // reached.
        m_pEndingTimeline->clearFrameEventCallFunc();
        m_pEndingTimeline->clearLastFrameCallFunc();
        m_pEndingNode->removeFromParentAndCleanup(true);
        m_iPart = 2;
        const char* wide[] = {"bgEnd"};
        loadPart(kPart2File, wide, 1);
        m_pEndingTimeline->play("action", false);
        m_pEndingTimeline->setLastFrameCallFunc([this] {
          m_pEndingTimeline->clearLastFrameCallFunc();
          gameFinish();
        });
        const eng::Size vis = eng::Director::instance().getVisibleSize();
        m_pEndingNode->setPosition(vis.width / 2, vis.height / 2);
        addChild(m_pEndingNode);
        m_pLoadingShade->fadeoutShade(0.5f);
        // Without the animation there may be no last frame to end the part, so the finish is
        // started directly.
        if (!m_pEndingTimeline->isAnimationInfoExists("action")) gameFinish();
      },
      3.0f, 0.01f);
}

// Can be reached from a last frame or from a missing animation; the flag keeps a second call from
// starting another fade and replacing the scene twice.
void GameWinLayer::gameFinish() {
  if (m_bFinishing) return;
  m_bFinishing = true;
  m_pLoadingShade->fadeinShadeAndCallBack(
      3.0f,
      [] {
        // The music plays on through the 3 second fade and stops just before the title scene,
        // which starts its own, is created.
        SoundEngine::GetInstance()->StopMusic(false, false);
        eng::Director::instance().replaceScene(GameStartLayer::createScene());
      },
      0.01f, 0.01f);
}

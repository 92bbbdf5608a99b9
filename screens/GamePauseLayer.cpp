/*
 * Builds the pause panel in one of two forms, a scene of its own for the battle or a child of the
 * title layer. Building starts the opening fade; from then on update() drives the veil by elapsed
 * time while the panel's timeline plays beside it. A leaving button records the exit kind and
 * starts fadeOut(); once that fade has run its length, a short timer calls the method that really
 * leaves. The sound and help buttons flip a setting in GlobalOperationsManager and leave the panel
 * open.
 */
#include "screens/GamePauseLayer.h"

#include <algorithm>

#include "app/GlobalOperationsManager.h"
#include "common/GameNotifications.h"
#include "engine/core/Log.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/graphics/Sprite.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Button.h"
#include "screens/ScreenSound.h"

namespace {
constexpr const char* kBattleFile = "UI/PauseMenu/PauseMenu.csb";
constexpr const char* kTitleFile = "UI/PauseMenu/LoginMenu.csb";
constexpr float kFadeLength = 0.5f;
constexpr float kLeaveDelay = 0.1f;

// Both files share these nodes and animations; the replay button is declared for the battle file
// alone. Paths here start at the panel's root, while initPauseLayer() looks them up from "body".
void declarePanel(eng::AssetContract& c, const char* file, bool replay) {
  auto& f = c.file(file);
  f.node("body/backBtnRoot/continueBtn", eng::NodeKind::BUTTON)
      .node("body/soundBtnRoot/soundBtn", eng::NodeKind::BUTTON)
      .node("body/soundBtnRoot/sound2", eng::NodeKind::SPRITE)
      .node("body/soundBtnRoot/sound1", eng::NodeKind::SPRITE)
      .node("body/hallBtnRoot/hallBtn", eng::NodeKind::BUTTON)
      .node("body/helpBtnRoot/helpBtn", eng::NodeKind::BUTTON)
      .node("body/helpBtnRoot/help2", eng::NodeKind::SPRITE)
      .node("body/helpBtnRoot/help1", eng::NodeKind::SPRITE)
      .animation("appear")
      .animation("disAppear")
      .animation("backDisAppear");
  if (replay) f.node("body/replayBtnRoot/repeatBtn", eng::NodeKind::BUTTON);
}
}  // namespace

ASSET_CONTRACT(pauseMenu) {
  declarePanel(c, kBattleFile, true);
  declarePanel(c, kTitleFile, false);
}

int GamePauseLayer::s_destFadeAlpha = 150;

// Passes inBattle as true outright: the two-argument create() derives it from the picture, so a
// null picture would give the title form, which leaves by a notification instead of popping this
// scene.
eng::Scene* GamePauseLayer::scene(eng::RenderTexture* picture, const eng::Vec2& position) {
  eng::Scene* s = eng::Scene::create();
  s->setName("GamePauseLayer");
  if (GamePauseLayer* layer = create(picture, position, true)) s->addChild(layer, 1);
  return s;
}

GamePauseLayer* GamePauseLayer::create(eng::RenderTexture* picture, const eng::Vec2& position, bool inBattle) {
  return eng::createAndInit<GamePauseLayer>(picture, position, inBattle);
}

bool GamePauseLayer::init(eng::RenderTexture* picture, const eng::Vec2& position, bool inBattle) {
  if (!Layer::init()) return false;
  m_bInBattle = inBattle;
  initPauseLayer(picture, position);
  return true;
}

void GamePauseLayer::initPauseLayer(eng::RenderTexture* picture, const eng::Vec2& position) {
  const char* file = m_bInBattle ? kBattleFile : kTitleFile;
  // Without a picture the battle form still opens, with nothing frozen behind the veil. The sprite
  // is added before the veil and the panel so that both draw over it.
  if (m_bInBattle && picture && picture->getTexture()) {
    const eng::Size vis = eng::Director::instance().getVisibleSize();
    auto* frozen = eng::Sprite::createWithTexture(picture->getTexture());
    frozen->setFlippedY(true);
    frozen->setPosition(vis.width / 2, vis.height / 2);
    addChild(frozen);
  }
  m_pVeil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 0), 1280, 720);
  m_pVeil->setPosition(0, 0);
  addChild(m_pVeil);

  m_pPanel = eng::StudioLoader::createNode(file);
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pPanel->setScaleX(m_pPanel->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  addChild(m_pPanel);
  m_pPanel->setPosition(position);
  m_pPanelTimeline = eng::StudioLoader::createTimeline(file);
  m_pPanel->runAction(m_pPanelTimeline);

  eng::Node* body = m_pPanel->getChildByName("body");
  // A button that is missing or of another type costs a warning and its own function; the rest of
  // the menu still works.
  auto hook = [this, body](const char* path) {
    auto* b = body ? dynamic_cast<eng::ui::Button*>(body->getChildByPath(path)) : nullptr;
    if (!b) {
      eng::logWarn("pause menu: no button %s", path);
      return;
    }
    b->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType k) { btnRespondEvent(s, k); });
  };
  hook("backBtnRoot/continueBtn");
  hook("soundBtnRoot/soundBtn");
  hook("hallBtnRoot/hallBtn");
  hook("helpBtnRoot/helpBtn");
  // The root is tested first because the title form is not expected to have it; hooking it
  // regardless would log a warning there.
  if (body && body->getChildByName("replayBtnRoot")) hook("replayBtnRoot/repeatBtn");

  if (body) {
    m_pSoundOn = body->getChildByPath("soundBtnRoot/sound2");
    m_pSoundOff = body->getChildByPath("soundBtnRoot/sound1");
    m_pHelpOn = body->getChildByPath("helpBtnRoot/help2");
    m_pHelpOff = body->getChildByPath("helpBtnRoot/help1");
  }
  auto* g = GlobalOperationsManager::getInstance();
  showPair(m_pSoundOn, m_pSoundOff, g->getIsPlayMusic());
  showPair(m_pHelpOn, m_pHelpOff, g->getIsOpenHelpGuide());

  // fadeIn() plays "appear", so the timeline must already be created and attached. The two calls
  // after it are reversed in update() when the closing fade ends.
  fadeIn();
  GlobalOperationsManager::setIsPauseMenu(true);
  GlobalOperationsManager::controlSound(false, false);
}

void GamePauseLayer::showPair(eng::Node* on, eng::Node* off, bool isOn) {
  if (on) on->setVisible(isOn);
  if (off) off->setVisible(!isOn);
}

void GamePauseLayer::onEnter() {
  Layer::onEnter();
  scheduleUpdate();
}

void GamePauseLayer::onExit() {
  unscheduleUpdate();
  Layer::onExit();
}

void GamePauseLayer::fadeIn() {
  m_bFadingIn = true;
  m_bFadingOut = false;
  m_fFadeTime = 0;
  m_fFadeLength = kFadeLength;
  if (m_pPanelTimeline) m_pPanelTimeline->play("appear", false);
}

// Reads m_iExitKind to choose the animation, so callers set it first. Clearing m_bCanTouch, which
// nothing sets again, makes the choice final: a later press can neither restart the fade nor
// change the exit.
void GamePauseLayer::fadeOut() {
  m_bFadingIn = false;
  m_bFadingOut = true;
  m_fFadeTime = 0;
  m_fFadeLength = kFadeLength;
  const bool toBlack = m_iExitKind == kHall || m_iExitKind == kReplay;
  if (m_pPanelTimeline) m_pPanelTimeline->play(toBlack ? "backDisAppear" : "disAppear", false);
  m_bCanTouch = false;
}

// The opacity is computed before dt is added, so a fade's first step draws its starting value.
// With the default target of 150, 0.25 of the 0.5 seconds gives 0.5 * 150 = 75.
void GamePauseLayer::update(float dt) {
  const float a = float(s_destFadeAlpha);
  // s_destFadeAlpha is a public int that can be set to anything, so the value is clamped before
  // the cast to a byte could wrap it.
  auto setVeil = [this](float v) { m_pVeil->setOpacity(uint8_t(std::clamp(int(v), 0, 255))); };
  if (m_bFadingIn) {
    setVeil(m_fFadeTime / m_fFadeLength * a);
    m_fFadeTime += dt;
    if (m_fFadeTime > m_fFadeLength) {
      m_bFadingIn = false;
      setVeil(a);  // the last step lands short of the target; the open panel shows the full veil
    }
  } else if (m_bFadingOut) {
    const float t = m_fFadeTime / m_fFadeLength;
    // Continue clears the veil towards 0; the other exits darken it towards 255. Halfway, continue
    // gives 150 - 75 = 75 and the others 150 + 0.5 * 105 = 202.5, cut to 202.
    setVeil(m_iExitKind == kContinue ? a - t * a : a + t * (255 - a));
    m_fFadeTime += dt;
    if (m_fFadeTime > m_fFadeLength) {
      m_bFadingOut = false;
      // Replay leaves by the same method as continue; what marks it for the battle is the
      // setIsRePlay(true) made at the press.
      if (m_iExitKind == kHall)
        scheduleOnce([this](float t) { returnStartScene(t); }, kLeaveDelay, "returnStartScene");
      else
        scheduleOnce([this](float t) { returnMainScene(t); }, kLeaveDelay, "returnMainScene");
      GlobalOperationsManager::setIsPauseMenu(false);
      GlobalOperationsManager::controlSound(true, false);
    }
  }
}

// The button's parent is scaled, not the button, so everything under that root shrinks with the
// press. A press acts on ENDED; CANCELED only restores the size.
void GamePauseLayer::btnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind) {
  auto* button = dynamic_cast<eng::ui::Button*>(sender);
  if (!m_bCanTouch || !button) return;
  eng::Node* root = button->getParent();
  using K = eng::ui::Widget::TouchEventType;
  switch (kind) {
    case K::BEGAN:
      if (root) root->setScale(0.9f);
      return;
    case K::CANCELED:
      if (root) root->setScale(1.0f);
      return;
    case K::MOVED:
      return;
    case K::ENDED:
      break;
  }
  if (root) root->setScale(1.0f);
  auto* g = GlobalOperationsManager::getInstance();
  const std::string& name = button->getName();
  if (name == "continueBtn") {
    playScreenSound(109);
    m_iExitKind = kContinue;
    fadeOut();
  } else if (name == "soundBtn") {
    // Every sound waits for the music switch: "off" plays before it goes
    // off, "on" after it is on.
    const bool wasOn = g->getIsPlayMusic();
    if (wasOn) playScreenSound(111);
    g->setIsPlayMusic(!wasOn);
    if (!wasOn) playScreenSound(110);
    showPair(m_pSoundOn, m_pSoundOff, !wasOn);
  } else if (name == "hallBtn") {
    playScreenSound(120);
    m_iExitKind = kHall;
    fadeOut();
  } else if (name == "repeatBtn") {
    playScreenSound(121);
    m_iExitKind = kReplay;
    g->setIsRePlay(true);
    fadeOut();
  } else if (name == "helpBtn") {
    const bool wasOn = g->getIsOpenHelpGuide();
    playScreenSound(wasOn ? 112 : 113);
    g->setIsOpenHelpGuide(!wasOn, true);
    showPair(m_pHelpOn, m_pHelpOff, !wasOn);
  }
}

// m_bLeft is shared with returnStartScene(), so whichever runs first is the one that leaves; a
// second popScene() would take away another scene as well.
void GamePauseLayer::returnMainScene(float) {
  if (m_bLeft) return;
  m_bLeft = true;
  if (m_bInBattle) {
    eng::Director::instance().popScene();
  } else {
    eng::NotificationCenter::instance().postNotification(GameNotifications::pauseLayerOut,
                                                         eng::StringObject::create("return"));
  }
}

void GamePauseLayer::returnStartScene(float) {
  if (m_bLeft) return;
  m_bLeft = true;
  if (m_bInBattle) {
    // Set before the pop, so that the flag is in place by the time the battle scene is on top
    // again.
    GlobalOperationsManager::getInstance()->setIsReturn(true);
    eng::Director::instance().popScene();
  } else {
    eng::NotificationCenter::instance().postNotification(GameNotifications::pauseLayerOut,
                                                         eng::StringObject::create("exit"));
  }
}

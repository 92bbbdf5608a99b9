/*
 * Builds the battle interface for one level, runs its round clock, and passes the world layer's
 * calls on to the sword tray and the sword buttons. newLevelStart creates the nodes,
 * newLevelScheduleStart sets the clock ticking, and curLevelOver stops it and clears the level.
 * The clock keeps no time variable: each tick reads the elapsed time from the bar's percent and
 * writes it back. Events leave as notifications, and their observers may end the level in the
 * middle of a tick. The cancel circle joins a distance record, which decides whether a finger
 * cancels, to a timeline whose current frame stands for the button's state.
 */
#include "hud/MainScreenUILayer.h"

#include <cmath>
#include <cstdlib>

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "common/Areas.h"
#include "common/GameNotifications.h"
#include "common/ScreenRouter.h"
#include "engine/core/Log.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/LoadingBar.h"
#include "hud/SwordsBtnUI.h"
#include "hud/SwordsLightUI.h"

namespace {

constexpr const char* kUIFile = "UI/UILayer.csb";
constexpr const char* kClockImage = "CustomResource/Help/timeProgress.png";
constexpr const char* kSparkFile = "UI/TimePlist.csb";
constexpr const char* kHaloFile = "Effects/Halo/halo.csb";
constexpr const char* kCancelFile = "UI/CancelBtn/CancelBtn.csb";
// Starting, stopping and querying the clock all go through this key, so the three calls must keep
// using the same one.
constexpr const char* kClockKey = "updateLevelClock";

constexpr float kScreenWidth = 1280, kScreenHeight = 720;
constexpr float kClockHeight = 10;
constexpr uint8_t kClockOpacity = 220;
constexpr int kClockZ = 5, kSparkZ = 6;
constexpr float kSparkParkedY = 1000;  // off screen until the clock runs
constexpr float kSizeMarker = 50;      // a size node of scale 1 stands for 50 units
constexpr float kPauseWideShift = 30;
// The bar's percent is the clock's state. Its float rounding over a round
// stays far below a millisecond, so a round ends on the first frame that
// passes 8 s by more than this: at 1/60 s a frame, the 481st.
constexpr float kRoundSlack = 1e-3f;

void post(const char* name, eng::Ref* payload = nullptr) {
  eng::NotificationCenter::instance().postNotification(name, payload);
}

bool wideScreen() { return GlobalOperationsManager::s_is21SceneRatio; }

}  // namespace

// Names the files, nodes and animations that the code below looks up by string. A name changed in
// one place has to change in the other.
ASSET_CONTRACT(hud) {
  c.file(kUIFile).node("pauseBtn", eng::NodeKind::BUTTON);
  c.file(kClockImage);
  c.file(kSparkFile).node("body/Particle_1", eng::NodeKind::PARTICLE);
  c.file(kHaloFile).animation("appear");
  c.file(kCancelFile)
      .node("body/size", eng::NodeKind::SIZE)
      .animation("disAppear")
      .animation("appear")
      .animation("touchIn")
      .animation("touchOut");
}

MainScreenUILayer* MainScreenUILayer::create(LevelKind area, int level) {
  return eng::createWith(&MainScreenUILayer::initWithLevel, area, level);
}

// Area and level are ignored here; they take effect in newLevelStart, which must run before there
// is any interface to show.
bool MainScreenUILayer::initWithLevel(LevelKind, int) {
  if (!Layer::init()) return false;
  m_roundSound.Init(40, true);
  m_cancelSound.Init(117, true);
  m_pauseSound.Init(108, true);
  return true;
}

// Runs again when the battle comes back from the pause scene, which is how the button hidden by
// pauseClickEvent becomes visible again.
void MainScreenUILayer::onEnter() {
  Layer::onEnter();
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::addEnemySoul,
                                                  [this](eng::Ref* p) { addEnemySoul(p); });
  if (m_pPauseBtn) m_pPauseBtn->setVisible(true);
}

void MainScreenUILayer::onExit() {
  // The observer's lambda holds a bare pointer to this layer, so it must be gone before the layer
  // can be destroyed.
  eng::NotificationCenter::instance().removeAllObservers(this);
  Layer::onExit();
}

// ---------------------------------------------------------------- level

int MainScreenUILayer::initialSwordLights(LevelKind area, int level) {
  if (!isArea(area)) return 0;
  const std::vector<int>& cells = areaDef(area).startCells;
  // Levels count from 1: with three entries, level 3 reads cells[2] and level 4 gives 0. The test
  // for level >= 1 comes first because a negative level cast to size_t would become huge.
  return (level >= 1 && size_t(level) <= cells.size()) ? cells[size_t(level) - 1] : 0;
}

std::vector<SwordPropertyKind> MainScreenUILayer::allowedSwordLights(LevelKind area) {
  const AreaDef& a = areaDef(area);
  std::vector<SwordPropertyKind> kinds = {e_normalProperty};
  if (a.fireCells) kinds.push_back(e_fireProperty);
  if (a.iceCells) kinds.push_back(e_iceProperty);
  return kinds;
}

void MainScreenUILayer::newLevelStart(LevelKind area, int level) {
  // Has to come first: it creates the tray and button objects used below. They are new for each
  // level, so the click permission stored in this layer is handed over again at the end.
  initUI();
  m_pSwordsLightUI->initStart(allowedSwordLights(area), initialSwordLights(area, level));
  m_pSwordsBtnUI->start(area, m_pUIRoot);
  m_pSwordsBtnUI->setCanClick(m_bCanClick);
}

void MainScreenUILayer::initUI() {
  if (m_pUIRoot) m_pUIRoot->removeFromParent();
  if (m_pSwordsLightUI) m_pSwordsLightUI->removeFromParent();
  if (m_pSwordsBtnUI) m_pSwordsBtnUI->removeFromParent();
  // The button lived in the root just removed. Clearing the pointer keeps it from dangling, and it
  // stays null if the new root has no such button.
  m_pPauseBtn = nullptr;

  m_pUIRoot = eng::StudioLoader::createNode(kUIFile);
  addChild(m_pUIRoot);
  m_pSwordsLightUI = SwordsLightUI::create(m_pUIRoot);
  addChild(m_pSwordsLightUI);
  m_pSwordsBtnUI = SwordsBtnUI::create(m_pUIRoot);
  addChild(m_pSwordsBtnUI);
  initLevelClock();
  initCancelShootBtn();

  m_pPauseBtn = dynamic_cast<eng::ui::Widget*>(m_pUIRoot->getChildByName("pauseBtn"));
  // Tray, sword buttons, clock and cancel button are already built at this point, so a missing
  // pause button costs nothing else.
  if (!m_pPauseBtn) {
    eng::logWarn("%s: no button \"pauseBtn\"; the battle has no pause button", kUIFile);
    return;
  }
  m_pPauseBtn->setTouchEnabled(true);
  m_pPauseBtn->addClickEventListener([this](eng::Ref* sender) { pauseClickEvent(sender); });
  // The node was freshly loaded above, so the factor and the shift are applied once and do not add
  // up from level to level.
  if (wideScreen()) {
    m_pPauseBtn->setScaleX(m_pPauseBtn->getScaleX() * GlobalOperationsManager::s_fFixRatio);
    m_pPauseBtn->setPositionX(m_pPauseBtn->getPositionX() + kPauseWideShift);
  }
}

void MainScreenUILayer::initLevelClock() {
  if (m_pLevelClock) m_pLevelClock->removeFromParent();  // a level started twice without its end
  m_pLevelClock = eng::ui::LoadingBar::create(kClockImage, 100);
  m_pLevelClock->setDirection(eng::ui::LoadingBar::Direction::RIGHT);
  // Pinned by its top right corner to (1280, 720); with the scale below, the full bar covers x
  // from 0 to 1280 and y from 710 to 720.
  m_pLevelClock->setAnchorPoint(eng::Vec2(1, 1));
  m_pLevelClock->setPosition(kScreenWidth, kScreenHeight);
  // The picture is one pixel: the bar runs along the whole top edge.
  m_pLevelClock->setScale(kScreenWidth, kClockHeight);
  m_pLevelClock->setOpacity(kClockOpacity);
  addChild(m_pLevelClock, kClockZ);

  // Built when absent: curLevelOver drops the halo, while a level started again without that call
  // keeps the one it has. It sits at the bar's anchor, the top right corner.
  if (!m_pHalo) {
    m_pHalo = eng::StudioLoader::createNode(kHaloFile);
    m_pHalo->setPosition(m_pLevelClock->getPosition());
    m_pHaloTimeline = eng::StudioLoader::createTimeline(kHaloFile);
    m_pHalo->runAction(m_pHaloTimeline.get());
    m_pHaloTimeline->play("appear", false);
    addChild(m_pHalo, kClockZ);
  }

  if (!m_pTimeSpark) {
    m_pTimeSpark = eng::StudioLoader::createNode(kSparkFile);
    // FREE leaves emitted particles where they were born, so the moving spark draws a trail
    // instead of dragging its particles along.
    if (auto* ps = dynamic_cast<eng::ParticleSystem*>(m_pTimeSpark->getChildByPath("body/Particle_1")))
      ps->setPositionType(eng::ParticleSystem::PositionType::FREE);
    addChild(m_pTimeSpark, kSparkZ);
  }
  // Kept across levels, but parked until this level's clock runs.
  m_pTimeSpark->setPosition(m_pLevelClock->getPositionX(), kSparkParkedY);
}

void MainScreenUILayer::newLevelScheduleStart() {
  schedule([this](float dt) { updateLevelClock(dt); }, kClockKey);
  SoundEngine::GetInstance()->SwitchMusic(1);
  post(GameNotifications::switchUpdateBar, eng::StringObject::create("true"));
}

// The bar keeps its percent, so starting the clock again without initLevelClock continues the
// interrupted round.
void MainScreenUILayer::stopTimeRound() {
  unschedule(kClockKey);
  post(GameNotifications::switchUpdateBar, eng::StringObject::create("false"));
}

bool MainScreenUILayer::isClockRunning() const { return isScheduled(kClockKey); }

void MainScreenUILayer::updateLevelClock(float dt) {
  if (!m_pLevelClock) return;
  eng::RefPtr<eng::ui::LoadingBar> bar(m_pLevelClock);  // observers below may tear the level down
  // Percent back to seconds: at 75 percent, 2 s have passed; a frame of 0.5 s makes it 2.5 s, and
  // the bar is then set to 68.75. A single frame of 20 s still ends just one round.
  float elapsed = (100 - bar->getPercent()) / 100 * kRoundTime + dt;
  if (elapsed > kRoundTime + kRoundSlack) {
    // The round is over; whatever the frame carried beyond it is dropped.
    m_roundSound.Play();
    // Observers run inside this call and may reach curLevelOver, which clears the members. That is
    // why the pointers used after it are tested again.
    post(GameNotifications::enemyRoundComp);
    if (m_pSwordsLightUI) m_pSwordsLightUI->addLight(true);
    if (m_pHaloTimeline) m_pHaloTimeline->play("appear", false);
    post(GameNotifications::refreshBar);
    post(GameNotifications::switchUpdateBar, eng::StringObject::create("true"));
    elapsed = 0;
  }
  // 0.125 is 1 / kRoundTime and must change together with it.
  bar->setPercent(100 - elapsed * 0.125f * 100);
  // If an observer removed or replaced the clock, the spark is left where it is. Otherwise it
  // follows the burning end: x is 0 at 100 percent, 320 at 75 and 1280 at 0.
  if (m_pTimeSpark && m_pLevelClock == bar.get())
    m_pTimeSpark->setPosition(bar->getPositionX() - bar->getPercent() / 100 * kScreenWidth, bar->getPositionY());
}

void MainScreenUILayer::curLevelOver() {
  // The tick is stopped before its bar is removed. The UI root, tray and buttons remain, the
  // latter two emptied, until the next initUI replaces them.
  stopTimeRound();
  if (m_pSwordsLightUI) m_pSwordsLightUI->clear();
  if (m_pSwordsBtnUI) m_pSwordsBtnUI->clear();
  if (m_pLevelClock) m_pLevelClock->removeFromParentAndCleanup(true);
  if (m_pHalo) m_pHalo->removeFromParentAndCleanup(true);
  if (m_pCancelBtn) m_pCancelBtn->removeFromParentAndCleanup(true);
  m_pLevelClock = nullptr;
  m_pHalo = nullptr;
  m_pHaloTimeline = nullptr;
  m_pCancelBtn = nullptr;
  m_pCancelTimeline = nullptr;
}

void MainScreenUILayer::setCanClick(bool on) {
  m_bCanClick = on;
  if (m_pSwordsBtnUI) m_pSwordsBtnUI->setCanClick(on);
}

// ---------------------------------------------------------------- cancel button

void MainScreenUILayer::initCancelShootBtn() {
  if (m_pCancelBtn) m_pCancelBtn->removeFromParent();
  m_pCancelBtn = eng::StudioLoader::createNode(kCancelFile);
  m_pCancelTimeline = eng::StudioLoader::createTimeline(kCancelFile);
  m_pCancelBtn->runAction(m_pCancelTimeline.get());
  // Puts the current frame into the "disAppear" range, so cancelBtnDisable finds the button
  // already dismissed and does not replay the fade.
  m_pCancelTimeline->play("disAppear", false);
  // Every animation that ends applies the shown flag, so a fade-out asked for
  // by setCancelBtnVisable(false) during "appear" ends hidden.
  m_pCancelTimeline->setLastFrameCallFunc([this] { doSetVisiable(); });
  m_bCancelShown = false;
  m_pCancelBtn->setVisible(false);
  m_pCancelBtn->setPosition(kCancelX, kCancelY);
  if (wideScreen()) m_pCancelBtn->setScaleX(m_pCancelBtn->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  addChild(m_pCancelBtn);

  if (eng::Node* size = m_pCancelBtn->getChildByPath("body/size")) {
    // A marker scaled to 1.2 gives a radius of 60. The marker's own scale is read, so the
    // wide-screen factor on its parent does not alter the radius.
    m_fCancelRadius = kSizeMarker * size->getScaleX();
  } else {
    eng::logWarn("%s: no size node \"body/size\"; the cancel radius is %g", kCancelFile, kSizeMarker);
    m_fCancelRadius = kSizeMarker;
  }
  m_fFarthestDistance = 0;
}

bool MainScreenUILayer::touchCancelBtn(const eng::Vec2& point) {
  const eng::Vec2 centre = m_pCancelBtn ? m_pCancelBtn->getPosition() : eng::Vec2(kCancelX, kCancelY);
  const float d = point.distance(centre);
  // Only a finger that has been outside the circle since the aim began can cancel.
  if (m_fFarthestDistance > m_fCancelRadius) return d < m_fCancelRadius;
  if (d > m_fFarthestDistance) m_fFarthestDistance = d;
  return false;
}

// Tells the button's state from the current frame, both ends of the range included. An unknown
// animation comes back with an empty name and counts as not playing.
bool MainScreenUILayer::cancelInside(const char* animation) const {
  if (!m_pCancelTimeline) return false;
  const eng::AnimationInfo a = m_pCancelTimeline->getAnimationInfo(animation);
  if (a.name.empty()) return false;
  const int f = m_pCancelTimeline->getCurrentFrame();
  return f >= a.startIndex && f <= a.endIndex;
}

void MainScreenUILayer::cancelBtnHighLight() {
  if (!m_pCancelTimeline) return;
  // The finger rests on the button: it stays shown (an earlier
  // setCancelBtnVisable(false) of this move must not hide it).
  m_bCancelShown = true;
  m_pCancelBtn->setVisible(true);
  // Called repeatedly while the finger rests, this keeps the sound and the animation from
  // restarting on each call.
  if (cancelInside("touchIn")) return;
  m_cancelSound.Play();
  m_pCancelTimeline->play("touchIn", false);
}

void MainScreenUILayer::cancelBtnStand() {
  if (!m_pCancelTimeline) return;
  if (cancelInside("touchIn")) {
    if (cancelInside("touchOut")) return;
    m_pCancelBtn->setVisible(true);
    m_pCancelTimeline->play("touchOut", false);
  } else if (!cancelInside("appear")) {
    m_pCancelTimeline->play("appear", false);
  }
}

void MainScreenUILayer::cancelBtnDisable() {
  // Reset ahead of the early return, so the next aim must leave the circle anew even when no
  // animation is needed.
  m_fFarthestDistance = 0;
  if (!m_pCancelTimeline || cancelInside("disAppear")) return;
  m_pCancelTimeline->play("disAppear", false);
  m_pCancelTimeline->setLastFrameCallFunc([this] { doSetVisiable(); });
}

void MainScreenUILayer::setCancelBtnVisable(bool on) {
  m_bCancelShown = on;
  if (!on && cancelInside("appear")) return;  // the end of "appear" applies it
  doSetVisiable();
}

void MainScreenUILayer::doSetVisiable() {
  if (m_pCancelBtn) m_pCancelBtn->setVisible(m_bCancelShown);
}

// ---------------------------------------------------------------- forwarding

SwordPropertyKind MainScreenUILayer::getCurSwordLight() const {
  return m_pSwordsLightUI ? m_pSwordsLightUI->getCurKind() : kNoSwordLight;
}

void MainScreenUILayer::removeSwordLight() {
  if (m_pSwordsLightUI) m_pSwordsLightUI->removeLight();
}

void MainScreenUILayer::sendSwordsGrooveNum() {
  if (m_pSwordsLightUI) m_pSwordsLightUI->sendSwordsGrooveNum();
}

SwordsKind MainScreenUILayer::getCurSwordsKind() const {
  return m_pSwordsBtnUI ? m_pSwordsBtnUI->getChooseKind() : e_swords;
}

void MainScreenUILayer::popDownBtn(bool on) {
  if (m_pSwordsBtnUI) m_pSwordsBtnUI->popDownBtn(on);
}

// The soul count is static and outlives the buttons, so it is zeroed even when none exist.
void MainScreenUILayer::clearEnemySoul() {
  if (m_pSwordsBtnUI) m_pSwordsBtnUI->clearEnemySoul();
  else SwordsBtnUI::s_iSoulNum = 0;
}

eng::Vec2 MainScreenUILayer::getSoulContainerPos() const {
  return m_pSwordsBtnUI ? m_pSwordsBtnUI->getSoulContainerPos() : eng::Vec2();
}

void MainScreenUILayer::addEnemySoul(eng::Ref* payload) {
  auto* text = dynamic_cast<eng::StringObject*>(payload);
  const char* s = text ? text->getCString() : "";
  char* end = nullptr;
  const float amount = std::strtof(s, &end);
  // Rejects text without a number, trailing characters as in "3x", and infinities or NaN,
  // including overflow such as "1e99". A null payload or one of another type arrives here as ""
  // and is refused too.
  if (end == s || *end != '\0' || !std::isfinite(amount)) {
    eng::logWarn("addEnemySoul: payload \"%s\" is not a number; no soul added", s);
    return;
  }
  if (m_pSwordsBtnUI) m_pSwordsBtnUI->addEnemySoul(amount);
}

// ---------------------------------------------------------------- pause

void MainScreenUILayer::pauseClickEvent(eng::Ref*) {
  if (!m_bCanClick || !m_pPauseBtn) return;
  // Hidden before the picture is taken, so the frozen battle does not show it; it is shown again
  // at once if no pause scene can be made.
  m_pPauseBtn->setVisible(false);
  eng::Director& director = eng::Director::instance();
  eng::Node* battle = getScene() ? static_cast<eng::Node*>(getScene()) : director.getRunningScene();
  const eng::Size vis = director.getVisibleSize();
  eng::RenderTexture* picture = eng::RenderTexture::create(int(vis.width), int(vis.height));
  if (picture && battle) {
    picture->beginWithClear(0, 0, 0, 1);
    picture->renderNode(battle);
    picture->end();
  }
  eng::Scene* pause = ScreenRouter::makePauseMenu(picture, m_pPauseBtn->getWorldPosition());
  if (!pause) {
    m_pPauseBtn->setVisible(true);
    return;
  }
  m_pauseSound.Play();
  director.pushScene(pause);
}

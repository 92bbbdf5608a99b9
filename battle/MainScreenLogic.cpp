/*
 * Connects the player's touches and the physics contacts to the world layer of a battle.
 * initWithLevel just stores the level data and prepares a sound; the first onEnter builds the
 * touch layer, the world layer and the contact listener. Later entries check whether the player
 * asked to return to the title or to replay. A touch either steers the sword, aims a shot or gives
 * a reminder, depending on the world's shot state and two flags that last from one touch event to
 * the next.
 */
#include "battle/MainScreenLogic.h"

#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/MainScreenPictures.h"
#include "common/GameNotifications.h"
#include "common/ScreenRouter.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsContact.h"
#include "hud/SwordsBtnUI.h"
#include "swords/ControlLine.h"

int MainScreenLogic::m_curLayerstate = 0;

// The scene is the GameManager singleton, so an existing one is reused. The result is null if it
// could not be made.
eng::Scene* MainScreenLogic::createScene(LevelKind area, int levelCount, int level) {
  GameManager* scene = GameManager::getInstance();
  if (scene) scene->creatMainScene(area, levelCount, level);
  return scene;
}

MainScreenLogic* MainScreenLogic::create(LevelKind area, int levelCount, int level) {
  return eng::createWith(&MainScreenLogic::initWithLevel, area, levelCount, level);
}

bool MainScreenLogic::initWithLevel(LevelKind area, int levelCount, int level) {
  if (!Layer::init()) return false;
  m_eArea = area;
  m_iLevelCount = levelCount;
  m_iLevel = level;
  eng::logInfo("MainScreenLogic::init area %d, level count %d, level %d", int(area), levelCount, level);
  // Bound once here, so a touch only has to play it.
  m_noQiSound.Init(114, true);
  return true;
}

MainScreenLogic::~MainScreenLogic() {
  // Takes this layer out of the queries before it is gone, so nobody reaches it through them.
  MainScreenQueries::uninstall(this);
  if (m_pContactListener) {
    // The listener's callbacks capture this, so it must be removed before the layer goes. The
    // director is fetched through current() and tested, as there may be none at this point.
    if (eng::Director* d = eng::Director::current()) d->getEventDispatcher().removeEventListener(m_pContactListener);
    m_pContactListener->release();
  }
}

// A world set before the first onEnter is adopted by enterInit, which then creates none of its
// own.
void MainScreenLogic::setWorldLayerForTest(MainScreenPictures* world) { m_pWorldLayer = world; }

void MainScreenLogic::onEnter() {
  Layer::onEnter();
  // Only the first entry builds the children; coming back to this scene must not build them twice.
  if (m_bFirstEntry) {
    enterInit();
    return;
  }
  auto* g = GlobalOperationsManager::getInstance();
  if (g->getIsReturn()) {
    // Back to the title: cover the level at once and leave.
    addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), 1280, 720), 1000);
    // Halts the world before the scene is replaced.
    stopAllTarget();
    eng::Director::instance().replaceScene(ScreenRouter::makeTitle());
    // The soul count is static and would otherwise outlive this battle.
    SwordsBtnUI::s_iSoulNum = 0;
  } else if (g->getIsRePlay()) {
    eng::NotificationCenter::instance().postNotification(GameNotifications::pauseReplay);
    // Cleared so that a later entry does not replay again.
    g->setIsRePlay(false);
  }
}

void MainScreenLogic::enterInit() {
  m_pTouchLayer = MainScreenTouchLayer::create();
  m_pTouchLayer->setTouchListener(this);
  addChild(m_pTouchLayer);
  if (!m_pWorldLayer) {
    m_pWorldLayer = MainScreenPictures::create(m_eArea, m_iLevelCount, m_iLevel);
    if (m_pWorldLayer) addChild(m_pWorldLayer);
  } else if (!m_pWorldLayer->getParent()) {
    // A world supplied from outside may not have a parent yet; one that has is left where it is.
    addChild(m_pWorldLayer);
  }
  m_curLayerstate = 0;
  initCollision();
  m_bFirstEntry = false;
}

void MainScreenLogic::initCollision() {
  // One listener is enough; a second would report each contact twice.
  if (m_pContactListener) return;
  // Every reported pair goes to the world layer's handlers (battle/ContactTable.h)
  // and then follows the collision table.
  m_pContactListener = eng::EventListenerPhysicsContact::create();
  // Balanced by the release in the destructor, which still needs the pointer to remove the
  // listener.
  m_pContactListener->retain();
  m_pContactListener->onContactBegin = [this](eng::PhysicsContact& c) {
    if (m_pWorldLayer) m_pWorldLayer->dealContactBegin(c.getShapeA()->getBody(), c.getShapeB()->getBody());
    return true;
  };
  m_pContactListener->onContactPreSolve = [](eng::PhysicsContact&, eng::PhysicsContactPreSolve&) { return true; };
  m_pContactListener->onContactSeparate = [this](eng::PhysicsContact& c) {
    if (m_pWorldLayer) m_pWorldLayer->dealContactSeparate(c.getShapeA()->getBody(), c.getShapeB()->getBody());
  };
  eng::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(m_pContactListener, 1);
}

// ---------------------------------------------------------------- getters

eng::Vec2 MainScreenLogic::getHeroPos() const { return m_pWorldLayer ? m_pWorldLayer->getHeroPos() : eng::Vec2(); }
// Without a world layer, the getters here answer with a zero position or 0, and the calls below do
// nothing.
eng::Vec2 MainScreenLogic::getSoulContainerPos() const {
  return m_pWorldLayer ? m_pWorldLayer->getSoulContainerPos() : eng::Vec2();
}
eng::Vec2 MainScreenLogic::getElevatorPos() const {
  return m_pWorldLayer ? m_pWorldLayer->getElevatorPos() : eng::Vec2();
}
int MainScreenLogic::getElevatorLevel() const { return m_pWorldLayer ? m_pWorldLayer->getElevatorLevel() : 0; }
int MainScreenLogic::getCurEnemyNum() const { return m_pWorldLayer ? m_pWorldLayer->getCurEnemyNum() : 0; }
void MainScreenLogic::addElevatorCoordinateOb(eng::Node* n) {
  if (m_pWorldLayer) m_pWorldLayer->addElevatorCoordinateOb(n);
}
void MainScreenLogic::removeElevatorCoordinateOb(eng::Node* n) {
  if (m_pWorldLayer) m_pWorldLayer->removeElevatorCoordinateOb(n);
}
void MainScreenLogic::stopAllTarget() {
  if (m_pWorldLayer) m_pWorldLayer->targetStopWhileLevelReplace();
}

// ---------------------------------------------------------------- touches

void MainScreenLogic::steer(const moveVec2& r) {
  // The sword is sent to a point above the finger, by the height of the control point. With point
  // (400, 200), offset (10, 0) and height h, the target is (410, 200 + h), and the line is drawn
  // from (400, 200) along (10, h). The caller must have checked m_pWorldLayer.
  const eng::Vec2 lead(0, ControlLine::s_ControlPointHeight);
  const eng::Vec2 target = r.point + r.offset + lead;
  if (!m_pWorldLayer->driveSword(target, lead)) m_pWorldLayer->hideControlLine();
  else m_pWorldLayer->drawDriveLine(r.point, r.offset + lead);
}

void MainScreenLogic::onTouchesBegan(const std::vector<moveVec2>& touches) {
  // The empty test protects front(); touches during a level replacement are ignored.
  if (touches.empty() || !m_pWorldLayer || m_pWorldLayer->getIsReplacLevel()) return;
  const moveVec2& r = touches.front();
  // Steering is for the time when no shot is ready; otherwise the touch aims, if there is a sword
  // light to shoot.
  if (m_pWorldLayer->getShotState() != MainScreenPictures::e_shotReady) {
    steer(r);
  } else if (m_pWorldLayer->haveSwordLight()) {
    m_pWorldLayer->drawShootLine(r.point, r.offset);
    m_bAiming = true;
  } else {
    m_noQiSound.Play();
    m_pWorldLayer->drawNotShootRemind(r.point);
    // Stays set until the touch ends, so that moving the finger neither draws a shoot line nor
    // steers.
    m_bNoQiTouch = true;
    m_bAiming = false;
  }
}

void MainScreenLogic::onTouchesMoved(const std::vector<moveVec2>& touches) {
  if (touches.empty() || !m_pWorldLayer || m_pWorldLayer->getIsReplacLevel()) return;
  const moveVec2& r = touches.front();
  // A result of 0 turns the move into steering. During a reminder touch the && stops before the
  // call, so no line is drawn at all.
  if (!m_bNoQiTouch && m_pWorldLayer->drawShootLine(r.point, r.offset) == 0) {
    steer(r);
    return;
  }
  // While aiming, the line just drawn has to stay; otherwise leftover lines are hidden.
  if (!m_bAiming) {
    m_pWorldLayer->hideControlLine();
    m_pWorldLayer->hideCancelBtnLine();
  }
}

void MainScreenLogic::onTouchesEnded(const std::vector<moveVec2>& touches) {
  if (touches.empty()) return;
  if (m_pWorldLayer) {
    // The subtitle takes the raw touches; rebuild them from the records.
    std::vector<eng::RefPtr<eng::Touch>> keep;
    // These bare pointers are valid only as long as keep holds the touches.
    std::vector<eng::Touch*> raw;
    for (const auto& r : touches) {
      keep.emplace_back(eng::Touch::create(r.id, r.point));
      raw.push_back(keep.back().get());
    }
    // Comes before the level-replacement test below, since a subtitle is up during a level change
    // and would otherwise get no taps.
    m_pWorldLayer->checkLevelSubClick(raw);
  }
  if (!m_pWorldLayer || m_pWorldLayer->getIsReplacLevel()) return;
  const moveVec2& r = touches.front();
  if (m_pWorldLayer->getShotState() == MainScreenPictures::e_shotReady && m_bAiming) {
    // If shootSword returns false, m_bAiming stays set.
    if (m_pWorldLayer->shootSword(r.point)) m_bAiming = false;
  }
  // The reminder ends with the touch, so the next one is judged afresh.
  m_bNoQiTouch = false;
  m_pWorldLayer->hideControlLine();
}

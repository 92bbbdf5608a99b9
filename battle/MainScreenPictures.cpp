/*
 * Builds the battlefield and runs a battle from the first level to the scene that follows it.
 * initWithLevel creates the managers, loads the background and HUD, then prepares the first level;
 * later levels go through the same curLevelOverWithDarkScreen. After that, notifications drive the
 * flow: a level start opens the hero's round, a launch uses it up, the enemy round follows, and a
 * level's end leads to the next level or out of the scene. m_iShotState ties this to touches:
 * aiming and launching need e_shotReady, steering needs a launched sword, and e_shotNoInput blocks
 * all three between levels.
 */
#include "battle/MainScreenPictures.h"

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "battle/LevelChangeManager.h"
#include "common/Areas.h"
#include "common/CollisionMaskManager.h"
#include "common/EffectsManager.h"
#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "common/LoadingShade.h"
#include "common/ScreenRouter.h"
#include "common/TileMapManager.h"
#include "enemies/EnemyManager.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "hud/HelpGuideLayer.h"
#include "hud/MainScreenUILayer.h"
#include "mechanisms/GameOrganManager.h"
#include "mechanisms/ObstaclesPlace.h"
#include "mechanisms/PropsManager.h"
#include "swords/ControlLine.h"
#include "swords/Hero.h"
#include "swords/SwordLightManager.h"
#include "swords/SwordsManager.h"
#include "swords/SwordsSubstitutesManager.h"

namespace {
// Effects of each kind built in the level's opening frames, so that the first hits read and build no studio file.
constexpr int kPreloadedEffects = 1;
eng::Vec2 windowCentre() {
  eng::Size s = eng::Director::instance().getWinSize();
  return {s.width / 2, s.height / 2};
}
}  // namespace

// The layer comes back autoreleased, so the caller must add it to a parent or retain it. A failed
// init deletes it and gives nullptr.
MainScreenPictures* MainScreenPictures::create(LevelKind area, int levelCount, int level) {
  auto* p = new MainScreenPictures();
  if (p->initWithLevel(area, levelCount, level)) {
    p->autorelease();
    return p;
  }
  delete p;
  return nullptr;
}

// The global coordinate node is cleared only while it still points at this layer's root. Another
// battle may have registered its own root by the time this one is destroyed, and that must stay in
// place.
MainScreenPictures::~MainScreenPictures() {
  auto* g = GlobalOperationsManager::getInstance();
  if (g->getScreenCoordinateNode() == m_pBattlefieldRoot) g->setScreenCoordinateNode(nullptr);
}

// ---------------------------------------------------------------- assembly

bool MainScreenPictures::initWithLevel(LevelKind area, int levelCount, int level) {
  if (!Layer::init()) return false;
  m_eArea = area;
  m_iLevelCount = levelCount;
  m_iStartLevel = level;

  GlobalOperationsManager::getInstance()->setLevelKind(area);
  addPhysicsBorder();

  m_pBattlefieldRoot = eng::Node::create();
  m_pBattlefieldRoot->setName("battlefieldRoot");
  addChild(m_pBattlefieldRoot);
  // The operations manager keeps this node as the screen's reference, and the destructor takes it
  // back.
  GlobalOperationsManager::getInstance()->setScreenCoordinateNode(m_pBattlefieldRoot);

  setMapFolderName(area);
  setBackGroundMusicName(area);

  m_pLevelManager = LevelChangeManager::create();
  m_pLevelManager->setCurLevelKind(area);
  m_pLevelManager->setCurLevel(level);
  m_pLevelManager->setTotalLevel(levelCount);
  addChild(m_pLevelManager, 500);

  eng::Node* root = m_pBattlefieldRoot;
  m_pSwordsManager = SwordsManager::create();
  root->addChild(m_pSwordsManager, 49);
  m_pSwordsManager->preloadStudioFilesOverFrames();
  m_pRangedWeaponsManager = RangedWeaponsManager::create();
  root->addChild(m_pRangedWeaponsManager, 51);
  m_pSubstitutesManager = SwordsSubstitutesManager::create();
  root->addChild(m_pSubstitutesManager, 40);
  // Effects, tile map and collision masks are shared instances that can outlive one battle, so
  // each is attached only when it has no parent yet.
  m_pEffectsManager = EffectsManager::getInstance();
  if (!m_pEffectsManager->getParent()) root->addChild(m_pEffectsManager, 60);
  m_pEffectsManager->preloadEffectsOverFrames(kPreloadedEffects);
  m_pSwordLightManager = SwordLightManager::create();
  root->addChild(m_pSwordLightManager, 40);
  m_pTileMapManager = TileMapManager::getInstance();
  if (!m_pTileMapManager->getParent()) root->addChild(m_pTileMapManager, 45);
  m_pHero = Hero::create();
  m_pHero->setPosition(0, 0);
  root->addChild(m_pHero, 47);
  // The hero must exist by now, because the enemy manager is given his node before any enemies are
  // generated.
  m_pEnemyManager = EnemyManager::create();
  m_pEnemyManager->setCurHeroNode(m_pHero);
  root->addChild(m_pEnemyManager, 48);
  m_pPropsManager = PropsManager::create();
  root->addChild(m_pPropsManager, 49);
  m_pObstaclesPlace = ObstaclesPlace::create();
  root->addChild(m_pObstaclesPlace, 50);
  m_pGameOrganManager = GameOrganManager::create();
  root->addChild(m_pGameOrganManager, 51);
  m_pMaskManager = CollisionMaskManager::getInstance();
  if (!m_pMaskManager->getParent()) addChild(m_pMaskManager, 1);

  // A level whose background changes loads it again in initLevel: the strip
  // (the costly part) is drawn there only.
  loadBG(area, level, !needChangeBG(area, level));
  // The HUD must be there before initLevel, which calls m_pUILayer without a null check while
  // stopping the old level and starting the new one.
  loadUI();
  initLevel();

  // Created after initLevel has already run once, which is why targetStopWhileLevelReplace checks
  // m_pControlLine for null.
  m_pControlLine = ControlLine::create();
  addChild(m_pControlLine, 200);
  m_pControlLine->clear();
  m_pControlLine->setVisible(false);

  m_thunderSound.Init(39, true);
  m_thunderSound.SetVolume(2.8f);
  m_gameOverSound.Init(118, true);
  m_summonSound.Init(77, true);
  return true;
}

// The border is an edge box around the centre of the visible area, well outside the screen. The
// added 1640 in width puts its sides 820 beyond the left and right screen edges; the added 1600 in
// height puts the others 800 beyond top and bottom. Its boundary tag and mask let contacts tell it
// from other bodies.
void MainScreenPictures::addPhysicsBorder() {
  const eng::Size vis = eng::Director::instance().getVisibleSize();
  const eng::Vec2 origin = eng::Director::instance().getVisibleOrigin();
  auto* body = eng::PhysicsBody::createEdgeBox(eng::Size(vis.width + 1600 + 40, vis.height + 1600),
                                               eng::kDefaultMaterial, 800);
  body->setDynamic(false);
  body->setTag(e_boundaryObject);
  CollisionMaskManager::getInstance()->setPhyObjectMask(body, e_boundaryMask);
  auto* node = eng::Node::create();
  node->setName("worldBorder");
  node->setPosition(origin.x + vis.width / 2, origin.y + vis.height / 2);
  node->setPhysicsBody(body);
  addChild(node);
}

void MainScreenPictures::setMapFolderName(LevelKind area) {
  m_sMapFolder = std::string("TiledMaps/") + areaDef(area).mapFolder + "/";
}

void MainScreenPictures::setBackGroundMusicName(LevelKind area) { m_iBackgroundMusic = areaDef(area).ambienceEvent; }

// Decides two things that must agree: whether initWithLevel leaves the strip out of its first
// background load, and whether loadLevel loads the background again with the strip.
bool MainScreenPictures::needChangeBG(LevelKind area, int level) { return areaBackgroundChanges(area, level); }

// Areas count from 1 in the stored progress, so the enum value 0 becomes 1. A value that is no
// area also counts as 1.
int MainScreenPictures::numOfCurBigLevel() const { return isArea(m_eArea) ? int(m_eArea) + 1 : 1; }

MainScreenPictures::MapOverride MainScreenPictures::s_mapOverride;
void MainScreenPictures::setLevelMapOverride(LevelKind area, int level, const std::string& path) {
  // The override is static and lasts across battles until it is replaced. An empty path clears it,
  // and mapFileForLevel tests the path first.
  s_mapOverride = {area, path.empty() ? 0 : level, path};
}

std::string MainScreenPictures::mapFileForLevel(int level) const {
  // Area and level must both match, so the other levels of the same battle keep their normal maps.
  if (!s_mapOverride.path.empty() && s_mapOverride.area == m_eArea && s_mapOverride.level == level)
    return s_mapOverride.path;
  return areaMapFile(m_eArea, level);
}

// ---------------------------------------------------------------- level start

void MainScreenPictures::loadUI() {
  m_pUILayer = MainScreenUILayer::create(m_eArea, m_iStartLevel);
  addChild(m_pUILayer, 100);
}

void MainScreenPictures::initLevel() {
  // Input stays blocked until onLevelStartComp opens the hero's first round.
  m_iShotState = e_shotNoInput;
  curLevelOverWithDarkScreen();
  m_pLevelManager->levelStart();
}

// Despite its name, this prepares the level that the level manager holds as current, for the first
// level as well as later ones. What is left of the old level is stopped before the new map is
// loaded, and the callers run levelStart afterwards.
void MainScreenPictures::curLevelOverWithDarkScreen() {
  targetStopWhileLevelReplace();
  // From here a hero's death counts again; onHeroDead ignores it while this flag is set.
  m_bLevelEnded = false;
  m_pHero->resetHP();
  const int level = m_pLevelManager->getCurLevel();
  m_areaSound.Init(m_iBackgroundMusic, true);
  m_areaSound.Play();
  if (SoundEngine* se = SoundEngine::GetInstance()) {
    se->PlayMusic();  // a battle entered other than from the area map starts it here
    se->SetMusicParam(m_eArea, level);
    se->SetAmbParam(m_eArea, level);
  }
  loadLevel();
  // The development start is applied in two halves around the HUD's level start; the flag tells
  // which side of newLevelStart the call is on.
  applyDevelopmentStart(true);
  m_pUILayer->newLevelStart(m_eArea, level);
  applyDevelopmentStart(false);
}

void MainScreenPictures::loadLevel() {
  const int level = m_pLevelManager->getCurLevel();
  loadMap(mapFileForLevel(level));
  // This load uses the default withStrip, so it draws the strip that initWithLevel left out for
  // such a level.
  if (needChangeBG(m_eArea, level)) loadBG(m_eArea, level);
  // Progress is recorded when a level is loaded, not when it is won.
  updateUserSmallLevelState();
}

void MainScreenPictures::loadMap(const std::string& path) {
  // The new map is set before anything is generated, and the hero group is read from it below.
  m_pTileMapManager->setTiledMap(path);
  m_pObstaclesPlace->obstaclesGenerate();
  m_pPropsManager->generateProps();
  m_pGameOrganManager->generateOrgans(m_pHero ? m_pHero->getPosNode() : nullptr);

  eng::TMXTiledMap* map = m_pTileMapManager->getTiledMap();
  eng::TMXObjectGroup* heroGroup = map ? map->getObjectGroup("hero") : nullptr;
  // Without a hero object the method stops here: obstacles, props and organs are already
  // generated, but no enemies are, and the hero keeps his old position.
  if (!heroGroup || heroGroup->getObjects().empty()) {
    eng::logError("%s: no object group \"hero\"; the level cannot be played", path.c_str());
    return;
  }
  const eng::ValueMap& o = heroGroup->getObjects().front().asValueMap();
  const float x = eng::valueAt(o, "x").asFloat(), y = eng::valueAt(o, "y").asFloat();
  const float w = eng::valueAt(o, "width").asFloat(), h = eng::valueAt(o, "height").asFloat();
  // The first hero object gives three points. With x 100, y 200, width 40 and height 60, the hero
  // stands at the bottom centre (120, 200), the launch origin is (120, 300) and the enemies get
  // the centre (120, 230). Aiming and launching later replace the origin with the hero's position
  // plus 70 in y.
  m_pHero->setPosition(x + w / 2, y);
  m_vLaunchOrigin = eng::Vec2(x + w / 2, y + h / 2 + 70);
  m_pEnemyManager->enemyGenerate(eng::Vec2(x + w / 2, y + h / 2), m_eArea == e_glacier ? "ice" : "");
}

// Opens the first round of a level by calling the round handler directly; it ignores its payload,
// so nullptr will do. The clock is only armed here and starts with the first launch.
void MainScreenPictures::newLevelInit() {
  showHelp();
  onHeroRoundBegin(nullptr);
  m_bPendingClockStart = true;
}

// shootSword calls this at every launch, but the flag lets only the first launch of a level
// through. The player can therefore aim the first shot without the HUD's clock running.
void MainScreenPictures::newLevelScheduleStart() {
  if (!m_bPendingClockStart) return;
  m_bPendingClockStart = false;
  m_pUILayer->newLevelScheduleStart();
  m_pPropsManager->levelStart();
}

// Runs before each level load and before leaving for the ending or game-over scene. All managers
// and the HUD must exist; the control line alone may still be missing.
void MainScreenPictures::targetStopWhileLevelReplace() {
  m_pSwordsManager->levelOver();
  m_pRangedWeaponsManager->levelOver();
  m_pObstaclesPlace->levelOver();
  m_pGameOrganManager->levelOver();
  m_pPropsManager->levelOver();
  m_pSwordLightManager->levelOver();
  m_pHero->levelOver();
  m_pUILayer->curLevelOver();
  m_pEnemyManager->levelOver();
  m_pSubstitutesManager->levelOver();
  m_pTileMapManager->levelOver();
  if (m_pControlLine) m_pControlLine->setVisible(false);
}

// ---------------------------------------------------------------- progress

void MainScreenPictures::updateUserSmallLevelState() {
  auto& store = eng::KeyValueStore::instance();
  const int level = m_pLevelManager->getCurLevel();
  const int area = numOfCurBigLevel();
  // The current level is stored even when an earlier area is replayed; the checks below protect
  // only the unlocked progress.
  store.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::curNumOfSmallLevel), level);
  // In an area below the stored one nothing is unlocked. Otherwise the stored value becomes one
  // more than the highest level loaded: with the default 2, level 1 changes nothing, level 2
  // stores 3, and a later replay of level 1 leaves 3.
  if (area >= store.getIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), 0)) {
    const std::string key = GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel);
    if (level >= store.getIntegerForKey(key, 2)) store.setIntegerForKey(key, level + 1);
  }
}

void MainScreenPictures::updateUserBigLevelState() {
  auto& store = eng::KeyValueStore::instance();
  const int area = numOfCurBigLevel();
  // Finishing area 2 while 2 is stored makes it 3 and sets the small level back to 2 for the new
  // area. Finishing an earlier area again changes nothing, and area 4 never raises the number.
  if (area >= store.getIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), 0) &&
      area != 4) {
    store.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), area + 1);
    store.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), 2);
  }
}

// ---------------------------------------------------------------- leaving

void MainScreenPictures::gameWinCallBack(float) {
  targetStopWhileLevelReplace();
  eng::Director::instance().replaceScene(eng::makeTransitionFade(1.0f, ScreenRouter::makeEnding()));
}

void MainScreenPictures::goGameOverScene() {
  // The shade is created once and reused. At 200 it lies above the game-over animation, which is
  // added at 199.
  if (!m_pShade) {
    m_pShade = LoadingShade::create();
    addChild(m_pShade, 200);
  }
  // Copied before the fade, so the game-over scene gets the level the hero died on, whatever the
  // level manager holds when the callback runs.
  const LevelKind area = m_eArea;
  const int count = m_iLevelCount;
  const int level = m_pLevelManager->getCurLevel();
  m_pShade->fadeinShadeAndCallBack(
      0.1f,
      [this, area, count, level] {
        targetStopWhileLevelReplace();
        eng::Director::instance().replaceScene(ScreenRouter::makeGameOver(area, count, level));
      },
      0.01f, 0.01f);
  m_pUILayer->clearEnemySoul();
}

// A page appears only if the guide is switched on, the level has one to show and a map is loaded.
// It is pushed over the battle, so the battle scene stays on the stack and is returned to.
void MainScreenPictures::showHelp() {
  if (!GlobalOperationsManager::getInstance()->getIsOpenHelpGuide()) return;
  const int level = m_pLevelManager->getCurLevel();
  if (!HelpGuideLayer::canShowHelp(m_eArea, level)) return;
  eng::TMXTiledMap* map = m_pTileMapManager->getTiledMap();
  if (!map) return;
  if (eng::Scene* s = HelpGuideLayer::scene(getParent(), map, m_eArea, level)) eng::Director::instance().pushScene(s);
}

// ---------------------------------------------------------------- notifications

void MainScreenPictures::onEnter() {
  Layer::onEnter();
  // Updates and observers live from onEnter to onExit, so a layer that leaves the stage and comes
  // back registers again, and never twice.
  scheduleUpdate();
  registerObservers();
}

void MainScreenPictures::onExit() {
  unscheduleUpdate();
  unschedule("driveMoveMark");
  // The observers capture this layer, so they must be gone before it can be destroyed.
  eng::NotificationCenter::instance().removeAllObservers(this);
  Layer::onExit();
}

void MainScreenPictures::registerObservers() {
  auto& nc = eng::NotificationCenter::instance();
  using N = GameNotifications;
  // A new notification needs just one row here and a handler that takes the payload; the loop
  // below registers every row.
  const std::pair<const char*, void (MainScreenPictures::*)(eng::Ref*)> table[] = {
      {N::levelStartBeganFadeOut, &MainScreenPictures::onLevelBeganFadeOut},
      {N::levelStartComp, &MainScreenPictures::onLevelStartComp},
      {N::levelOverComp, &MainScreenPictures::onLevelOverComp},
      {N::enemyDeadLevelOverComp, &MainScreenPictures::onEnemyDeadLevelOver},
      {N::pauseReplay, &MainScreenPictures::onPauseReplay},
      {N::enemyRoundComp, &MainScreenPictures::onEnemyRoundBegin},
      {N::heroRoundComp, &MainScreenPictures::onHeroRoundBegin},
      {N::showHelp, &MainScreenPictures::onShowHelp},
      {N::heroDeadComp, &MainScreenPictures::onHeroDead},
      {N::summonCreateEnemy, &MainScreenPictures::onSummonEnemy},
      {N::showGameTip, &MainScreenPictures::onShowGameTip},
      {N::bossDie, &MainScreenPictures::onBossDie},
  };
  // The init capture copies the member pointer into each lambda, since a structured binding cannot
  // be captured directly in C++17.
  for (const auto& [name, handler] : table)
    nc.addObserver(this, name, [this, h = handler](eng::Ref* p) { (this->*h)(p); });
}

void MainScreenPictures::onLevelBeganFadeOut(eng::Ref*) { m_pUILayer->sendSwordsGrooveNum(); }

void MainScreenPictures::onLevelStartComp(eng::Ref*) {
  newLevelInit();
  m_pUILayer->setCanClick(true);
}

// There are three ways on: another level follows and is loaded and started; the last level of
// e_demonTower leads to the ending after half a second; any other area returns to its map and
// records the area as finished.
void MainScreenPictures::onLevelOverComp(eng::Ref*) {
  if (m_pLevelManager->changeToNextLevel()) {
    curLevelOverWithDarkScreen();
    m_pLevelManager->levelStart();
  } else if (m_eArea == e_demonTower) {
    scheduleOnce([this](float dt) { gameWinCallBack(dt); }, 0.5f, "gameWinCallBack");
  } else {
    eng::Director::instance().replaceScene(ScreenRouter::makeAreaMap(m_eArea));
    updateUserBigLevelState();
  }
}

// A level is either won or lost: once the hero's fatal blow has landed, his
// death plays to the game-over screen and the level's end does not count (no
// subtitle, no next level, no progress).
void MainScreenPictures::onEnemyDeadLevelOver(eng::Ref* payload) {
  if (m_pHero->isDie()) {
    eng::logInfo("world: the level's end comes after the hero's fatal blow; it does not count");
    return;
  }
  // Set before anything else, so that a hero's death reported from now on is ignored in
  // onHeroDead. Together with the isDie check above, whichever end comes first wins.
  m_bLevelEnded = true;
  // Only the presence of a payload matters here, not its text; onPauseReplay passes one to mark a
  // replay.
  m_pLevelManager->levelOver(payload != nullptr);
  m_iShotState = e_shotNoInput;
  m_pHero->closeDownForce();
  m_pHero->setInvincible(true);
  m_pHero->hideHelpArrow();
  m_pUILayer->setCanClick(false);
  m_pUILayer->stopTimeRound();
  if (m_pControlLine) m_pControlLine->setVisible(false);
  eng::NotificationCenter::instance().postNotification(GameNotifications::closeAdd, eng::StringObject::create("true"));
}

void MainScreenPictures::onPauseReplay(eng::Ref*) {
  if (m_pHero->isDie()) return;  // his death leads to the game-over screen, which replays
  // A replay ends the level through the normal path, and onLevelOverComp then moves on to the next
  // level. Stepping back first makes that the same level again: on level 3, 2 is set here and the
  // change leads to 3.
  m_pLevelManager->setCurLevel(m_pLevelManager->getCurLevel() - 1);
  onEnemyDeadLevelOver(eng::StringObject::create("true"));
  m_pUILayer->clearEnemySoul();
}

void MainScreenPictures::onEnemyRoundBegin(eng::Ref*) { m_pEnemyManager->action(); }

// Makes the hero ready to launch and clears what the last round left: the steering line, the
// cancel button and the height sampling that shootSword scheduled.
void MainScreenPictures::onHeroRoundBegin(eng::Ref*) {
  m_pUILayer->popDownBtn(true);
  m_iShotState = e_shotReady;
  if (m_pControlLine) m_pControlLine->setVisible(false);
  m_pUILayer->cancelBtnDisable();
  unschedule("driveMoveMark");
  m_pHero->takeBack();
}

void MainScreenPictures::onShowHelp(eng::Ref* payload) {
  // A payload of another type, or none, adds no message, but the help is still checked below.
  if (auto* s = dynamic_cast<eng::StringObject*>(payload)) HelpGuideLayer::addCanShowMsg(s->getString());
  showHelp();
}

// Once the level is over, a late death does nothing.
void MainScreenPictures::onHeroDead(eng::Ref*) {
  if (m_bLevelEnded) {
    eng::logInfo("world: the hero falls after the level's end; it does not count");
    return;
  }
  eng::NotificationCenter::instance().postNotification(GameNotifications::closeAdd, eng::StringObject::create("true"));
  eng::Node* ani = eng::StudioLoader::createNode("Menu/GameOver/GameOverAni.csb");
  if (eng::Timeline* tl = eng::StudioLoader::createTimeline("Menu/GameOver/GameOverAni.csb")) {
    ani->runAction(tl);
    tl->play("action", false);
  }
  ani->setPosition(windowCentre());
  addChild(ani, 199);
  m_gameOverSound.Play();
  // The delay lets the animation be seen before goGameOverScene starts its fade.
  scheduleOnce([this](float) { goGameOverScene(); }, 1.1f, "goGameOverScene");
}

void MainScreenPictures::onSummonEnemy(eng::Ref* payload) {
  // The cast gives null for a missing or different payload, and the summon is then dropped without
  // a sound.
  auto* m = dynamic_cast<SummonEnemyMessage*>(payload);
  if (!m) return;
  m_pEnemyManager->createEnemy(m->getEnemyType(), m->getSpawnPos(), 12.0f, m->getTargetPos(),
                               m_eArea == e_glacier ? "ice" : "");
  m_summonSound.Play();
}

void MainScreenPictures::onShowGameTip(eng::Ref* payload) {
  if (auto* s = dynamic_cast<eng::StringObject*>(payload))
    if (m_pControlLine) m_pControlLine->drawTipRemind(s->getString());
}

void MainScreenPictures::onBossDie(eng::Ref*) {
  if (SoundEngine* se = SoundEngine::GetInstance()) se->SwitchMusic(3);
}

// ---------------------------------------------------------------- aiming, launching, steering

bool MainScreenPictures::getIsReplacLevel() const { return m_pLevelManager->getLevelChanging(); }

void MainScreenPictures::checkLevelSubClick(const std::vector<eng::Touch*>& touches) {
  // Touches reach the subtitle only while a level change is running.
  if (getIsReplacLevel()) m_pLevelManager->clickSubtitle(touches);
}

// Returns 1 when the touch was used, for a line or for the cancel button, and 0 when aiming is
// refused. The offset is added first, so the shifted point is both the aim and what is tested
// against the cancel button.
int MainScreenPictures::drawShootLine(const eng::Vec2& point, const eng::Vec2& offset) {
  if (m_iShotState != e_shotReady || m_pHero->isDie()) return 0;
  if (m_pControlLine->crossDrawing()) return 0;
  const eng::Vec2 f = point + offset;
  // Tested before hideControlLine, which hides the button along with the old line.
  const bool inCancel = m_pUILayer->touchCancelBtn(f);
  hideControlLine();
  if (inCancel) {
    m_pUILayer->cancelBtnHighLight();
    return 1;
  }
  if (getIsReplacLevel()) return 0;
  const eng::Vec2 hero = m_pHero->getPosition();
  // The line starts 70 above the hero's position, as the launch in shootSword does. With the hero
  // at (120, 200) and the aim at (420, 470), the origin is (120, 270) and the direction (300,
  // 200).
  m_vLaunchOrigin = eng::Vec2(hero.x, hero.y + 70);
  switch (m_pUILayer->getCurSwordsKind()) {
    // This style takes the aimed point itself; the other two take an origin and a direction.
    case e_lightHeavy: m_pControlLine->setHeavyLightShootLine(f); break;
    case e_godHeavy: m_pControlLine->setHeavyGodShootLine(m_vLaunchOrigin, f - m_vLaunchOrigin); break;
    default: m_pControlLine->setShootLine(m_vLaunchOrigin, f - m_vLaunchOrigin); break;
  }
  m_pControlLine->setVisible(true);
  m_pUILayer->setCancelBtnVisable(true);
  m_pUILayer->cancelBtnStand();
  return 1;
}

void MainScreenPictures::hideControlLine() {
  // A cross reminder still being drawn uses the same control line, so it is left to finish.
  if (m_pControlLine->crossDrawing()) return;
  m_pControlLine->setVisible(false);
  m_pControlLine->clear();
  m_pUILayer->setCancelBtnVisable(false);
}

void MainScreenPictures::hideCancelBtnLine() { m_pUILayer->cancelBtnDisable(); }

bool MainScreenPictures::haveSwordLight() const {
  if (m_pUILayer->getCurSwordLight() == e_noSwordLight) return false;
  return !m_pHero->isDie();
}

void MainScreenPictures::drawNotShootRemind(const eng::Vec2& point) {
  m_pControlLine->drawCrossRemind(point);
  m_pHero->playHelpArrowAni();
}

// False means the finger was lifted on the cancel button. True does not prove a launch: it also
// comes back when the hero is dead, the round is used up, a level change is running or no sword
// light is chosen.
bool MainScreenPictures::shootSword(const eng::Vec2& point) {
  if (m_pUILayer->touchCancelBtn(point)) {
    m_pUILayer->cancelBtnDisable();
    return false;
  }
  // Light and style are read before removeSwordLight, because the shot below still needs the
  // values chosen by the player.
  const int property = m_pUILayer->getCurSwordLight();
  if (!m_pHero->isDie() && m_iShotState == e_shotReady && !getIsReplacLevel() && property != e_noSwordLight) {
    newLevelScheduleStart();
    const eng::Vec2 hero = m_pHero->getPosition();
    m_vLaunchOrigin = eng::Vec2(hero.x, hero.y + 70);
    m_vLaunchTarget = point;
    m_eLaunchedStyle = m_pUILayer->getCurSwordsKind();
    m_pUILayer->removeSwordLight();
    m_pUILayer->popDownBtn(false);
    // The check above wants e_shotReady, so no second sword can be launched until the next hero
    // round.
    m_iShotState = e_shotLaunched;
    m_pHero->attackStart();
    shootSwordAddition(m_eLaunchedStyle);
    m_pSwordsManager->shootSword(m_vLaunchOrigin, m_vLaunchTarget - m_vLaunchOrigin, SwordPropertyKind(property),
                                 m_eLaunchedStyle);
    schedule([this](float dt) { driveMoveMark(dt); }, 0.3f, "driveMoveMark");
    // Both heights start at the target, so the first sample shows no movement unless the player
    // has steered.
    m_fDriveHeight = m_fPreDriveHeight = point.y;
    m_pControlLine->setVisible(false);
    m_pControlLine->clear();
  }
  // Runs after a refused launch too, so no aiming line or cancel button stays on the screen.
  m_pUILayer->cancelBtnDisable();
  hideControlLine();
  return true;
}

// The heavy light style opens the hero's shield, while both god styles use up the collected souls
// and clear the light. Other styles have no side effect.
void MainScreenPictures::shootSwordAddition(SwordsKind style) {
  if (style == e_lightHeavy) {
    m_pHero->shieldOpen();
  } else if (style == e_godSwords || style == e_godHeavy) {
    m_pUILayer->clearEnemySoul();
    eng::NotificationCenter::instance().postNotification(GameNotifications::clearLight);
  }
}

// Steering needs a sword launched in this round. The target's height is kept for driveMoveMark,
// which turns it into the hero's gestures.
eng::Node* MainScreenPictures::driveSword(const eng::Vec2& target, const eng::Vec2& lead) {
  if (getIsReplacLevel() || m_iShotState == e_shotReady || m_iShotState == e_shotNoInput || m_pHero->isDie()) return nullptr;
  eng::Node* r = m_pSwordsManager->driveSword(target, lead);
  m_iShotState = e_shotSteering;
  m_fDriveHeight = target.y;
  return r;
}

// Only stores the target and shows the control line; update draws the arrow in each frame while
// the line is visible, so it follows the moving sword.
int MainScreenPictures::drawDriveLine(const eng::Vec2& point, const eng::Vec2& offset) {
  if (m_iShotState == e_shotReady || m_pHero->isDie()) return 0;
  hideControlLine();
  m_pControlLine->setVisible(true);
  m_pUILayer->setCancelBtnVisable(true);
  m_vDriveTarget = point + offset;
  return 1;
}

// Compares the steering height with the last sample, taken every 0.3 seconds. Going from 300 to
// 360 plays the upward gesture. Going from 300 to 340 and then 380 plays none, because the
// reference moves with every sample and slow drift never adds up.
void MainScreenPictures::driveMoveMark(float) {
  const float d = m_fDriveHeight - m_fPreDriveHeight;
  if (d > 50) m_pHero->driveActionUp();
  else if (d < -50) m_pHero->driveActionDown();
  m_fPreDriveHeight = m_fDriveHeight;
}

void MainScreenPictures::update(float) {
  if (!m_pControlLine || !m_pControlLine->isVisible()) return;
  const eng::Vec2 lead = m_pSwordsManager->getCurMajorPosition();
  // Without a leading position whose x is above 0, the line is left as it is.
  if (lead.x > 0) m_pControlLine->setArraw(lead, m_vDriveTarget);
}

// ---------------------------------------------------------------- getters

eng::Vec2 MainScreenPictures::getHeroPos() const { return m_pHero->getPosition(); }
eng::Vec2 MainScreenPictures::getSoulContainerPos() const { return m_pUILayer->getSoulContainerPos(); }
eng::Vec2 MainScreenPictures::getElevatorPos() const { return m_pGameOrganManager->getElevatorPos(); }
int MainScreenPictures::getElevatorLevel() const { return m_pGameOrganManager->getElevatorLevel(); }
void MainScreenPictures::addElevatorCoordinateOb(eng::Node* n) { m_pGameOrganManager->addElevatorCoordinateOb(n); }
void MainScreenPictures::removeElevatorCoordinateOb(eng::Node* n) { m_pGameOrganManager->removeElevatorCoordinateOb(n); }
// Counts the positions the enemy manager reports, so the number follows its idea of which enemies
// to list.
int MainScreenPictures::getCurEnemyNum() const {
  std::vector<eng::Vec2> positions;
  m_pEnemyManager->getAllEnemyPositions(positions);
  return int(positions.size());
}

// Declares the file and animation that onHeroDead plays; a change of either name there must be
// made here too.
ASSET_CONTRACT(worldLayer) { c.file("Menu/GameOver/GameOverAni.csb").animation("action"); }

/*
 * Builds the area map from studio files and stored progress, then runs it as a small state
 * machine. enterInit creates the nodes and fills the button lists; touchNode then passes touches
 * to the area or level handler, while the return button has its own listener. A zoom switches
 * m_eCurState at once, starts a run over the level buttons that update carries on per frame, and
 * ends in turnFinish after kZoomTime. m_bCanTouch is the shared lock: the handlers act only while
 * it is true. The button lists must not grow after building, because m_pTouchedBtn points into
 * them.
 */
#include "screens/LevelLayer.h"

#include <cmath>
#include <cstdlib>

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "common/Areas.h"
#include "common/LoadingShade.h"
#include "common/ScreenRouter.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/EventDispatcher.h"
#include "engine/director/Touch.h"
#include "engine/graphics/DrawNode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "screens/BattleStart.h"
#include "screens/ScreenSound.h"

namespace {
constexpr const char* kMapFile = "Menu/ChooseMission/ChooseMission.csb";
constexpr const char* kBGFile = "Menu/ChooseMission/ChooseBG.csb";
constexpr float kZoomTime = 0.5f;
constexpr float kShadeTime = 0.3f;
// Multiplied in on press and divided out on release or cancel, so the button gets back whatever
// scale it had, including the wide-screen correction.
constexpr float kReturnPressScale = 0.9f;
constexpr float kWideReturnShift = 50;

struct AreaFiles {
  const char* node;    // "townArea"
  const char* look;    // the open area
  const char* button;  // its timeline, run on "areaBG"
  const char* dark;    // the locked area (none for the town)
  const char* prefix;  // + level + ".csb": a level button's timeline
  const char* goAnim;
  const char* returnAnim;
};
// The order is fixed: the index is both the LevelKind value and CurState minus one, so fire is 1
// here and e_fire is 2. Moving a row breaks both conversions.
const AreaFiles kAreas[4] = {
    {"townArea", "Menu/ChooseMission/AreaBtn/AreaTown/TownArea.csb",
     "Menu/ChooseMission/AreaBtn/AreaTown/AreaTownBtn.csb", nullptr,
     "Menu/ChooseMission/MissionBtn/TownMission/TownNormal_", "goTownArea", "returnTownArea"},
    {"fireArea", "Menu/ChooseMission/AreaBtn/AreaFire/FireArea.csb",
     "Menu/ChooseMission/AreaBtn/AreaFire/AreaFireBtn.csb", "Menu/ChooseMission/AreaBtn/AreaFire/AreaFireDark.csb",
     "Menu/ChooseMission/MissionBtn/FireMission/FireNormal_", "goFireArea", "returnFireArea"},
    {"iceArea", "Menu/ChooseMission/AreaBtn/AreaIce/IceArea.csb", "Menu/ChooseMission/AreaBtn/AreaIce/AreaIceBtn.csb",
     "Menu/ChooseMission/AreaBtn/AreaIce/AreaIceDark.csb", "Menu/ChooseMission/MissionBtn/IceMission/IceNormal_",
     "goIceArea", "returnIceArea"},
    {"towerArea", "Menu/ChooseMission/AreaBtn/AreaTower/TowerArea.csb",
     "Menu/ChooseMission/AreaBtn/AreaTower/AreaTowerBtn.csb", "Menu/ChooseMission/AreaBtn/AreaTower/AreaTowerDark.csb",
     "Menu/ChooseMission/MissionBtn/TowerMission/TowerNormal_", "goTowerArea", "returnTowerArea"},
};

// Declares the nodes and clips this layer looks up by name; a name changed here must change in the
// code below too. The rain particle is not listed, since initLevelArea does without it when it is
// absent.
ASSET_CONTRACT(areaMap) {
  auto& map = c.file(kMapFile)
                  .node("areaBody/bg", eng::NodeKind::ANY)
                  .node("returnBody", eng::NodeKind::ANY)
                  .node("returnBody/returnBtnRoot/returnBtn", eng::NodeKind::BUTTON);
  for (const AreaFiles& a : kAreas) {
    map.node(std::string("areaBody/") + a.node, eng::NodeKind::ANY)
        .node(std::string("areaBody/") + a.node + "/" + a.node + "ClickRect", eng::NodeKind::SIZE)
        .animation(a.goAnim)
        .animation(a.returnAnim);
  }
  c.file(kBGFile).node("bg/star/Particle_1", eng::NodeKind::PARTICLE).animation("stand");
  for (const AreaDef& area : allAreas()) {
    // Relies on area.kind being a valid row index, 0 to 3.
    const AreaFiles& a = kAreas[area.kind];
    auto& look = c.file(a.look)
                     .node("areaBG", eng::NodeKind::ANY)
                     .node("missionContainer", eng::NodeKind::ANY)
                     .node("missionContainer/lineRoot", eng::NodeKind::ANY);
    for (int i = 1; i <= area.levelCount; ++i)
      look.node("missionContainer/mission_" + std::to_string(i), eng::NodeKind::ANY);
    c.file(a.button)
        .animation("stop")
        .animation("click")
        .animation("stand")
        .animation("breathe")
        .timelineFor(a.look, "areaBG");
    if (a.dark) c.file(a.dark);
    for (int i = 1; i <= area.levelCount; ++i)
      c.file(a.prefix + std::to_string(i) + ".csb")
          .animation("disAppear")
          .animation("appear")
          .animation("stand")
          .animation("lightStand")
          .animation("darkStand")
          .timelineFor(a.look, "missionContainer/mission_" + std::to_string(i));
  }
}

// Tells whether a button's timeline stands on a frame before the "breathe" clip. A button without
// a timeline gives false, so stopIdleAreaButtons counts it as not idle.
bool beforeBreathe(const LevelLayer::TouchNodeInfo& b) {
  return b.timeline && b.timeline->getCurrentFrame() < b.timeline->getAnimationInfo("breathe").startIndex;
}
}  // namespace

eng::Scene* LevelLayer::createScene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("LevelLayer");
  if (LevelLayer* layer = create()) scene->addChild(layer);
  return scene;
}

bool LevelLayer::init() {
  if (!Layer::init()) return false;
  SoundEngine::GetInstance()->SetAmbParam(-1, 1);
  return true;
}

void LevelLayer::onEnter() {
  Layer::onEnter();
  // The layer can be entered more than once; building again would add a second map and duplicate
  // buttons.
  if (!m_bBuilt) enterInit();
  scheduleUpdate();
}

void LevelLayer::onExit() {
  // Only the updates stop here. The run's index and direction stay in the members, so a run cut
  // short goes on after the next onEnter.
  unscheduleUpdate();
  Layer::onExit();
}

// Until the scene transition is over, the handlers drop touches, so no second scene change can
// start during it.
void LevelLayer::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  m_bCanTouch = true;
}

// The key is the name initLevelArea gives the area's look, such as "townAreaBtn". An area that was
// not built, for example a locked one, gives 0.
int LevelLayer::getLevelCount(const std::string& areaBtnName) const {
  auto it = m_mapLevelCounts.find(areaBtnName);
  return it == m_mapLevelCounts.end() ? 0 : it->second;
}

// For the overview this hands out a shared empty list, cleared on each call so that nothing a
// caller added to it survives. Callers can thus loop over the result without checking the state.
std::vector<LevelLayer::TouchNodeInfo>& LevelLayer::levelButtons(CurState state) {
  static std::vector<TouchNodeInfo> none;
  none.clear();
  return (state >= e_town && state <= e_tower) ? m_vLevels[state - 1] : none;
}

eng::Node* LevelLayer::getDarkLevel(CurState state) const {
  return (state >= e_town && state <= e_tower) ? m_darkLevels[state - 1].node : nullptr;
}

eng::Node* LevelLayer::getLevelContainer(CurState state) const {
  auto it = m_mapLevelContainers.find(state);
  return it == m_mapLevelContainers.end() ? nullptr : it->second;
}

eng::DrawNode* LevelLayer::getLineDrawer(CurState state) const {
  auto it = m_mapLineDrawers.find(state);
  return it == m_mapLineDrawers.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- building

void LevelLayer::enterInit() {
  m_bBuilt = true;
  const eng::Size vis = eng::Director::instance().getVisibleSize();
  m_pRoot = eng::StudioLoader::createNode(kMapFile);
  m_pRoot->setPosition(vis.width / 2, vis.height / 2);
  addChild(m_pRoot);
  m_pMainTimeline = eng::StudioLoader::createTimeline(kMapFile);
  m_pRoot->runAction(m_pMainTimeline);
  // Holds the map at its first frame; the timeline moves again when a go or return clip is played.
  m_pMainTimeline->gotoFrameAndPause(0);

  // Must come before setMissionVisible below, which works on the containers registered in here.
  initLevelArea(m_pRoot);

  if (eng::Node* returnBody = m_pRoot->getChildByName("returnBody")) {
    m_pReturnBtn = dynamic_cast<eng::ui::Widget*>(returnBody->getChildByPath("returnBtnRoot/returnBtn"));
    if (m_pReturnBtn) {
      m_pReturnBtn->addTouchEventListener(
          [this](eng::Ref* s, eng::ui::Widget::TouchEventType k) { returnRespondEvent(s, k); });
      if (GlobalOperationsManager::s_is21SceneRatio) {
        m_pReturnBtn->setScaleX(m_pReturnBtn->getScaleX() * GlobalOperationsManager::s_fFixRatio);
        returnBody->setPositionX(returnBody->getPositionX() + kWideReturnShift);
      }
    }
  }
  if (!m_pReturnBtn) eng::logWarn("area map: %s has no return button", kMapFile);

  SoundEngine::GetInstance()->PlayMusic();
  SoundEngine::GetInstance()->SetMusicParam(-1, 0);
  // No container is registered for the overview, so this hides the level buttons of all open
  // areas.
  setMissionVisible(e_overview);
  initTouchEvent();

  // The shade is kept after its fade-out and used again to cover the map before a battle or the
  // title. Its order of 100 puts it above the map.
  m_pLoadingShade = LoadingShade::create();
  m_pLoadingShade->fadeoutShade(kShadeTime);
  addChild(m_pLoadingShade, 100);
}

void LevelLayer::initBG(eng::Node* root) {
  eng::Node* holder = root->getChildByPath("areaBody/bg");
  if (!holder) return;
  eng::Node* bg = eng::StudioLoader::createNode(kBGFile);
  bg->setPosition(0, 0);
  holder->addChild(bg);
  eng::Timeline* tl = eng::StudioLoader::createTimeline(kBGFile);
  bg->runAction(tl);
  tl->play("stand", true);
  if (auto* star = dynamic_cast<eng::ParticleSystem*>(bg->getChildByPath("bg/star/Particle_1")))
    star->setStartAlphaGradient(true);
}

// Only a stored 0, or no value, counts as a first run. Any other number is left alone, even one
// out of range, which initLevelArea then clamps for its own use.
void LevelLayer::seedFirstRunProgress() {
  auto& kv = eng::KeyValueStore::instance();
  const std::string bigKey = GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel);
  if (kv.getIntegerForKey(bigKey, 0) != 0) return;
  kv.setIntegerForKey(bigKey, 1);
  // The stored number is one above the last open level: initAreaMission opens the levels below it,
  // so 2 opens level 1 only.
  kv.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), 2);
}

void LevelLayer::initLevelArea(eng::Node* root) {
  auto& kv = eng::KeyValueStore::instance();
  const std::string bigKey = GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel);
  const std::string smallKey = GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel);
  // Must run before the two reads below, so that a new player is read as 1 and 2 and not as
  // out-of-range zeros.
  seedFirstRunProgress();
  int areasOpen = kv.getIntegerForKey(bigKey, 0);
  int levelsOpen = kv.getIntegerForKey(smallKey, 0);
  // A stored value out of reach of the game is read as the nearest sound one;
  // the store keeps what it has, so no progress is lost.
  if (areasOpen < 1 || areasOpen > 4) {
    eng::logWarn("area map: stored %s = %d is not 1..4; using %d", StoredKeys::numOfPassBigLevel, areasOpen,
                 areasOpen < 1 ? 1 : 4);
    areasOpen = areasOpen < 1 ? 1 : 4;
  }
  if (levelsOpen < 2 || levelsOpen > s_iMaxAreaMission) {
    const int fixed = levelsOpen < 2 ? 2 : s_iMaxAreaMission;
    eng::logWarn("area map: stored %s = %d is out of range; using %d", StoredKeys::numOfPassSmallLevel, levelsOpen,
                 fixed);
    levelsOpen = fixed;
  }

  initBG(root);
  eng::Node* areaBody = root->getChildByName("areaBody");
  for (int i = 0; i < 4 && areaBody; ++i) {
    const AreaFiles& a = kAreas[i];
    eng::Node* holder = areaBody->getChildByName(a.node);
    if (!holder) {
      eng::logWarn("area map: no area holder %s", a.node);
      continue;
    }
    // With areasOpen = 2, town and fire (0 and 1) are built live and ice and tower (2 and 3) get
    // their dark look. A dark area never enters m_vAreaBtns, so it cannot be tapped. The town
    // needs no dark file because areasOpen is at least 1.
    if (i >= areasOpen) {
      if (a.dark) {
        eng::Node* dark = eng::StudioLoader::createNode(a.dark);
        dark->setPosition(0, 0);
        dark->setScale(1);
        holder->addChild(dark, i);
      }
      continue;
    }
    eng::Node* look = eng::StudioLoader::createNode(a.look);
    // Set before initAreaMission runs, which reads this name through the container's parent as the
    // key for the level count.
    look->setName(std::string(a.node) + "Btn");
    look->setPosition(0, 0);
    look->setScale(1);
    holder->addChild(look, i);
    TouchNodeInfo info;
    info.timeline = eng::StudioLoader::createTimeline(a.button);
    if (eng::Node* areaBG = look->getChildByName("areaBG")) areaBG->runAction(info.timeline);
    info.touchNode = holder->getChildByName(std::string(a.node) + "ClickRect");
    // touchInNode looks only at the node's own scale, so the holder's scale is multiplied in here.
    // With a holder at 0.5 and a box at 4, the box becomes 2 and the touch area 100 units wide.
    // Doing this twice would shrink or enlarge the area again.
    if (info.touchNode && info.touchNode->getParent()) {
      eng::Node* p = info.touchNode->getParent();
      info.touchNode->setScaleX(info.touchNode->getScaleX() * p->getScaleX());
      info.touchNode->setScaleY(info.touchNode->getScaleY() * p->getScaleY());
    }
    info.timeline->play("stop", false);
    // Areas with a rain effect keep it stopped until the player zooms in; areaRespondEvent
    // restarts it and playMissionAni stops it on the way back.
    if (auto* rain = dynamic_cast<eng::ParticleSystem*>(look->getChildByPath("areaBG/rain/Particle_1"))) {
      rain->stopSystem();
      rain->setStartAlphaGradient(true);
      info.particle = rain;
    }
    if (!info.touchNode) {
      eng::logWarn("area map: no touch box %sClickRect; the area cannot be opened", a.node);
    } else {
      // Pushed in area order, so the last entry is the newest open area that has a touch box.
      // areaBtnBreathe relies on this.
      m_vAreaBtns.push_back(info);
    }
    // Only the newest area is limited by the stored level. With areasOpen = 3 and levelsOpen = 5,
    // town and fire get the maximum and ice gets 5, which opens its levels 1 to 4.
    const int count = (i + 1 == areasOpen) ? levelsOpen : s_iMaxAreaMission;
    if (eng::Node* container = look->getChildByName("missionContainer"))
      initAreaMission(container, CurState(i + 1), a.prefix, count);
  }
  m_bGameHaveEnd = kv.getBoolForKey(GlobalOperationsManager::playerKey(StoredKeys::gameHaveEnd), false);
  areaBtnBreathe();
}

// Sorts an area's level buttons into three groups: those below count become live, the last one may
// stay as a dark button, and the rest are removed. It also records how many levels the area has,
// open or not.
void LevelLayer::initAreaMission(eng::Node* container, CurState state, const std::string& prefix, int count) {
  if (state < e_town || state > e_tower) return;
  m_mapLevelContainers[state] = container;
  eng::DrawNode* drawer = eng::DrawNode::create();
  drawer->setScale(1);
  if (eng::Node* lineRoot = container->getChildByName("lineRoot")) {
    lineRoot->addChild(drawer);
  } else {
    container->addChild(drawer, -1);
  }
  m_mapLineDrawers[state] = drawer;
  // Taken after the line drawer is in place and before any button is removed, because the test for
  // the last button below depends on it. The line node, or the drawer standing in for it, adds one
  // child to the buttons.
  const size_t n = container->getChildrenCount();
  std::vector<TouchNodeInfo>& buttons = m_vLevels[state - 1];
  const std::string areaName = container->getParent() ? container->getParent()->getName() : "";
  for (int i = 1; i <= s_iMaxAreaMission; ++i) {
    eng::Node* button = container->getChildByName("mission_" + std::to_string(i));
    if (!button) {
      // The numbering must have no gaps: the first missing number ends the search. If mission_13
      // is not there, the area has 12 levels.
      m_mapLevelCounts[areaName] = i - 1;
      break;
    }
    if (i == s_iMaxAreaMission) m_mapLevelCounts[areaName] = i;
    if (i < count) {
      eng::Timeline* tl = eng::StudioLoader::createTimeline(prefix + std::to_string(i) + ".csb");
      button->runAction(tl);
      // Level buttons start from their "disAppear" clip; the run started by playMissionAni plays
      // "appear" on them one by one.
      tl->play("disAppear", false);
      buttons.push_back({button, tl, nullptr});
    } else if (count != s_iMaxAreaMission && n == size_t(i + 1)) {
      // Reached for the last button of a newest area that is not fully open. With 12 buttons and
      // the line node, n is 13, which matches i = 12. This button is shown but is not added to the
      // list, so it takes no touches.
      eng::Timeline* tl = eng::StudioLoader::createTimeline(prefix + std::to_string(i) + ".csb");
      button->runAction(tl);
      tl->play("darkStand", false);
      m_darkLevels[state - 1] = {button, tl};
    } else {
      button->removeFromParent();
    }
  }
}

void LevelLayer::initTouchEvent() {
  auto* listener = eng::EventListenerTouchAllAtOnce::create();
  // Only the first touch of an event counts; further fingers are ignored.
  listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchNode(touches.front()->getLocation(), e_began);
  };
  listener->onTouchesEnded = [this](const std::vector<eng::Touch*>& touches) {
    if (!touches.empty()) touchNode(touches.front()->getLocation(), e_ended);
  };
  eng::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

// ---------------------------------------------------------------- touches

bool LevelLayer::touchInNode(const eng::Vec2& point, eng::Node* node) {
  if (!node) return false;
  const eng::Vec2 c = node->getWorldPosition();
  // The touch area is 50 units a side at scale 1, centred on the node: a scale of 4 gives 200, so
  // 100 to each side. Points exactly on the edge are outside.
  const float w = 50 * node->getScaleX(), h = 50 * node->getScaleY();
  return c.x - w / 2 < point.x && point.x < c.x + w / 2 && c.y - h / 2 < point.y && point.y < c.y + h / 2;
}

// Where boxes overlap, the first button in the list wins. The result points into the list and is
// valid only while the list does not change size.
LevelLayer::TouchNodeInfo* LevelLayer::searchNode(const eng::Vec2& point, std::vector<TouchNodeInfo>& buttons) {
  for (TouchNodeInfo& b : buttons)
    if (touchInNode(point, b.touchNode)) return &b;
  return nullptr;
}

// Puts the buttons that have not reached their "breathe" frames back to "stop", for instance one
// left in its "click" clip. A breathing button is left running and makes allIdle false; allIdle
// may be null.
void LevelLayer::stopIdleAreaButtons(bool* allIdle) {
  bool all = true;
  for (TouchNodeInfo& b : m_vAreaBtns) {
    if (beforeBreathe(b)) {
      b.timeline->play("stop", false);
    } else {
      all = false;
    }
  }
  if (allIdle) *allIdle = all;
}

// An area opens only when press and release hit the same button, while a level already reacts to
// the press.
void LevelLayer::touchNode(const eng::Vec2& point, TouchType kind) {
  const bool overview = m_eCurState == e_overview;
  std::vector<TouchNodeInfo>& list = overview ? m_vAreaBtns : levelButtons(m_eCurState);
  TouchNodeInfo* hit = searchNode(point, list);
  if (hit) {
    if (kind == e_began) {
      m_pTouchedBtn = hit;
      if (overview) {
        areaRespondEvent(hit, e_began);
      } else {
        missionRespondEvent(hit->touchNode);
      }
    } else if (hit == m_pTouchedBtn) {
      if (overview) {
        areaRespondEvent(hit, e_ended);
      } else {
        // After a press that started a battle this does nothing, as missionRespondEvent has
        // already cleared m_bCanTouch.
        missionRespondEvent(hit->touchNode);
      }
    } else if (m_pTouchedBtn) {
      // Released on another button than the one pressed: undo the click look and forget the press,
      // so neither area opens.
      stopIdleAreaButtons(nullptr);
      m_pTouchedBtn = nullptr;
    }
    return;
  }
  if (!overview) return;
  bool allIdle = false;
  stopIdleAreaButtons(&allIdle);
  // Breathing is restarted only if no button is breathing now; otherwise each touch beside the
  // buttons would set the clip back to its start.
  if (allIdle) areaBtnBreathe();
}

void LevelLayer::areaBtnBreathe() {
  for (TouchNodeInfo& b : m_vAreaBtns)
    if (b.timeline) b.timeline->play("stop", false);
  // The newest open area breathes to draw the player on; once the stored gameHaveEnd is set, no
  // area does.
  if (!m_bGameHaveEnd && !m_vAreaBtns.empty() && m_vAreaBtns.back().timeline)
    m_vAreaBtns.back().timeline->play("breathe", true);
}

// ---------------------------------------------------------------- reactions

void LevelLayer::areaRespondEvent(TouchNodeInfo* button, TouchType kind) {
  if (!m_bCanTouch || m_eCurState != e_overview || !button || !button->timeline) return;
  if (kind == e_began) {
    button->timeline->play("click", false);
    return;
  }
  const std::string& name = button->touchNode->getName();
  CurState area = e_overview;
  // Turns the touch box's name back into a state: "iceAreaClickRect" matches row 2 and gives
  // CurState 3, e_ice. An unknown name leaves e_overview and is dropped.
  for (int i = 0; i < 4; ++i)
    if (name == std::string(kAreas[i].node) + "ClickRect") area = CurState(i + 1);
  if (area == e_overview) return;
  m_pMainTimeline->play(kAreas[area - 1].goAnim, false);
  // Switched at the start of the zoom, not at its end, because turnFinish reads it later to decide
  // what to set up.
  m_eCurState = area;
  setMissionVisible(area);
  playMissionAni(area, true, true);
  SoundEngine::GetInstance()->SetAmbParam(int(area) - 1, 1);
  playScreenSound(115);
  button->timeline->play("stand", true);
  if (button->particle) button->particle->resetSystem();
  // Locked until turnFinish, so no level or return touch can arrive in the middle of the zoom.
  m_bCanTouch = false;
  // Drops a delayed turnFinish still waiting on this layer, so that only the one started next can
  // run.
  stopAllActions();
  runAction(eng::Sequence::create({eng::DelayTime::create(kZoomTime), eng::CallFunc::create([this] { turnFinish(); })}));
  if (!m_vAreaBtns.empty() && m_vAreaBtns.back().timeline) m_vAreaBtns.back().timeline->play("stop", true);
}

void LevelLayer::missionRespondEvent(eng::Node* node) {
  if (!m_bCanTouch || !node) return;
  const std::string& name = node->getName();
  // The level number follows the 8 characters of "mission_": "mission_12" gives 12. A shorter name
  // or one without digits there gives 0 and is rejected below.
  const int level = name.size() > 8 ? std::atoi(name.c_str() + 8) : 0;
  const CurState state = m_eCurState;
  if (state < e_town || state > e_tower || level < 1) return;
  m_bCanTouch = false;
  playScreenSound(122);
  const int total = getLevelCount(std::string(kAreas[state - 1].node) + "Btn");
  const LevelKind area = LevelKind(int(state) - 1);
  GlobalOperationsManager::getInstance()->setIsReturn(false);
  if (!m_pLoadingShade) {
    m_pLoadingShade = LoadingShade::create();
    addChild(m_pLoadingShade, 100);
  }
  // The battle starts from the shade's callback, not here. The lock stays closed meanwhile, so a
  // second tap cannot start another one.
  m_pLoadingShade->fadeinShadeAndCallBack(
      kShadeTime, [this, area, total, level] { startBattleFrom(this, area, total, level); }, 0.01f, 0.01f);
}

void LevelLayer::returnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind) {
  auto* button = dynamic_cast<eng::ui::Widget*>(sender);
  if (!m_bCanTouch || !button) return;
  using K = eng::ui::Widget::TouchEventType;
  switch (kind) {
    case K::BEGAN:
      button->setScaleX(button->getScaleX() * kReturnPressScale);
      button->setScaleY(button->getScaleY() * kReturnPressScale);
      return;
    case K::CANCELED:
      button->setScaleX(button->getScaleX() / kReturnPressScale);
      button->setScaleY(button->getScaleY() / kReturnPressScale);
      return;
    case K::MOVED:
      return;
    case K::ENDED:
      break;
  }
  // Reached only on release. The press scale is taken off before either way out, the title or the
  // zoom back.
  button->setScaleX(button->getScaleX() / kReturnPressScale);
  button->setScaleY(button->getScaleY() / kReturnPressScale);
  SoundEngine::GetInstance()->SetAmbParam(-1, 1);
  m_bCanTouch = false;
  playScreenSound(116);
  if (m_eCurState == e_overview) {
    if (!m_pLoadingShade) {
      m_pLoadingShade = LoadingShade::create();
      addChild(m_pLoadingShade, 100);
    }
    m_pLoadingShade->fadeinShadeAndCallBack(
        kShadeTime, [] { eng::Director::instance().replaceScene(ScreenRouter::makeTitle()); }, 0.01f, 0.01f);
    return;
  }
  // Kept in a local because m_eCurState is reset before playMissionAni needs the area that is
  // being left.
  const CurState area = m_eCurState;
  m_pMainTimeline->play(kAreas[area - 1].returnAnim, false);
  m_eCurState = e_overview;
  // The level container stays visible during the zoom so that its buttons can play "disAppear";
  // turnFinish hides it afterwards.
  playMissionAni(area, true, false);
  stopAllActions();
  runAction(eng::Sequence::create({eng::DelayTime::create(kZoomTime), eng::CallFunc::create([this] { turnFinish(); })}));
}

// ---------------------------------------------------------------- views

void LevelLayer::setMissionVisible(CurState state) {
  for (auto& [s, container] : m_mapLevelContainers) container->setVisible(false);
  if (eng::Node* c = getLevelContainer(state)) c->setVisible(true);
}

void LevelLayer::playMissionAni(CurState state, bool /*animate*/, bool appear) {
  if (state < e_town || state > e_tower) return;
  std::vector<TouchNodeInfo>& buttons = m_vLevels[state - 1];
  // Only sets up the run; update carries it out. Appearing starts at the first button,
  // disappearing at the last. With no buttons the index starts at 0 or -1, and the run ends at the
  // first update.
  m_eAnimatedState = state;
  m_iAnimatedIndex = appear ? 0 : int(buttons.size()) - 1;
  m_bAppearing = appear;
  m_bAnimating = true;
  DarkLevel& dark = m_darkLevels[state - 1];
  if (appear) {
    if (dark.node) dark.node->setVisible(true);
  } else {
    for (TouchNodeInfo& b : m_vAreaBtns) {
      if (b.timeline) b.timeline->play("stop", false);
      if (b.particle) b.particle->stopSystem();
    }
    if (dark.node) dark.node->setVisible(false);
    areaBtnBreathe();
  }
  // Appearing draws the line anew piece by piece, so old dots must go first; disappearing removes
  // the whole line at once.
  if (eng::DrawNode* d = getLineDrawer(state)) d->clear();
}

void LevelLayer::update(float) {
  if (!m_bAnimating) return;
  // The index is valid because playMissionAni sets m_bAnimating only after it has rejected states
  // outside town to tower.
  std::vector<TouchNodeInfo>& buttons = m_vLevels[m_eAnimatedState - 1];
  // Counted in frames, not in time. Long lists go two buttons a frame so that the run keeps within
  // the zoom: 35 buttons take 18 frames, about 0.3 s at 60 frames a second, before turnFinish
  // starts the idle clips at 0.5 s.
  const int steps = buttons.size() > 15 ? 2 : 1;
  for (int s = 0; s < steps && m_bAnimating; ++s) {
    // The run's direction is the one playMissionAni chose: appearing counts
    // up from 0, disappearing down to 0.
    if (m_bAppearing) {
      if (m_iAnimatedIndex < int(buttons.size())) {
        missionBtnLight(buttons, m_iAnimatedIndex, true);
        ++m_iAnimatedIndex;
      }
      if (m_iAnimatedIndex >= int(buttons.size())) m_bAnimating = false;
    } else {
      if (m_iAnimatedIndex >= 0) {
        missionBtnLight(buttons, m_iAnimatedIndex, false);
        --m_iAnimatedIndex;
      }
      if (m_iAnimatedIndex < 0) m_bAnimating = false;
    }
  }
}

void LevelLayer::missionBtnLight(std::vector<TouchNodeInfo>& buttons, int index, bool appear) {
  if (index < 0 || index >= int(buttons.size())) return;
  if (appear) {
    // Each button draws the piece of line to its successor, so the last open one draws none and no
    // line leads to the dark button.
    if (index + 1 < int(buttons.size()))
      drawMissionLine(buttons[size_t(index)].touchNode->getPosition(), buttons[size_t(index) + 1].touchNode->getPosition(),
                      getLineDrawer(m_eAnimatedState));
    buttons[size_t(index)].timeline->play("appear", false);
  } else {
    buttons[size_t(index)].timeline->play("disAppear", false);
  }
}

std::vector<eng::Vec2> LevelLayer::missionLineDots(const eng::Vec2& a, const eng::Vec2& b) {
  const float angle = std::atan2(b.y - a.y, b.x - a.x);
  // The walk goes along x, with y following from the tangent, so the step is shortened by the
  // slope to keep dots 10 apart. From (0,0) to (33,44) the cosine is 0.6 and the step 6, giving
  // six dots from (0,0) to about (30,40). Leftward lines have a negative step and count down to
  // dx.
  const float step = 10 * std::cos(angle);
  const float dx = b.x - a.x;
  std::vector<eng::Vec2> dots;
  constexpr size_t kMaxDots = 4096;  // bounded whatever the points
  // Steep lines to the right, with a cosine of 0.1 or less, get no dots. Two equal points pass
  // this test, but dx is 0 and the loop adds nothing.
  if (std::cos(angle) > 0.1f) {
    for (float d = 0; d < dx && dots.size() < kMaxDots; d += step) dots.emplace_back(a.x + d, a.y + d * std::tan(angle));
  } else if (step < 0) {
    for (float d = 0; d > dx && dots.size() < kMaxDots; d += step) dots.emplace_back(a.x + d, a.y + d * std::tan(angle));
  }
  return dots;
}

void LevelLayer::drawMissionLine(const eng::Vec2& a, const eng::Vec2& b, eng::DrawNode* drawer) {
  const std::vector<eng::Vec2> dots = missionLineDots(a, b);
  if (!drawer || dots.empty()) return;
  // The drawing node blends premultiplied: these dots show almost white.
  drawer->drawPoints(dots.data(), unsigned(dots.size()), 2, eng::Color4F(0.9f, 0.9f, 0.9f, 0.05f));
}

// Ends a zoom in either direction and reopens the touch lock. In the overview it hides the level
// containers; in an area it starts the looping idle clips.
void LevelLayer::turnFinish() {
  m_bCanTouch = true;
  if (m_eCurState == e_overview) {
    setMissionVisible(e_overview);
    return;
  }
  std::vector<TouchNodeInfo>& buttons = levelButtons(m_eCurState);
  for (TouchNodeInfo& b : buttons) b.timeline->play("stand", true);
  // Must follow the loop above, whose "stand" it replaces: the highest open level gets the
  // highlighted clip.
  if (!buttons.empty()) buttons.back().timeline->play("lightStand", true);
  DarkLevel& dark = m_darkLevels[m_eCurState - 1];
  if (dark.timeline) dark.timeline->play("darkStand", true);
}

/*
 * Builds the game-over scene from a studio layout, shows one tip and waits for one of two buttons.
 * init fits the layout to the screen, ties both buttons to backReturn and sets the tip: one for
 * the level if there is one, otherwise a random one of the area. Tips stay in GBK until initTips
 * converts the finished line for display. backReturn tells the buttons apart by node name and
 * leaves the scene change to the loading shade, whose pointer also marks that a press has been
 * taken.
 */
#include "screens/GameOverLayer.h"

#include <vector>

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "common/G_CodeConverter.h"
#include "common/LoadingShade.h"
#include "common/ScreenRouter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Text.h"
#include "screens/BattleStart.h"
#include "screens/ScreenSound.h"
#include "swords/HeavySword.h"

namespace {
constexpr const char* kSceneFile = "Menu/GameOver/GameOverScene.csb";
constexpr float kWideShift = 30;

ASSET_CONTRACT(gameOver) {
  c.file(kSceneFile)
      .node("body", eng::NodeKind::ANY)
      .node("body/repeat", eng::NodeKind::BUTTON)
      .node("body/tips", eng::NodeKind::TEXT)
      .node("returnRoot", eng::NodeKind::ANY)
      .node("returnRoot/return", eng::NodeKind::BUTTON)
      .animation("action");
}

// The tips are kept in GBK, like every Chinese text of the game; they are
// written here in UTF-8 and converted once.
std::string gbk(const std::string& utf8) { return G_CodeConverter::getInstance()->UTF8String2GBK(utf8); }

// The number is read when areaTips first builds its lists, and the text keeps it from then on.
std::string pierceTip() { return "重剑最多可穿透" + std::to_string(NormalHeavySword::s_iTotalLiftTime) + "次敌人"; }

const std::vector<std::string>& areaTips(LevelKind area) {
  // The outer index is the LevelKind value, so the lists must stand in the order of that enum; a
  // new area needs its list at the matching position.
  static const std::vector<std::vector<std::string>> tips = [] {
    std::vector<std::vector<std::string>> t = {
        {"身后的剑气格数，标记可发射剑的次数", "轻剑不足五把时，会准备再次分剑，损失越多剑，再次分裂时间越短",
         "每回合恢复一格剑气", "每回合敌人行动一次", pierceTip(), "顶部的焚香燃尽为一回合时间",
         "敌人的行动条标识下一回合行动", "若远程敌人蓄力时受到攻击，下一回合的攻击将被打断",
         "近战敌人的攻击不可打断"},
        {"身后的剑气格数，标记可发射剑的次数", "轻剑不足五把时，会准备再次分剑，损失越多剑，再次分裂时间越短",
         pierceTip(), "重剑气会在竖直线的所有砖块上生成",
         "使用重剑气会触发限时保护罩，善用保护罩有时是通关的关键", "轻剑气攻击力更高,速度更快",
         "初次发射时未分裂的轻剑气，可以穿透一切", "香炉怪的防御姿态可抵御攻击",
         "若远程敌人蓄力时受到攻击，下一回合的攻击将被打断", "瞄准时，把准心移到屏幕上方的取消区域，可取消发射"},
        {"身后的剑气格数，标记可发射剑的次数", "红色的剑气格，代表攻击将具备火附魔属性",
         "相邻的机关，不一定控制着同一扇门", "重剑气会在竖直线的所有砖块上生成",
         "使用重剑气会触发限时保护罩，善用保护罩有时是通关的关键", "轻剑气攻击力更高,速度更快",
         "初次发射时未分裂的轻剑气，可以穿透一切", "若远程敌人蓄力时受到攻击，下一回合的攻击将被打断",
         "瞄准时，把准心移到屏幕上方的取消区域，可取消发射"},
        {"身后的剑气格数，标记可发射剑的次数", "带颜色的剑气格，代表攻击将具备附魔属性", "激活绝世剑式需要收集足够的魂",
         "绝世剑式会消耗所有剑气格！", "守卫的盾可以抵挡一次攻击", "重弩箭会击碎保护罩！", "利用浮梯躲避重弩",
         "重弩的蓄力不可被打断"},
    };
    for (auto& list : t)
      for (auto& tip : list) tip = gbk(tip);
    return t;
  }();
  // The function returns a reference, so the empty answer too needs an object that outlives the
  // call.
  static const std::vector<std::string> none;
  return (area >= 0 && area < int(tips.size())) ? tips[size_t(area)] : none;
}

// A random index below n: int(r x n) for r in [0, 1).
int pick(int n) {
  // With r = 0.5 and n = 9 this is int(4.5) = 4. The next line caps the result: an r of exactly 1
  // with n = 3 would give 3 and becomes 2. n must be at least 1, since 0 would give -1.
  const int i = int(eng::Random::rand01() * float(n));
  return i < n ? i : n - 1;
}
}  // namespace

eng::Scene* GameOverLayer::createScene(LevelKind area, int totalLevels, int level) {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("GameOverLayer");
  if (GameOverLayer* layer = create(area, totalLevels, level)) scene->addChild(layer);
  return scene;
}

GameOverLayer* GameOverLayer::create(LevelKind area, int totalLevels, int level) {
  return eng::createAndInit<GameOverLayer>(area, totalLevels, level);
}

bool GameOverLayer::init(LevelKind area, int totalLevels, int level) {
  if (!Layer::init()) return false;
  SoundEngine::GetInstance()->StopEffect();
  m_eArea = area;
  m_iTotalLevels = totalLevels;
  m_iLevel = level;

  eng::Node* root = eng::StudioLoader::createNode(kSceneFile);
  eng::Timeline* tl = eng::StudioLoader::createTimeline(kSceneFile);
  root->runAction(tl);
  tl->play("action", false);

  const bool wide = GlobalOperationsManager::s_is21SceneRatio;
  const float fix = GlobalOperationsManager::s_fFixRatio;
  eng::Node* body = root->getChildByName("body");
  // Multiplies the scale set in the layout file instead of replacing it, so the proportions chosen
  // there are kept.
  if (wide && body) body->setScaleX(body->getScaleX() * fix);
  if (eng::Node* returnRoot = root->getChildByName("returnRoot")) {
    m_pReturnBtn = dynamic_cast<eng::ui::Widget*>(returnRoot->getChildByName("return"));
    if (wide) {
      returnRoot->setScaleX(returnRoot->getScaleX() * fix);
      returnRoot->setPositionX(returnRoot->getPositionX() + kWideShift);
    }
  }
  if (body) m_pRepeatBtn = dynamic_cast<eng::ui::Widget*>(body->getChildByName("repeat"));
  for (eng::ui::Widget* b : {m_pReturnBtn, m_pRepeatBtn}) {
    // Both buttons share one listener, which goes by the sender's name. A button missing from the
    // layout is skipped and logged below, and the screen still opens.
    if (b) b->addClickEventListener([this](eng::Ref* s) { backReturn(s); });
  }
  if (!m_pReturnBtn || !m_pRepeatBtn) eng::logWarn("game over: %s has no return or repeat button", kSceneFile);

  // Runs after the layout is loaded, because it writes into the layout's own text node, and after
  // the level fields are set, because they choose the tip.
  initTips(root);
  const eng::Size vis = eng::Director::instance().getVisibleSize();
  root->setPosition(vis.width / 2, vis.height / 2);
  addChild(root);

  SoundEngine::GetInstance()->SwitchMusic(2);
  SoundEngine::GetInstance()->SetAmbParam(-1, 1);
  return true;
}

std::string GameOverLayer::getSpecialTips() const {
  const std::string breakCharge = gbk("当伤害突破一槽生命值，可打断强敌的蓄力");
  const std::string timing = gbk("把握时机使用技能！");
  // Draws one of three tips with equal chance: 0 is the tip on breaking a charge, 1 the one passed
  // in by the level, 2 the one on timing. `second` comes in as UTF-8 and is converted here; the
  // other two are GBK already.
  auto ofThree = [&](const std::string& second) {
    const int i = pick(3);
    return i == 0 ? breakCharge : i == 1 ? gbk(second) : timing;
  };
  if (m_eArea == e_village && m_iLevel == 11) return breakCharge;
  if (m_eArea == e_lava && m_iLevel == 3) return gbk("使用重剑气会开启保护罩，可以抵挡攻击！");
  if ((m_eArea == e_lava && m_iLevel == 21) || (m_eArea == e_glacier && m_iLevel == 19))
    return ofThree("保护罩可以抵御强敌的进攻");
  if (m_eArea == e_demonTower && m_iLevel == 26) return ofThree("明王的降魔杵会击碎保护罩！");
  // The empty text is the signal for initTips to fall back on a tip of the area.
  return "";
}

std::string GameOverLayer::getNormalTips() const {
  const std::vector<std::string>& list = areaTips(m_eArea);
  // pick needs at least one entry, so an unknown area has to leave here.
  if (list.empty()) return "";
  return list[size_t(pick(int(list.size())))];
}

void GameOverLayer::initTips(eng::Node* root) {
  std::string tip = getSpecialTips();
  if (tip.empty()) tip = getNormalTips();
  // The parts must share one encoding before they are joined, so the dashes are turned into GBK
  // first and the whole line then into UTF-8. The line is stored even if the layout has no text
  // node for it.
  m_sShownTip = G_CodeConverter::getInstance()->GBKString2UTF8(gbk("— ") + tip + gbk(" —"));
  if (auto* text = root ? dynamic_cast<eng::ui::Text*>(root->getChildByPath("body/tips")) : nullptr)
    text->setString(m_sShownTip);
}

void GameOverLayer::stopBtnAction() {
  if (m_pReturnBtn) m_pReturnBtn->setTouchEnabled(false);
  if (m_pRepeatBtn) m_pRepeatBtn->setTouchEnabled(false);
}

void GameOverLayer::backReturn(eng::Ref* sender) {
  auto* button = dynamic_cast<eng::Node*>(sender);
  // The shade pointer is the lock that counts: the back key calls this method directly, so
  // disabling touch on the buttons would not hold it off.
  if (!button || m_pLoadingShade) return;  // only the first press counts
  stopBtnAction();
  m_pLoadingShade = LoadingShade::create();
  // Order 100 puts the shade above the layout, which was added with the default order.
  addChild(m_pLoadingShade, 100);
  std::function<void()> next;
  // Any sender with another name is taken as "repeat", so a renamed return button would start the
  // level again.
  if (button->getName() == "return") {
    playScreenSound(120);
    next = [] {
      eng::Director::instance().replaceScene(eng::makeTransitionFade(1.0f, ScreenRouter::makeTitle()));
    };
  } else {
    playScreenSound(121);
    GlobalOperationsManager::getInstance()->setIsReturn(false);
    // startBattleFrom schedules its wait on this layer, so the layer has to stay in the running
    // scene until the battle replaces it.
    next = [this] { startBattleFrom(this, m_eArea, m_iTotalLevels, m_iLevel); };
  }
  // Both choices end here: `next` is handed to the shade as its call-back and is not run directly
  // by this method.
  m_pLoadingShade->fadeinShadeAndCallBack(0.3f, next, 0.01f, 0.01f);
}

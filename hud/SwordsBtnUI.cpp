/*
 * Runs the sword-button row and the soul container that unlocks its two god buttons. start() trims
 * the UI root to one panel, lets initBtn wire the row, chooses the first style, then attaches the
 * container, in that order because initBtn clears the soul slots. Touches go through
 * btnRespondEvent to chooseBtn, which moves the highlight and stores the style that getChooseKind
 * returns. Souls arrive through addEnemySoul, which updates the marks, the god buttons and the
 * container's animation from the static count. A last-frame callback chains an animation into its
 * idle loop.
 */
#include "hud/SwordsBtnUI.h"

#include <algorithm>
#include <cmath>

#include "app/GlobalOperationsManager.h"
#include "common/Areas.h"
#include "common/G_CodeConverter.h"
#include "common/GameNotifications.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/StringObject.h"
#include "engine/director/NotificationCenter.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"

// Static, so a new SwordsBtnUI starts with the count the last one left; neither clear() nor
// start() resets it.
float SwordsBtnUI::s_iSoulNum = 0;

namespace {

constexpr const char* kBtnFolder = "UI/SwordsBtn/";
constexpr const char* kUIFile = "UI/UILayer.csb";

// Button node names by ButtonType, and the timeline file of each.
constexpr const char* kBtnNames[] = {"swordsBtn",    "heavyBtn",     "lightSwordsBtn",
                                     "lightHeavyBtn", "godSwordsBtn", "godHeavyBtn"};
constexpr const char* kBtnFiles[] = {"NormalBtn.csb",  "HeavyBtn.csb",    "SwordLightBtn.csb",
                                     "HeavyLight.csb", "SwordGodBtn.csb", "HeavyGodBtn.csb"};
// Has to match the length of both tables above and the ButtonType values, since getBtnName and
// getBtnType bound their index by it.
constexpr int kBtnKinds = 6;

bool isGod(int type) { return type == SwordsBtnUI::e_godSwordsBtn || type == SwordsBtnUI::e_godHeavyBtn; }

// The tips are kept in GBK like every text the game shows.
std::string gbk(const char* utf8) { return G_CodeConverter::getInstance()->UTF8String2GBK(utf8); }

// Tells where the playhead is, both end frames included: for an animation on frames 10 to 20,
// frame 20 counts and 21 does not. An unlooped animation resting on its last frame therefore still
// counts. A missing timeline or an unknown name gives false.
bool inside(const eng::Timeline* tl, const char* animation) {
  if (!tl) return false;
  const eng::AnimationInfo a = tl->getAnimationInfo(animation);
  if (a.name.empty()) return false;
  const int f = tl->getCurrentFrame();
  return f >= a.startIndex && f <= a.endIndex;
}

}  // namespace

ASSET_CONTRACT(swordsBtn) {
  using eng::NodeKind;
  // Town: light and heavy; fire and ice: the four light and heavy styles; tower: all six.
  auto& ui = c.file(kUIFile);
  ui.node("soulContainer").node("soulContainer/Button", NodeKind::BUTTON);
  for (int i = 1; i <= 6; ++i) ui.node("soulContainer/body/pointCenter/point" + std::to_string(i));
  // Each count takes that many names from the front of kBtnNames, so level1Btn needs swordsBtn and
  // heavyBtn. Reordering that table changes what each panel has to hold.
  const std::pair<const char*, int> panels[] = {{"level1Btn", 2}, {"level2Btn", 4}, {"level3Btn", 6}};
  for (const auto& [panel, count] : panels) {
    ui.node(panel);
    for (int i = 0; i < count; ++i) ui.node(std::string(panel) + "/" + kBtnNames[i] + "/Button", NodeKind::BUTTON);
  }
  for (const char* god : {"godSwordsBtn", "godHeavyBtn"})
    ui.node(std::string("level3Btn/") + god + "/bg_0/Particle_1", NodeKind::PARTICLE);
  for (int i = 0; i < kBtnKinds; ++i) {
    auto& f = c.file(std::string(kBtnFolder) + kBtnFiles[i]);
    for (const char* a : {"downStand", "down", "click", "up", "stand", "enable", "disable"}) f.animation(a);
    // Checked against level3Btn because it is the one panel that holds all six buttons.
    f.timelineFor(kUIFile, std::string("level3Btn/") + kBtnNames[i]);
  }
  c.file(SwordsBtnUI::kContainerFile)
      .animation("stand")
      .animation("toCharge")
      .animation("chargeStand")
      .animation("backCharge")
      .timelineFor(kUIFile, "soulContainer");
  auto& mark = c.file(SoulPointNode::kFile).animation("appear").animation("stand").animation("dispose");
  for (int i = 1; i <= 6; ++i) mark.node("body/Sprite_" + std::to_string(i), NodeKind::SPRITE);
}

// ---------------------------------------------------------------- soul marks

SoulPointNode* SoulPointNode::create(int i) { return eng::createWith(&SoulPointNode::initWithIndex, i); }

// Slots count from 0 and sprites from 1, so slot 2 keeps "Sprite_3". A missing node or timeline
// makes the whole creation fail, which lets appear() and dispose() use m_pTimeline without a
// check.
bool SoulPointNode::initWithIndex(int i) {
  if (!Node::init()) return false;
  m_pNode = eng::StudioLoader::createNode(kFile);
  m_pTimeline = eng::StudioLoader::createTimeline(kFile);
  if (!m_pNode || !m_pTimeline) return false;
  m_pNode->runAction(m_pTimeline.get());
  if (eng::Node* body = m_pNode->getChildByName("body")) {
    const std::string keep = "Sprite_" + std::to_string(i + 1);
    // Collected first and removed afterwards, so the child list does not change while it is being
    // walked.
    std::vector<eng::Node*> drop;
    for (eng::Node* c : body->getChildren())
      if (c->getName() != keep) drop.push_back(c);
    for (eng::Node* c : drop) c->removeFromParent();
  }
  addChild(m_pNode);
  return true;
}

// Also revives a mark that is fading out: clearing the callback and m_bDisposing keeps the earlier
// dispose() from hiding it later.
void SoulPointNode::appear() {
  m_bDisposing = false;
  setVisible(true);
  eng::Timeline* tl = m_pTimeline.get();
  tl->clearLastFrameCallFunc();
  tl->play("appear", false);
  // The callback clears itself before starting the loop, so the end of "stand" does not run it
  // again. It captures a plain pointer because the timeline stores the callback, and a counted
  // reference would make the timeline own itself.
  tl->setLastFrameCallFunc([tl] {
    tl->clearLastFrameCallFunc();
    tl->play("stand", true);
  });
}

// The mark is hidden at the end, not removed, so refreshSoulContainer can show the same node
// again. m_bDisposing stays true after that, which makes further calls return at once until
// appear() resets it.
void SoulPointNode::dispose() {
  if (m_bDisposing) return;
  m_bDisposing = true;
  eng::Timeline* tl = m_pTimeline.get();
  tl->clearLastFrameCallFunc();
  tl->play("dispose", false);
  tl->setLastFrameCallFunc([this, tl] {
    tl->clearLastFrameCallFunc();
    if (m_bDisposing) setVisible(false);
  });
}

// ---------------------------------------------------------------- the row

SwordsBtnUI* SwordsBtnUI::create(eng::Node* uiRoot) { return eng::createWith(&SwordsBtnUI::initWithRoot, uiRoot); }

bool SwordsBtnUI::initWithRoot(eng::Node*) {
  if (!Node::init()) return false;
  m_changeSound.Init(119, true);
  m_lackSound.Init(114, true);
  return true;
}

void SwordsBtnUI::onEnter() {
  Node::onEnter();
  // The callback holds a plain this, so onExit has to remove it before the node can go away.
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::helpChooseBtn,
                                                  [this](eng::Ref* p) { forceChooseBtn(p); });
}

void SwordsBtnUI::onExit() {
  eng::NotificationCenter::instance().removeAllObservers(this);
  Node::onExit();
}

const char* SwordsBtnUI::getBtnName(int type) { return type >= 0 && type < kBtnKinds ? kBtnNames[type] : ""; }

int SwordsBtnUI::getBtnType(const std::string& name) {
  for (int i = 0; i < kBtnKinds; ++i)
    if (name == kBtnNames[i]) return i;
  return -1;
}

// Searches by node name because the row follows the panel's child order, not the type numbers. An
// out-of-range type such as the -1 of m_iBrightBtn ends at the empty-name check and cannot match a
// button.
int SwordsBtnUI::getBtnIndexFromVec(int type) const {
  const std::string name = getBtnName(type);
  if (name.empty()) return -1;
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].node->getName() == name) return int(i);
  return -1;
}

// The pointer leads into m_buttons, so it must not be kept across clear() or initBtn.
SwordsBtnUI::Btn* SwordsBtnUI::findBtn(int type) {
  const int i = getBtnIndexFromVec(type);
  return i < 0 ? nullptr : &m_buttons[size_t(i)];
}

const SwordsBtnUI::Btn* SwordsBtnUI::findBtn(int type) const {
  const int i = getBtnIndexFromVec(type);
  return i < 0 ? nullptr : &m_buttons[size_t(i)];
}

eng::ui::Widget* SwordsBtnUI::getButton(int type) const {
  const Btn* b = findBtn(type);
  return b ? b->button.get() : nullptr;
}

eng::Timeline* SwordsBtnUI::getBtnTimeline(int type) const {
  const Btn* b = findBtn(type);
  return b ? b->timeline.get() : nullptr;
}

eng::ParticleSystem* SwordsBtnUI::getGodParticle(int type) const {
  const Btn* b = findBtn(type);
  return b ? b->particle.get() : nullptr;
}

// Any tag other than kDisabledTag counts as enabled.
bool SwordsBtnUI::disabled(const Btn& b) { return b.button->getTag() == kDisabledTag; }

bool SwordsBtnUI::isBtnEnabled(int type) const {
  const Btn* b = findBtn(type);
  return b && !disabled(*b);
}

SoulPointNode* SwordsBtnUI::getSoulMark(int i) const {
  return i >= 0 && size_t(i) < m_soulMarks.size() ? m_soulMarks[size_t(i)].get() : nullptr;
}

bool SwordsBtnUI::containerInside(const char* animation) const { return inside(m_pContainerTimeline.get(), animation); }

// Every play replaces what the button's last animation would have chained.
void SwordsBtnUI::play(const Btn& b, const char* animation, bool loop) {
  if (!b.timeline) return;
  b.timeline->clearLastFrameCallFunc();
  b.timeline->play(animation, loop);
}

void SwordsBtnUI::start(LevelKind area, eng::Node* uiRoot) {
  clear();
  // clear() leaves the container alone because initBtn calls it too, so the container's references
  // are dropped here.
  m_pContainer = nullptr;
  m_pContainerTimeline = nullptr;
  m_soulContainerPos = eng::Vec2();
  if (!uiRoot) {
    // Without a layout there is nothing to light up, but chooseBtn still sets the style for the
    // next launch.
    chooseBtn(e_swordsBtn);
    return;
  }
  // The layout holds every area's panel; the area's row names the one kept.
  const char* const panels[] = {"level1Btn", "level2Btn", "level3Btn"};
  const AreaDef& row = areaDef(area);
  const std::string keep = row.swordButtonPanel;
  eng::Node* kept = nullptr;
  for (const char* name : panels) {
    eng::Node* panel = uiRoot->getChildByName(name);
    if (!panel) continue;
    if (keep != name) {
      panel->removeFromParent();
      continue;
    }
    kept = panel;
  }
  if (kept) {
    initBtn(kept);
    if (GlobalOperationsManager::s_is21SceneRatio)
      kept->setScaleX(kept->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  } else {
    eng::logWarn("%s: no button panel \"%s\"; the battle shows no sword buttons", kUIFile, keep.c_str());
  }
  // Has to follow initBtn, whose clear() resets m_iBrightBtn and whose "downStand" would replace
  // the chosen button's "up".
  chooseBtn(e_swordsBtn);

  eng::Node* container = uiRoot->getChildByName("soulContainer");
  if (!container) return;
  // The scaling here and the drop below work from the node's present values, so a second start()
  // on the same UI root would apply them again.
  if (GlobalOperationsManager::s_is21SceneRatio)
    container->setScaleX(container->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  if (row.soulContainer) {
    initSoulContainer(container);
    m_soulContainerPos = container->getPosition();
  } else {
    container->setPositionY(container->getPositionY() - kContainerDrop);
  }
}

// Builds the row from the panel's children. Its clear() also empties the soul slots, so a call
// after initSoulContainer would leave the container without marks.
void SwordsBtnUI::initBtn(eng::Node* panel) {
  clear();
  if (!panel) return;
  m_pBtnPanel = panel;
  // popDownBtn measures both ends of its slide from this point, so it has to be read while the row
  // stands in its normal place.
  m_panelHome = panel->getPosition();
  for (eng::Node* child : panel->getChildren()) {
    auto* button = dynamic_cast<eng::ui::Widget*>(child->getChildByName("Button"));
    if (!button) {
      eng::logWarn("%s: \"%s\" has no widget \"Button\"; it is not a sword button", kUIFile, child->getName().c_str());
      continue;
    }
    Btn b;
    b.node = child;
    b.button = button;
    b.type = getBtnType(child->getName());
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType e) { btnRespondEvent(sender, e); });
    // A button with an unknown name stays in the row with type -1: its touches are received, but
    // chooseBtn rejects the type and the style stays as it was.
    if (b.type < 0) {
      eng::logWarn("%s: button \"%s\" names no sword style", kUIFile, child->getName().c_str());
    } else {
      const std::string file = std::string(kBtnFolder) + kBtnFiles[b.type];
      b.timeline = eng::StudioLoader::createTimeline(file);
      if (isGod(b.type)) {
        b.particle = dynamic_cast<eng::ParticleSystem*>(child->getChildByPath("bg_0/Particle_1"));
        if (b.particle) {
          b.particle->setStartAlphaGradient(true);
          b.particle->stopSystem();
        }
      }
      // A button without a timeline still works; play() skips it and only the animation is lost.
      if (b.timeline) {
        child->runAction(b.timeline.get());
        b.timeline->play("downStand", false);
      }
    }
    m_buttons.push_back(b);
  }
}

void SwordsBtnUI::chooseBtn(ButtonType type) {
  // Another value would take the chosen look off the current button and choose nothing.
  if (type < e_swordsBtn || type > e_godHeavyBtn) return;
  setBrightBtn(type, false);
  // The cast needs SwordsKind to number the styles in the same order as ButtonType. The style is
  // set even when the row has no button of that type.
  m_eChooseKind = SwordsKind(int(type));
}

// With bright false the highlight moves: going from type 0 to 1 plays "down" on swordsBtn, then
// "up" and a looping "stand" on heavyBtn, and m_iBrightBtn becomes 1. With bright true only
// "click" plays and the chosen button stays the same.
bool SwordsBtnUI::setBrightBtn(ButtonType type, bool bright) {
  if (!bright) {
    if (const Btn* cur = findBtn(m_iBrightBtn)) {
      // A disabled button keeps its "disable" animation, which "down" would otherwise replace.
      // This happens when clearEnemySoul locks a god button that is still the chosen one.
      if (!disabled(*cur)) play(*cur, "down", false);
      if (isGod(cur->type) && cur->particle) cur->particle->stopSystem();
    }
  }
  Btn* b = findBtn(type);
  if (!b) return true;
  if (bright) {
    play(*b, "click", false);
    return true;
  }
  play(*b, "up", false);
  if (isGod(b->type) && b->particle) b->particle->resetSystem();
  if (eng::Timeline* tl = b->timeline.get())
    tl->setLastFrameCallFunc([tl] {
      tl->clearLastFrameCallFunc();
      tl->play("stand", true);
    });
  m_iBrightBtn = type;
  return true;
}

void SwordsBtnUI::pressBtn(ButtonType type, bool cancelled) {
  if (!cancelled) {
    setBrightBtn(type, true);
    return;
  }
  const Btn* b = findBtn(type);
  if (!b) return;
  // A cancelled press returns the button to the look it had: the idle loop for the chosen one, the
  // lowered pose for the others.
  if (type == m_iBrightBtn) play(*b, "stand", true);
  else play(*b, "downStand", false);
}

void SwordsBtnUI::setEnableBtn(ButtonType type, bool enabled) {
  Btn* b = findBtn(type);
  // Asking for the present state does nothing, so addEnemySoul can call this for every soul
  // without restarting the animation.
  if (!b || !disabled(*b) == enabled) return;
  b->button->setTag(enabled ? kEnabledTag : kDisabledTag);
  play(*b, enabled ? "enable" : "disable", false);
}

void SwordsBtnUI::btnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType event) {
  // m_bCanClick starts false, so the row ignores touches until setCanClick(true).
  if (!m_bCanClick || !sender) return;
  const Btn* found = nullptr;
  for (const Btn& b : m_buttons)
    if (b.button.get() == sender) found = &b;
  if (!found) return;
  const Btn b = *found;  // the handlers below may rebuild the list
  const auto type = ButtonType(b.type);
  // Only god buttons can be locked here. A finished touch on one gives a tip and the lack sound,
  // and the chosen style does not change.
  const bool lockedGod = isGod(b.type) && disabled(b);
  using T = eng::ui::Widget::TouchEventType;
  if (event == T::ENDED) {
    setBrightBtn(type, true);
    if (lockedGod) {
      postTip("魂魄不足！");
      m_lackSound.Play();
    } else {
      chooseBtn(type);
      m_changeSound.Play();
    }
    return;
  }
  // A finger moving on a pressed button keeps it pressed rather than restarting the press.
  if (event == T::MOVED && inside(b.timeline.get(), "click")) return;
  setBrightBtn(type, true);
  if (lockedGod) return;
  pressBtn(type, event == T::CANCELED);
}

void SwordsBtnUI::postTip(const std::string& utf8) {
  eng::NotificationCenter::instance().postNotification(GameNotifications::showGameTip,
                                                       eng::StringObject::create(gbk(utf8.c_str())));
}

// Goes straight to chooseBtn, so it works even while m_bCanClick is false. Other strings, and
// payloads that are not a StringObject, are ignored.
void SwordsBtnUI::forceChooseBtn(eng::Ref* payload) {
  auto* text = dynamic_cast<eng::StringObject*>(payload);
  if (!text) return;
  const std::string& s = text->getString();
  if (s == "heavy") chooseBtn(e_heavyBtn);
  else if (s == "lightSwords") chooseBtn(e_lightSwordsBtn);
  else if (s == "lightHeavy") chooseBtn(e_lightHeavyBtn);
}

// Each slide starts from the far end, not from where the row happens to be. With a home y of 60,
// down runs from 60 to -140 and up from -140 to 60.
void SwordsBtnUI::popDownBtn(bool up) {
  if (!m_pBtnPanel) return;
  const float target = up ? m_panelHome.y : m_panelHome.y - kPanelDrop;
  if (m_pBtnPanel->getPositionY() == target) return;
  const eng::Vec2 from = up ? m_panelHome - eng::Vec2(0, kPanelDrop) : m_panelHome;
  m_pBtnPanel->stopAllActions();
  m_pBtnPanel->setPosition(from);
  m_pBtnPanel->runAction(eng::MoveTo::create(kPanelSlide, eng::Vec2(m_panelHome.x, target)));
}

void SwordsBtnUI::stopGodParticles() {
  for (int t : {e_godHeavyBtn, e_godSwordsBtn})
    if (Btn* b = findBtn(t))
      if (b->particle) b->particle->stopSystem();
}

// Stops the actions first, since each button's timeline runs on its node. The chosen style and the
// soul count are kept.
void SwordsBtnUI::clear() {
  for (const Btn& b : m_buttons) b.node->stopAllActions();
  m_buttons.clear();
  m_soulPoints.clear();
  m_soulMarks.clear();
  m_iBrightBtn = -1;
  if (m_pBtnPanel) m_pBtnPanel->stopAllActions();
  m_pBtnPanel = nullptr;
}

// ---------------------------------------------------------------- souls

void SwordsBtnUI::initSoulContainer(eng::Node* container) {
  if (!container) return;
  m_pContainer = container;
  m_pContainerTimeline = eng::StudioLoader::createTimeline(kContainerFile);
  container->runAction(m_pContainerTimeline.get());
  m_pContainerTimeline->play("stand", true);
  m_soulPoints.clear();
  m_soulMarks.clear();
  // Missing points are skipped and the rest move up: without point3, point4 becomes slot 2 and
  // gets the mark with "Sprite_3".
  if (eng::Node* centre = container->getChildByPath("body/pointCenter"))
    for (int i = 1; i <= 6; ++i)
      if (eng::Node* slot = centre->getChildByName("point" + std::to_string(i))) m_soulPoints.emplace_back(slot);
  // Both lists must keep the same length, because refreshSoulContainer uses one index for the two.
  m_soulMarks.resize(m_soulPoints.size());
  if (auto* button = dynamic_cast<eng::ui::Widget*>(container->getChildByName("Button"))) {
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType e) { soulContainerRespondEvent(sender, e); });
  }
  // Adding nothing applies the count carried over from before: it shows the marks, sets the god
  // buttons and starts the charge if the container is full.
  addEnemySoul(0);
}

// A started soul already fills its slot: at 2.5, slots 0, 1 and 2 are below the count and show a
// mark, and slots 3 to 5 lose theirs. Marks are created on first use and then reused.
void SwordsBtnUI::refreshSoulContainer() {
  for (size_t i = 0; i < m_soulPoints.size(); ++i) {
    eng::RefPtr<SoulPointNode>& mark = m_soulMarks[i];
    if (float(i) < s_iSoulNum) {
      if (!mark) {
        mark = SoulPointNode::create(int(i));
        if (!mark) continue;
        m_soulPoints[i]->addChild(mark.get());
        mark->appear();
      } else if (mark->isDisposing() || !mark->isVisible()) {
        mark->appear();  // a mark already shown keeps its idle loop
      }
    } else if (mark) {
      mark->dispose();
    }
  }
}

// Adds to the count and brings everything that depends on it up to date. From 5.5, adding 1 gives
// 6.5, which is cut to 6 and opens both god buttons; a negative amount stops at 0.
void SwordsBtnUI::addEnemySoul(float amount) {
  // A NaN would otherwise empty the container, because std::max returns its first argument, 0,
  // when the comparison fails.
  if (!std::isfinite(amount)) return;
  s_iSoulNum = std::max(0.f, s_iSoulNum + amount);
  refreshSoulContainer();
  if (s_iSoulNum >= kMaxSouls) {
    s_iSoulNum = kMaxSouls;
    setEnableBtn(e_godHeavyBtn, true);
    setEnableBtn(e_godSwordsBtn, true);
    // Souls gained while full must not restart a charge that is under way or done.
    if (!containerInside("chargeStand") && !containerInside("toCharge")) soulContainerCharge();
  } else {
    setEnableBtn(e_godHeavyBtn, false);
    setEnableBtn(e_godSwordsBtn, false);
    stopGodParticles();
  }
}

// The order matters: addEnemySoul(0) disables the god buttons first, so chooseBtn then leaves
// their "disable" animation in place.
void SwordsBtnUI::clearEnemySoul() {
  if (s_iSoulNum > 0) eng::logInfo("soul container: %g souls spent", double(s_iSoulNum));
  s_iSoulNum = 0;
  addEnemySoul(0);
  chooseBtn(e_swordsBtn);
  soulContainerBackCharge();
}

void SwordsBtnUI::soulContainerCharge() {
  eng::Timeline* tl = m_pContainerTimeline.get();
  if (!tl) return;
  tl->clearLastFrameCallFunc();
  tl->play("toCharge", false);
  tl->setLastFrameCallFunc([tl] {
    tl->clearLastFrameCallFunc();
    tl->play("chargeStand", true);
  });
}

// Clearing the callback first keeps an unfinished "toCharge" from switching to "chargeStand" after
// the souls are spent.
void SwordsBtnUI::soulContainerBackCharge() {
  eng::Timeline* tl = m_pContainerTimeline.get();
  if (!tl) return;
  tl->clearLastFrameCallFunc();
  tl->play("backCharge", false);
  tl->setLastFrameCallFunc([tl] {
    tl->clearLastFrameCallFunc();
    tl->play("stand", true);
  });
}

void SwordsBtnUI::soulContainerRespondEvent(eng::Ref*, eng::ui::Widget::TouchEventType event) {
  if (event != eng::ui::Widget::TouchEventType::ENDED) return;
  if (containerInside("chargeStand")) {
    postTip("聚魂盘已满！可发动绝世剑式！");
    return;
  }
  m_lackSound.Play();
  static const char* const tips[] = {"暂无魂魄", "魂魄数 一", "魂魄数 二", "魂魄数 三", "魂魄数 四", "魂魄数 五"};
  // The 0.1 lifts a sum just under a whole number: 2.95 counts as 3, while 2.5 still counts as 2.
  const int n = int(std::trunc(s_iSoulNum + 0.1f));
  postTip(n >= 0 && n < 6 ? tips[n] : "");
}

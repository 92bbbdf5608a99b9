/*
 * Runs the login screen from building its studio scene to handing over to the title screen. init
 * builds the nodes, restores the stored agreement mark and starts the opening animation; from then
 * on touches drive it. A released login button passes the checks in btnRespondEvent, then either
 * asks PavoControler for an account login, whose answer comes back as a notification, or starts
 * guest play directly. Both ways end in gotoStartScene, which takes effect once per layer.
 * m_bIsAgreed holds the consent in memory, shared by the check box and the panel, and is stored
 * when a login goes ahead.
 */
#include "screens/OrvaneLoginLayer.h"

#include "app/GlobalOperationsManager.h"
#include "common/GameNotifications.h"
#include "common/LoadingShade.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Text.h"
#include "screens/GameStartLayer.h"
#include "screens/PavoControler.h"
#include "screens/ScreenSound.h"

namespace {
constexpr const char* kSceneFile = "Menu/Logo/OrvaneLoginScene.csb";
constexpr const char* kAniFile = "Menu/Logo/OrvaneLoginSceneAni.csb";
constexpr const char* kPanelFile = "Menu/Logo/AgreementPanel.csb";
constexpr int kChoiceSound = 122;
constexpr float kPressScale = 0.9f;
constexpr float kWideRaise = 30;
constexpr float kTipTime = 3.0f;
const eng::Color3B kUnavailableColor(110, 110, 110);

// Names the nodes that initBtn, initAgreeMentPanel and showAgreeMentPanel look up by string, so a
// renamed node has to be changed in both places. "directBtn" is not listed: initBtn treats it as
// optional.
ASSET_CONTRACT(login) {
  c.file(kSceneFile)
      .node("LoginAni", eng::NodeKind::ANY)
      .node("LoginAni/body/BtnAnd", eng::NodeKind::ANY)
      .node("LoginAni/body/BtnAnd/LarkLogin", eng::NodeKind::BUTTON)
      .node("LoginAni/body/BtnAnd/TernLogin", eng::NodeKind::BUTTON)
      .node("LoginAni/body/BtnAnd/GuestLogin", eng::NodeKind::BUTTON)
      .node("LoginAni/body/BtnIOS", eng::NodeKind::ANY)
      .node("LoginAni/body/rain/Particle_2", eng::NodeKind::PARTICLE)
      .node("LoginAni/loginOK", eng::NodeKind::ANY)
      .node("LoginAni/body/banhaoText", eng::NodeKind::ANY)
      .node("LoginAni/body/banhaoText/CheckBox_1", eng::NodeKind::CHECKBOX)
      .node("LoginAni/body/banhaoText/agreeMentBtn", eng::NodeKind::BUTTON);
  c.file(kAniFile).animation("appear").timelineFor(kSceneFile, "LoginAni");
  c.file(kPanelFile).node("**/ok", eng::NodeKind::BUTTON).node("**/cancel", eng::NodeKind::BUTTON);
}

eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }

// The first node of that name below `root`, depth first.
eng::Node* findByName(eng::Node* root, const std::string& name) {
  // The root itself is not tested, and a child's whole subtree is searched before its next
  // sibling. The panel's buttons can therefore sit at any depth.
  if (!root) return nullptr;
  for (eng::Node* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (eng::Node* n = findByName(child, name)) return n;
  }
  return nullptr;
}
}  // namespace

// Follows the layer's lifetime, not its time on stage: it is already true while init runs.
// PavoControler::RestartGame reads it to avoid replacing a login screen with another one.
bool OrvaneLoginLayer::isInOrvaneLoginScene = false;

OrvaneLoginLayer::OrvaneLoginLayer() { isInOrvaneLoginScene = true; }
OrvaneLoginLayer::~OrvaneLoginLayer() { isInOrvaneLoginScene = false; }

eng::Scene* OrvaneLoginLayer::createScene() {
  eng::Scene* scene = eng::Scene::create();
  scene->setName("OrvaneLoginLayer");
  if (OrvaneLoginLayer* layer = create()) scene->addChild(layer);
  return scene;
}

bool OrvaneLoginLayer::init() {
  if (!Layer::init()) return false;
  eng::Node* scene = eng::StudioLoader::createNode(kSceneFile);
  addChild(scene);
  m_pLoginRoot = scene->getChildByName("LoginAni");
  // Falling back to the whole scene keeps m_pLoginRoot non-null, which the later code relies on
  // without testing. Paths such as "body/BtnAnd" are then looked up from the scene's own root.
  if (!m_pLoginRoot) {
    eng::logError("login: %s has no \"LoginAni\"", kSceneFile);
    m_pLoginRoot = scene;
  }
  if (GlobalOperationsManager::s_is21SceneRatio) {
    // Multiplies the scale set in the studio file instead of overwriting it, so the authored size
    // still counts.
    m_pLoginRoot->setScaleX(m_pLoginRoot->getScaleX() * GlobalOperationsManager::s_fFixRatio);
    m_pLoginRoot->setPositionY(m_pLoginRoot->getPositionY() + kWideRaise);
  }
  eng::Timeline* tl = eng::StudioLoader::createTimeline(kAniFile);
  m_pLoginRoot->runAction(tl);
  tl->play("appear", false);

  initBtn(m_pLoginRoot);
  initAgreeMentPanel(m_pLoginRoot);

  // The z orders stack the overlays: tip 150, agreement panel 200, shade 300. An open panel thus
  // covers the tip, and the shade covers both.
  m_pTip = eng::ui::Text::create("", 26);
  m_pTip->setTextColor(eng::Color4B(255, 236, 200, 255));
  m_pTip->setPosition(640, 250);
  m_pTip->setVisible(false);
  addChild(m_pTip, 150);

  m_pLoadingShade = LoadingShade::create();
  m_pLoadingShade->fadeoutShade(0.8f);
  addChild(m_pLoadingShade, 300);

  GlobalOperationsManager::clear();
  // Arriving here withdraws an earlier guest choice; pressing the guest button with the agreement
  // ticked sets it again.
  store().setBoolForKey(StoredKeys::guestLogin, false);
  return true;
}

void OrvaneLoginLayer::onEnter() {
  Layer::onEnter();
  // The callback captures this, so the registration has to be undone in onExit, before the layer
  // can go.
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::PAVOLoginSuccess,
                                                  [this](eng::Ref* p) { gotoStartScene(p); });
}

void OrvaneLoginLayer::onExit() {
  eng::NotificationCenter::instance().removeObserver(this, GameNotifications::PAVOLoginSuccess);
  Layer::onExit();
}

// A child that is missing or is not a widget is skipped silently, which lets callers pass names
// that a layout may lack. The group itself must not be null.
void OrvaneLoginLayer::hook(eng::Node* group, const char* name) {
  auto* b = dynamic_cast<eng::ui::Widget*>(group->getChildByName(name));
  if (b) b->addTouchEventListener([this](eng::Ref* s, eng::ui::Widget::TouchEventType k) { btnRespondEvent(s, k); });
}

bool OrvaneLoginLayer::isServiceButton(const std::string& name) const {
  return name == "LarkLogin" || name == "TernLogin";
}

// Handles three layouts: no button group, which is only logged; a group with "directBtn", where
// that button starts guest play and the service buttons are hidden; and the usual group with two
// service buttons and a guest button.
void OrvaneLoginLayer::initBtn(eng::Node* root) {
  eng::Node* group = root->getChildByPath("body/BtnAnd");
  if (eng::Node* ios = root->getChildByPath("body/BtnIOS")) ios->setVisible(false);
  if (!group) {
    eng::logError("login: %s has no \"body/BtnAnd\": no login is possible", kSceneFile);
  } else if (group->getChildByName("directBtn")) {
    hook(group, "directBtn");
    for (const char* n : {"LarkLogin", "TernLogin"})
      if (eng::Node* b = group->getChildByName(n)) b->setVisible(false);
  } else {
    for (const char* n : {"LarkLogin", "TernLogin", "GuestLogin"}) hook(group, n);
    if (!PavoControler::getInstance()->HasAccountService()) {
      // Still pressable, so that a press can say why nothing logs in.
      eng::Vec2 under(0, 0);
      int greyed = 0;
      for (const char* n : {"LarkLogin", "TernLogin"}) {
        if (eng::Node* b = group->getChildByName(n)) {
          // Without cascading, the grey would stop at the button node and leave its children in
          // full colour.
          b->setCascadeColorEnabled(true);
          b->setColor(kUnavailableColor);
          under = under + b->getPosition();
          ++greyed;
        }
      }
      if (greyed > 0) {
        auto* caption = eng::ui::Text::create(kNoServiceCaption, 20);
        caption->setTextColor(eng::Color4B(170, 170, 170, 255));
        // Centres the caption below the greyed buttons by averaging their positions. Buttons at
        // (400, 300) and (600, 300) sum to (1000, 600), which gives (500, 248); with one button
        // found, it sits under that one.
        caption->setPosition(under.x / float(greyed), under.y / float(greyed) - 52);
        group->addChild(caption);
      }
    }
  }
  if (auto* rain = dynamic_cast<eng::ParticleSystem*>(root->getChildByPath("body/rain/Particle_2")))
    rain->setStartAlphaGradient(true);
  if (eng::Node* ok = root->getChildByName("loginOK")) ok->setVisible(false);
}

void OrvaneLoginLayer::initAgreeMentPanel(eng::Node* root) {
  m_bIsAgreed = store().getBoolForKey(StoredKeys::agreeMentMark, false);
  m_pCheckBox = dynamic_cast<eng::ui::CheckBox*>(root->getChildByPath("body/banhaoText/CheckBox_1"));
  if (m_pCheckBox) {
    m_pCheckBox->setSelected(m_bIsAgreed);
    m_pCheckBox->addEventListener([this](eng::Ref* s, eng::ui::CheckBox::EventType k) { selectedEvent(s, k); });
  } else {
    eng::logError("login: %s has no agreement check box; the agreement panel ticks it", kSceneFile);
  }
  if (eng::Node* text = root->getChildByPath("body/banhaoText")) hook(text, "agreeMentBtn");
}

void OrvaneLoginLayer::selectedEvent(eng::Ref*, eng::ui::CheckBox::EventType kind) {
  // Changes the flag in memory alone, so ticking the box and leaving without a login stores
  // nothing.
  m_bIsAgreed = kind == eng::ui::CheckBox::EventType::SELECTED;
}

void OrvaneLoginLayer::showTip(const std::string& text) {
  m_sTip = text;
  m_pTip->setString(text);
  // An earlier tip's sequence would otherwise go on and hide the new text too soon. The opacity is
  // reset as well, because a finished fade leaves it at 0. Each tip stands for 3 s, fades for 0.5
  // s and is hidden at 3.5 s.
  m_pTip->stopAllActions();
  m_pTip->setVisible(true);
  m_pTip->setOpacity(255);
  m_pTip->runAction(eng::Sequence::create({eng::DelayTime::create(kTipTime), eng::FadeOut::create(0.5f), eng::Hide::create()}));
  eng::logInfo("login: tip \"%s\"", text.c_str());
}

void OrvaneLoginLayer::btnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind) {
  using K = eng::ui::Widget::TouchEventType;
  // The shade takes time to close, and a press during it must not start a second login.
  if (m_bIsLeaving) return;
  // The key means that the warning has been given, so a missing value counts as not yet given.
  if (!store().getBoolForKey(StoredKeys::firstLogin, false)) {
    if (!PavoControler::getInstance()->PopWarningWindow(kWarningText)) showTip(kWarningText);
    store().setBoolForKey(StoredKeys::firstLogin, true);
    return;
  }
  auto* button = dynamic_cast<eng::ui::Widget*>(sender);
  if (!button) return;
  const std::string name = button->getName();
  const bool agreeBtn = name == "agreeMentBtn";
  switch (kind) {
    case K::BEGAN:
      if (!agreeBtn) button->setScale(kPressScale);
      return;
    case K::CANCELED:
      if (!agreeBtn) button->setScale(1.0f);
      return;
    case K::MOVED: return;
    case K::ENDED: break;
  }
  if (agreeBtn) {
    showAgreeMentPanel();
  } else {
    button->setScale(1.0f);
    // Tested before the agreement, so that a greyed button gives its reason instead of asking for
    // consent to a login that cannot happen.
    if (isServiceButton(name) && !PavoControler::getInstance()->HasAccountService()) {
      showTip(kNoServiceText);
    } else if (!m_bIsAgreed) {
      // The press is not remembered: after "ok" in the panel the player has to press the login
      // button again.
      showAgreeMentPanel();
    } else {
      store().setBoolForKey(StoredKeys::agreeMentMark, true);
      if (name == "LarkLogin") {
        // Nothing changes on screen yet. A successful login returns through
        // PavoControler::LoginSuccess and the observer set in onEnter.
        PavoControler::getInstance()->LarkLogin();
      } else if (name == "TernLogin") {
        PavoControler::getInstance()->TernLogin();
      } else if (name == "GuestLogin" || name == "directBtn") {
        store().setBoolForKey(StoredKeys::guestLogin, true);
        gotoStartScene(nullptr);
      }
    }
  }
  playScreenSound(kChoiceSound);
}

void OrvaneLoginLayer::showAgreeMentPanel() {
  // The pointer doubles as the "panel is open" flag. The layer owns the node as a child, so every
  // removal must also null the pointer.
  if (m_pAgreeMentPanel) return;
  m_pAgreeMentPanel = eng::StudioLoader::createNode(kPanelFile);
  m_pAgreeMentPanel->setPosition(640, 360);
  addChild(m_pAgreeMentPanel, 200);
  bool any = false;
  for (const char* n : {"ok", "cancel"}) {
    if (auto* b = dynamic_cast<eng::ui::Widget*>(findByName(m_pAgreeMentPanel, n))) {
      b->addTouchEventListener(
          [this](eng::Ref* s, eng::ui::Widget::TouchEventType k) { agreeMentBtnRespondEvent(s, k); });
      // One working button is enough, since either of them closes the panel.
      any = true;
    }
  }
  if (!any) {
    // A panel nobody can close would end the login screen's life.
    eng::logError("login: %s has no \"ok\" or \"cancel\" button; not showing it", kPanelFile);
    m_pAgreeMentPanel->removeFromParent();
    m_pAgreeMentPanel = nullptr;
  }
}

void OrvaneLoginLayer::agreeMentBtnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind) {
  using K = eng::ui::Widget::TouchEventType;
  auto* button = dynamic_cast<eng::ui::Widget*>(sender);
  // With two fingers on the panel, the second button's event can arrive after the first has closed
  // it.
  if (!button || !m_pAgreeMentPanel) return;
  switch (kind) {
    case K::BEGAN: button->setScale(kPressScale); return;
    case K::CANCELED: button->setScale(1.0f); return;
    case K::MOVED: return;
    case K::ENDED: break;
  }
  button->setScale(1.0f);
  // "cancel" only closes the panel; an agreement ticked earlier stays ticked.
  if (button->getName() == "ok") {
    if (m_pCheckBox) m_pCheckBox->setSelected(true);
    // Set directly, so that consent also works when the scene has no check box.
    m_bIsAgreed = true;
  }
  // The panel goes with its buttons; the dispatcher keeps the sender alive
  // for the rest of this call.
  m_pAgreeMentPanel->removeFromParent();
  m_pAgreeMentPanel = nullptr;
  playScreenSound(kChoiceSound);
}

void OrvaneLoginLayer::gotoStartScene(eng::Ref*) {
  // The guest button and the login notification can both arrive here; a second pass would start
  // another fade and scene change. The flag is never reset, so a layer that has begun to leave
  // cannot be used again.
  if (m_bIsLeaving) return;
  if (eng::Node* ok = m_pLoginRoot->getChildByName("loginOK")) ok->setVisible(true);
  for (const char* path : {"body/BtnIOS", "body/BtnAnd", "body/banhaoText"})
    if (eng::Node* n = m_pLoginRoot->getChildByPath(path)) n->setVisible(false);
  m_bIsLeaving = true;
  // The scene change waits for the shade's call-back, which keeps it out of the touch handler or
  // notification that led here. The lambda captures nothing and so does not depend on this layer.
  m_pLoadingShade->fadeinShadeAndCallBack(
      0.5f, [] { eng::Director::instance().replaceScene(GameStartLayer::createScene()); }, 0.1f, 0.5f);
}

// The screens in front of the battle: which screen follows the logo, the
// login rules (first press, agreement, guest play, account answers), the
// title's two forms and its menu, the ending's stored flag and the back key.
#include <memory>

#include "common/ScreenRouter.h"
#include "battle/MainScreenLogic.h"
#include "common/GameNotifications.h"
#include "engine/platform/AccountBridge.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/CheckBox.h"
#include "screens/BackKey.h"
#include "screens/FrontScreens.h"
#include "screens/GamePauseLayer.h"
#include "screens/GameStartLayer.h"
#include "screens/GameWinLayer.h"
#include "screens/LevelLayer.h"
#include "screens/LogoLayer.h"
#include "screens/OrvaneLoginLayer.h"
#include "screens/PavoControler.h"
#include "screens_fixture.h"

namespace {

// A host with an account service whose automatic login answers `saved`.
class FakeHostBridge : public eng::AccountBridge {
 public:
  // The value fixed here is what autoLogin() answers, which decides whether the logo goes to the
  // title or to the login.
  explicit FakeHostBridge(bool saved) : saved_(saved) {}
  bool hasAccountService() const override { return true; }
  bool showsFirstLoginWarning() const override { return true; }
  bool setIsFirstLogin() override { return true; }
  // Counts the call and still answers true. True means only that the request was taken; the login
  // itself arrives later through notifyLoginSuccess().
  bool larkLogin() override { return ++larks, true; }
  bool ternLogin() override { return true; }
  bool autoLogin() override { return saved_; }
  bool logout() override { return ++logouts, true; }
  int larks = 0, logouts = 0;

 private:
  bool saved_;
};

class FrontScreens : public ScreenTest {
 protected:
  // Registration comes after the base has reset the game, so each test starts with the front
  // screens registered.
  void SetUp() override {
    ScreenTest::SetUp();
    registerFrontScreens();
  }
  // An installed bridge stays until it is replaced, so without this a fake's answers would reach
  // the next test.
  void TearDown() override {
    eng::AccountBridge::install(nullptr);  // back to this build's own bridge
    ScreenTest::TearDown();
  }
  static eng::KeyValueStore& kv() { return eng::KeyValueStore::instance(); }
  // Looks at the first child of the running scene. Null covers no scene, an empty scene and a
  // layer of another type, so a non-null result also proves which screen is up.
  template <class T>
  static T* layer() {
    eng::Scene* s = eng::Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().at(0)) : nullptr;
  }
  // The step lets the director bring the scene in before its layer is looked up.
  OrvaneLoginLayer* openLogin() {
    eng::Director::instance().runWithScene(OrvaneLoginLayer::createScene());
    step();
    return layer<OrvaneLoginLayer>();
  }
  static eng::Node* loginButton(OrvaneLoginLayer* l, const char* name) {
    return l->getLoginRoot()->getChildByPath(std::string("body/BtnAnd/") + name);
  }
  static void press(eng::Node* button) {
    ASSERT_NE(button, nullptr);
    tap(button->getWorldPosition());
  }
};

TEST_F(FrontScreens, TheLogoLeadsToLoginOrTitleByTheStoredState) {
  struct Case {
    bool guest;
    std::unique_ptr<eng::AccountBridge> bridge;
    const char* next;
  };
  Case cases[] = {
      {false, nullptr, "OrvaneLoginLayer"},                               // first start, desktop
      {true, nullptr, "GameStartLayer"},                                  // guest play chosen before
      {false, std::make_unique<FakeHostBridge>(true), "GameStartLayer"},  // a saved account login
      {false, std::make_unique<FakeHostBridge>(false), "OrvaneLoginLayer"},
  };
  // Each row gets a new director, its own bridge and an explicit guest flag, so nothing is
  // inherited from the row before. A null bridge stands for the build's own.
  for (Case& c : cases) {
    eng::Director::reset();
    eng::AccountBridge::install(std::move(c.bridge));
    kv().setBoolForKey(StoredKeys::guestLogin, c.guest);
    eng::Director::instance().runWithScene(LogoLayer::createScene());
    // The logo must still be up after 100 steps and gone after 160, so the change falls between
    // about 1.7 and 2.7 s.
    step(100);
    EXPECT_EQ(running(), "LogoLayer");
    step(60);
    EXPECT_EQ(running(), c.next) << "guest " << c.guest;
  }
}

TEST_F(FrontScreens, TheFirstPressOnlyWarnsAndIsStored) {
  OrvaneLoginLayer* login = openLogin();
  ASSERT_NE(login, nullptr);
  // Ticking the box in code doesn't tell the layer, so its event handler is called by hand. With
  // the agreement given, the first-press warning is the only thing left to hold the press back.
  login->getCheckBox()->setSelected(true);
  login->selectedEvent(login->getCheckBox(), eng::ui::CheckBox::EventType::SELECTED);
  // Only the touch down is sent here. It finds no stored first login, so it stores the flag and
  // shows the warning; the touch up that follows finds the flag set and logs in.
  touch(eng::TouchPhase::BEGAN, loginButton(login, "GuestLogin")->getWorldPosition());
  EXPECT_TRUE(kv().getBoolForKey(StoredKeys::firstLogin, false));
  EXPECT_EQ(login->getTipText(), OrvaneLoginLayer::kWarningText);  // the desktop host has no warning of its own
  EXPECT_FALSE(login->isLeaving());
  // The end of the same touch acts.
  touch(eng::TouchPhase::ENDED, loginButton(login, "GuestLogin")->getWorldPosition());
  EXPECT_TRUE(login->isLeaving());
}

TEST_F(FrontScreens, GuestPlayNeedsTheAgreement) {
  // With the first login stored, the warning is out of the way and the press meets the agreement
  // check alone.
  kv().setBoolForKey(StoredKeys::firstLogin, true);
  kv().setBoolForKey(StoredKeys::guestLogin, true);
  OrvaneLoginLayer* login = openLogin();
  // The default asked for is true, so a false answer proves that the flag was really written and
  // is not just missing.
  EXPECT_FALSE(kv().getBoolForKey(StoredKeys::guestLogin, true));  // opening the login forgets guest play
  press(loginButton(login, "GuestLogin"));
  ASSERT_NE(login->getAgreeMentPanel(), nullptr);
  EXPECT_FALSE(login->isLeaving());
  // The refused press must not record an agreement; the mark is stored only by the press that goes
  // through.
  EXPECT_FALSE(kv().getBoolForKey(StoredKeys::agreeMentMark, false));

  // "ok" ticks the box and closes the panel; the next press plays.
  eng::Node* ok = login->getAgreeMentPanel()->getChildByPath("btns/ok");
  press(ok);
  EXPECT_EQ(login->getAgreeMentPanel(), nullptr);
  EXPECT_TRUE(login->getCheckBox()->isSelected());
  press(loginButton(login, "GuestLogin"));
  EXPECT_TRUE(login->isLeaving());
  EXPECT_TRUE(kv().getBoolForKey(StoredKeys::agreeMentMark, false));
  EXPECT_TRUE(kv().getBoolForKey(StoredKeys::guestLogin, false));
  // Leaving takes time: 80 steps, about 1.3 s, are enough for the title to be the running scene.
  step(80);
  EXPECT_EQ(running(), "GameStartLayer");
}

TEST_F(FrontScreens, WithoutAnAccountServiceTheServiceButtonsSayWhy) {
  kv().setBoolForKey(StoredKeys::firstLogin, true);
  // Both stored marks are set, so neither the warning nor the agreement can answer first and the
  // tip shown comes from the missing service.
  kv().setBoolForKey(StoredKeys::agreeMentMark, true);
  OrvaneLoginLayer* login = openLogin();
  EXPECT_NE(loginButton(login, "LarkLogin")->getColor(), eng::Color3B(255, 255, 255));  // greyed
  for (const char* name : {"LarkLogin", "TernLogin"}) {
    press(loginButton(login, name));
    EXPECT_EQ(login->getTipText(), OrvaneLoginLayer::kNoServiceText) << name;
    EXPECT_FALSE(login->isLeaving());
  }
}

TEST_F(FrontScreens, AccountAnswersLogInOnceAndRestartOnlyChangesThePlayer) {
  auto bridge = std::make_unique<FakeHostBridge>(false);
  // The bridge is handed over on the next line, so this plain pointer is valid only while the fake
  // stays installed.
  FakeHostBridge* host = bridge.get();
  eng::AccountBridge::install(std::move(bridge));
  kv().setBoolForKey(StoredKeys::firstLogin, true);
  kv().setBoolForKey(StoredKeys::agreeMentMark, true);
  OrvaneLoginLayer* login = openLogin();
  press(loginButton(login, "LarkLogin"));
  EXPECT_EQ(host->larks, 1);
  // A request taken by the host is not yet a login, so the screen stays until the answer comes.
  EXPECT_FALSE(login->isLeaving());

  eng::AccountBridge::notifyRestart("acct-1");  // the login screen is showing: only the id changes
  EXPECT_EQ(GlobalOperationsManager::getPlayerOpenId(), "acct-1");
  step();
  EXPECT_EQ(running(), "OrvaneLoginLayer");
  // The same layer object is still there, so the screen was not rebuilt under the same name.
  EXPECT_EQ(layer<OrvaneLoginLayer>(), login);

  std::string described;
  // The observer keeps the payload's own description, the text a trace would show, to check that
  // the id is not in it.
  eng::NotificationCenter::instance().addObserver(this, GameNotifications::PAVOLoginSuccess,
                                                  [&](eng::Ref* p) { described = p ? p->describe() : ""; });
  eng::AccountBridge::notifyLoginSuccess("acct-2");
  EXPECT_TRUE(login->isLeaving());
  EXPECT_EQ(described.find("acct-2"), std::string::npos) << described;  // a trace never shows the id
  eng::AccountBridge::notifyLoginSuccess("acct-2");  // a second answer while leaving does nothing more
  step(80);
  EXPECT_EQ(running(), "GameStartLayer");
  // The player's id goes in front of the key, so "gameHaveEnd" becomes "acct-2gameHaveEnd" and
  // each player has separate progress.
  EXPECT_EQ(GlobalOperationsManager::playerKey("gameHaveEnd"), "acct-2gameHaveEnd");
}

TEST_F(FrontScreens, TheTitleShowsTheEndingFormOnceTheGameHasEnded) {
  for (bool ended : {false, true}) {
    eng::Director::reset();
    // The flag is stored before the scene is created, because the title takes its form from it.
    kv().setBoolForKey(GlobalOperationsManager::playerKey(StoredKeys::gameHaveEnd), ended);
    eng::Director::instance().runWithScene(GameStartLayer::createScene());
    step(300);
    GameStartLayer* title = layer<GameStartLayer>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->isLastScene(), ended);
    // The two forms exclude each other: the hero node exists only before the ending, the girl node
    // only after it.
    EXPECT_EQ(title->getSceneRoot()->getChildByName("hero") != nullptr, !ended);
    EXPECT_EQ(title->getSceneRoot()->getChildByName("girl") != nullptr, ended);
    // The lightning repeats every 1 to 4 s in the normal form only.
    if (ended) EXPECT_EQ(title->getFlashCount(), 0);
    else EXPECT_GE(title->getFlashCount(), 2);
  }
}

TEST_F(FrontScreens, TheTitleMenuHoldsTapsUntilItCloses) {
  eng::Director::instance().runWithScene(GameStartLayer::createScene());
  step(30);
  GameStartLayer* title = layer<GameStartLayer>();
  press(title->getMenuButton());
  ASSERT_NE(title->getMenuPanel(), nullptr);
  EXPECT_FALSE(title->getMenuButton()->isVisible());
  // The same tap is sent twice in this test. Here the menu is open and the title must stay; after
  // the menu has closed it must lead to the map.
  tap(eng::Vec2(300, 300));  // the scene under the open menu does not react
  step(40);
  EXPECT_EQ(running(), "GameStartLayer");
  // The menu is closed by this notification, and the panel is gone as soon as the post returns,
  // without a step between.
  eng::NotificationCenter::instance().postNotification(GameNotifications::pauseLayerOut,
                                                       eng::StringObject::create("return"));
  EXPECT_EQ(title->getMenuPanel(), nullptr);
  EXPECT_TRUE(title->isReady());
  tap(eng::Vec2(300, 300));
  step(40);
  EXPECT_EQ(running(), "LevelLayer");
}

TEST_F(FrontScreens, TheEndingStoresTheFlagAtOnceAndEndsAtTheTitle) {
  eng::Director::instance().runWithScene(ScreenRouter::makeEnding());
  step();
  // One step into the ending the flag is already stored, so a player who quits halfway still gets
  // the ending form of the title.
  EXPECT_TRUE(kv().getBoolForKey(GlobalOperationsManager::playerKey(StoredKeys::gameHaveEnd), false));
  GameWinLayer* ending = layer<GameWinLayer>();
  ASSERT_NE(ending, nullptr);
  // An unknown event name must not advance the ending, so it stays in part 1.
  ending->onFrameEvent("noSuchEvent");  // ignored
  EXPECT_EQ(ending->getPart(), 1);
  // The parts add up to 25 s, or 1500 steps. The cap of 2400 ends the loop if the title never
  // comes, and the lower bound of 1440 catches an ending that is cut short.
  int frames = 0;
  while (running() == "GameWinLayer" && frames < 60 * 40) step(), ++frames;
  EXPECT_EQ(running(), "GameStartLayer");
  // 9 s, 2 s darkening and 3 s held, 8 s, 3 s darkening.
  EXPECT_GT(frames, 60 * 24);
  step();
  ASSERT_NE(layer<GameStartLayer>(), nullptr);
  EXPECT_TRUE(layer<GameStartLayer>()->isLastScene());
}

TEST_F(FrontScreens, TheLastTowerLevelWonLeadsToTheEndingAndTheTitle) {
  // Area 4 with a stored value of 26 is the state in which the tower's last level is open to play
  // but not yet won.
  kv().setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), 4);
  kv().setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), 26);
  eng::Director::instance().runWithScene(MainScreenLogic::createScene(e_demonTower, 26, 26));
  step();
  // Posting the notification stands in for winning the level, so no battle has to be played.
  eng::NotificationCenter::instance().postNotification(GameNotifications::levelOverComp);
  // The count runs on through both loops: at most 300 steps to reach the ending, then up to 2700
  // in total to reach the title.
  int frames = 0;
  while (running() != "GameWinLayer" && frames < 300) step(), ++frames;
  ASSERT_EQ(running(), "GameWinLayer");
  EXPECT_TRUE(kv().getBoolForKey(GlobalOperationsManager::playerKey(StoredKeys::gameHaveEnd), false));
  while (running() != "GameStartLayer" && frames < 60 * 45) step(), ++frames;
  EXPECT_EQ(running(), "GameStartLayer");
}

TEST_F(FrontScreens, TheBackKeyOpensTheTitleMenuAndLeavesTheMap) {
  eng::Director::instance().runWithScene(GameStartLayer::createScene());
  step(30);
  EXPECT_TRUE(dispatchBackKey());
  ASSERT_NE(layer<GameStartLayer>()->getMenuPanel(), nullptr);
  // The menu gets time to finish opening before the second press, and the closing has its own 60
  // steps before the panel is looked for.
  step(40);
  EXPECT_TRUE(dispatchBackKey());  // the open menu continues
  step(60);
  EXPECT_EQ(layer<GameStartLayer>()->getMenuPanel(), nullptr);

  // The map opens at its overview, where the back key leaves for the title because there is no
  // area to zoom out of.
  eng::Director::instance().replaceScene(LevelLayer::createScene());
  step(5);
  EXPECT_TRUE(dispatchBackKey());
  step(30);
  EXPECT_EQ(running(), "GameStartLayer");
}

// The masked text must hide the number yet still tell two accounts apart, even when the ids differ
// only in the last digit.
TEST(AccountBridge, AMaskedIdNeverShowsTheId) {
  const std::string masked = eng::AccountBridge::maskedAccountId("user-123456");
  EXPECT_EQ(masked.find("123456"), std::string::npos);
  EXPECT_NE(masked, eng::AccountBridge::maskedAccountId("user-123457"));
  EXPECT_FALSE(eng::AccountBridge::instance().hasAccountService());  // the desktop build
  EXPECT_FALSE(eng::AccountBridge::instance().autoLogin());
}

}  // namespace

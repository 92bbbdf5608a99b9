// The pause menu over a battle and on the title screen: the veil's fades,
// the switches, the closing buttons and where each one leaves to.
#include "common/GameNotifications.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Button.h"
#include "screens/GamePauseLayer.h"
#include "screens/ScreenSound.h"
#include "screens_fixture.h"

namespace {

// The panel's expected place: it goes into scene() and must come back unchanged from the panel's
// getPosition(). Taps find their buttons by node path, so no touch position depends on it.
const eng::Vec2 kPauseBtn(1220, 660);

// Keeps a plain scene named "Battle" at the bottom of the director's stack. A pushed menu covers
// it, and running() reads "Battle" again only once the menu has been popped, which is how the
// tests see that an exit has finished.
class PauseMenu : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    eng::Scene* battle = eng::Scene::create();
    battle->setName("Battle");
    eng::Director::instance().runWithScene(battle);
    step();
  }
  // Pushes the battle form and lets it open.
  void open() {
    eng::Director::instance().pushScene(GamePauseLayer::scene(nullptr, kPauseBtn));
    step(2);
    // The layer is the first child of the pushed scene, so it can be looked up only after the two
    // steps above have made that scene the running one.
    menu = dynamic_cast<GamePauseLayer*>(eng::Director::instance().getRunningScene()->getChildren().at(0));
    ASSERT_NE(menu, nullptr);
  }
  // Paths are relative to the panel's "body" node. The std::string is needed because two C strings
  // cannot be joined with +.
  eng::Node* button(const char* path) const { return menu->getPanel()->getChildByPath(std::string("body/") + path); }
  int veil() const { return menu->getVeil()->getOpacity(); }
  // Set by open() and replaced on each call. The tests stop reading it once the battle runs again,
  // since the popped scene may have taken the layer with it.
  GamePauseLayer* menu = nullptr;
};

TEST_F(PauseMenu, OpensOverTheBattleWithTheVeilRisingTo150AndPausesTheSound) {
  open();
  EXPECT_EQ(running(), "GamePauseLayer");
  EXPECT_TRUE(menu->isInBattle());  // no picture in a headless run: still the battle form
  EXPECT_TRUE(GlobalOperationsManager::s_bIsPause);
  EXPECT_EQ(menu->getPanel()->getPosition(), kPauseBtn);
  ASSERT_NE(button("replayBtnRoot/repeatBtn"), nullptr);
  // The fade is sampled at 2, 17 and 47 frames. If it ran evenly over 30 frames it would add 5 a
  // frame, giving 10, then 85, then the full 150, which fits all the windows.
  EXPECT_LT(veil(), 20);
  step(15);
  EXPECT_GT(veil(), 60);
  EXPECT_LT(veil(), 100);
  step(30);
  EXPECT_EQ(veil(), 150);  // the full veil once the fade is over
  // Half a second more shows that the veil rests at 150 and neither overshoots nor starts again.
  step(30);
  EXPECT_EQ(veil(), 150);
}

// Leaving has three moments that must stay in this order: the tap fixes the exit kind and locks
// the buttons at once, the end of the fade lifts the sound pause, and the pop follows a little
// later.
TEST_F(PauseMenu, ContinueClearsTheVeilAndPopsBackToTheBattle) {
  open();
  // With the 2 frames from open() this makes 42, enough for the opening fade to finish, so the
  // closing fade starts from a full veil.
  step(40);
  tap(button("backBtnRoot/continueBtn"));
  EXPECT_EQ(menu->getExitKind(), GamePauseLayer::kContinue);
  EXPECT_FALSE(menu->getCanTouch());
  EXPECT_EQ(lastScreenSound(), 109);
  step(15);
  EXPECT_LT(veil(), 100);
  step(16);  // the fade is over: the sound may go on
  EXPECT_FALSE(GlobalOperationsManager::s_bIsPause);
  // The pause flag is already down while the menu is still the running scene, so the two events
  // are really apart.
  EXPECT_EQ(running(), "GamePauseLayer");
  // Eight frames at 60 a second are about 0.13 s, just past the 0.1 s wait.
  step(8);  // 0.1 s later
  EXPECT_EQ(running(), "Battle");
  EXPECT_EQ(eng::Director::instance().getSceneCount(), 1u);
  // These two flags carry the replay and hall choices to the battle, so a plain continue must
  // leave both down.
  EXPECT_FALSE(GlobalOperationsManager::getInstance()->getIsReturn());
  EXPECT_FALSE(GlobalOperationsManager::getInstance()->getIsRePlay());
}

TEST_F(PauseMenu, ReplayAndHallDarkenTheScreenAndSetTheirFlags) {
  for (const char* path : {"replayBtnRoot/repeatBtn", "hallBtnRoot/hallBtn"}) {
    // The replay pass leaves its flag set, and the hall pass expects that flag to be false, so
    // both are cleared before each opening.
    GlobalOperationsManager::getInstance()->setIsRePlay(false);
    GlobalOperationsManager::getInstance()->setIsReturn(false);
    open();
    step(40);
    tap(button(path));
    // The first letter tells the paths apart: 'r' of replayBtnRoot against 'h' of hallBtnRoot.
    const bool replay = path[0] == 'r';
    EXPECT_EQ(menu->getExitKind(), replay ? GamePauseLayer::kReplay : GamePauseLayer::kHall) << path;
    EXPECT_EQ(lastScreenSound(), replay ? 121 : 120);
    // One frame short of the 30 a half-second fade takes. The veil is then nearly black, where the
    // continue button would have left it almost clear.
    step(29);
    EXPECT_GT(veil(), 240) << path;  // towards black, not clear
    step(10);
    EXPECT_EQ(running(), "Battle") << path;
    EXPECT_EQ(GlobalOperationsManager::getInstance()->getIsRePlay(), replay);
    EXPECT_EQ(GlobalOperationsManager::getInstance()->getIsReturn(), !replay);
  }
}

// The first tap turns getCanTouch() off, so the two later ones must change neither the exit kind
// nor the flags, and must not schedule a second pop.
TEST_F(PauseMenu, OnlyTheFirstClosingButtonCounts) {
  open();
  step(40);
  tap(button("backBtnRoot/continueBtn"));
  tap(button("hallBtnRoot/hallBtn"));
  tap(button("replayBtnRoot/repeatBtn"));
  EXPECT_EQ(menu->getExitKind(), GamePauseLayer::kContinue);
  // Long enough for the fade and the short wait after it, so a late effect of the ignored taps
  // would show in the checks below.
  step(40);
  EXPECT_EQ(running(), "Battle");
  EXPECT_EQ(eng::Director::instance().getSceneCount(), 1u);  // popped once
  EXPECT_FALSE(GlobalOperationsManager::getInstance()->getIsReturn());
  EXPECT_FALSE(GlobalOperationsManager::getInstance()->getIsRePlay());
}

TEST_F(PauseMenu, PressingAndSlidingOffRestoresTheSizeWithoutEffect) {
  open();
  step(40);
  eng::Node* hall = button("hallBtnRoot/hallBtn");
  // A press shrinks the button's parent to 0.9, not the button itself, so the scale is read from
  // the parent.
  touch(eng::TouchPhase::BEGAN, hall->getWorldPosition());
  EXPECT_FLOAT_EQ(hall->getParent()->getScaleX(), 0.9f);
  touch(eng::TouchPhase::MOVED, eng::Vec2(100, 100));
  // The release lands away from the button, so it restores the scale but does not count as a
  // click.
  touch(eng::TouchPhase::ENDED, eng::Vec2(100, 100));
  EXPECT_FLOAT_EQ(hall->getParent()->getScaleX(), 1.0f);
  EXPECT_EQ(menu->getExitKind(), GamePauseLayer::kNone);
  EXPECT_TRUE(menu->getCanTouch());
  // An accepted click would have popped the menu after about 40 frames, so 60 prove that nothing
  // was set going.
  step(60);
  EXPECT_EQ(running(), "GamePauseLayer");
}

TEST_F(PauseMenu, TheSwitchesChangeTheStoredSettingsAtOnceAndContinueKeepsThem) {
  auto* g = GlobalOperationsManager::getInstance();
  // The settings must be in place before open(), because the panel picks its pictures from them:
  // music on shows sound2 and hides sound1, help off shows help1 and hides help2.
  g->setIsPlayMusic(true);
  g->setIsOpenHelpGuide(false, false);
  open();
  eng::Node* on = button("soundBtnRoot/sound2");
  eng::Node* off = button("soundBtnRoot/sound1");
  EXPECT_TRUE(on->isVisible());
  EXPECT_FALSE(off->isVisible());
  EXPECT_FALSE(button("helpBtnRoot/help2")->isVisible());
  EXPECT_TRUE(button("helpBtnRoot/help1")->isVisible());
  step(40);

  tap(button("soundBtnRoot/soundBtn"));
  EXPECT_EQ(lastScreenSound(), 111);
  EXPECT_FALSE(g->getIsPlayMusic());
  EXPECT_FALSE(on->isVisible());
  EXPECT_TRUE(off->isVisible());
  // Music goes from on to off and help from off to on, so both directions are covered and each
  // stored value differs from its starting one.
  tap(button("helpBtnRoot/helpBtn"));
  EXPECT_EQ(lastScreenSound(), 113);
  EXPECT_TRUE(g->getIsOpenHelpGuide());
  EXPECT_TRUE(button("helpBtnRoot/help2")->isVisible());
  EXPECT_TRUE(menu->getCanTouch());  // switches leave the panel open

  tap(button("backBtnRoot/continueBtn"));
  step(40);
  EXPECT_EQ(running(), "Battle");
  // Dropping the instance makes the next getInstance() build a new one, so the values below come
  // from the store and not from memory. For that reason g is not used after this line.
  GlobalOperationsManager::clear();  // read the store again
  EXPECT_FALSE(GlobalOperationsManager::getInstance()->getIsPlayMusic());
  EXPECT_TRUE(GlobalOperationsManager::getInstance()->getIsOpenHelpGuide());
}

// The title form is made with create() and added to the running scene instead of being pushed.
// Leaving it therefore pops nothing, running() stays "Battle" throughout, and the only sign of the
// exit is the pauseLayerOut notice with its argument.
TEST_F(PauseMenu, TheTitleFormHasNoReplayAndTellsTheTitleHowItWasLeft) {
  listen(GameNotifications::pauseLayerOut);
  for (const char* path : {"backBtnRoot/continueBtn", "hallBtnRoot/hallBtn"}) {
    GamePauseLayer* title = GamePauseLayer::create(nullptr, eng::Vec2(640, 360));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isInBattle());
    eng::Director::instance().getRunningScene()->addChild(title);
    EXPECT_EQ(title->getPanel()->getChildByPath("body/replayBtnRoot"), nullptr);
    step(40);
    tap(title->getPanel()->getChildByPath(std::string("body/") + path));
    step(40);
    EXPECT_EQ(running(), "Battle");
    // Takes the first panel away so that the second pass has only its own layer in the scene.
    title->removeFromParent();
  }
  // Comparing the whole list checks the count and the order too: one notice for each exit,
  // "return" for continue and "exit" for the hall.
  EXPECT_EQ(heard, (std::vector<std::string>{"pauseLayerOut return", "pauseLayerOut exit"}));
}

}  // namespace

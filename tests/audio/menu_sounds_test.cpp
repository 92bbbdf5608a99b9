// The pause menu over a battle with the real sound engine and banks: its
// button sounds are heard while it holds the effects paused, and turning the
// music on is heard too.
#include "app/GlobalOperationsManager.h"
#include "engine/director/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "screens/GamePauseLayer.h"
#include "screens/ScreenSound.h"
#include "sound_engine_fixture.h"

namespace audiotest {
namespace {

class MenuSounds : public SoundEngineTest {
 protected:
  void SetUp() override {
    SoundEngineTest::SetUp();
    eng::KeyValueStore::useInMemory();
    GlobalOperationsManager::clear();
    GlobalOperationsManager::setIsPauseMenu(false);
    eng::Director::instance().setRenderEnabled(false);
    eng::Director::instance().runWithScene(eng::Scene::create());
    frames(1);
  }
  void TearDown() override {
    GlobalOperationsManager::clear();
    GlobalOperationsManager::setIsPauseMenu(false);
    SoundEngineTest::TearDown();
  }
  // Opens the pause menu over the battle and lets its veil rise.
  void open() {
    eng::Director::instance().pushScene(GamePauseLayer::scene(nullptr, eng::Vec2(1220, 660)));
    frames(40);
    menu = dynamic_cast<GamePauseLayer*>(eng::Director::instance().getRunningScene()->getChildren().at(0));
    ASSERT_NE(menu, nullptr);
  }
  void tap(const char* path) {
    eng::Node* n = menu->getPanel()->getChildByPath(std::string("body/") + path);
    ASSERT_NE(n, nullptr) << path;
    for (eng::TouchPhase phase : {eng::TouchPhase::BEGAN, eng::TouchPhase::ENDED}) {
      eng::Director::instance().queueTouch(phase, 1, n->getWorldPosition());
      frames(1);
    }
  }
  static double loudest(const std::vector<float>& x) {
    double top = 0;
    for (float v : x) top = std::max(top, double(std::abs(v)));
    return top;
  }
  GamePauseLayer* menu = nullptr;
};

TEST_F(MenuSounds, ButtonSoundsAreHeardWhileTheMenuPausesTheEffects) {
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_LT(rms(listen(5)), kQuiet);
  // A battle sound started now waits for the menu to close.
  SoundEvent hit(1);
  hit.Init(9, true);
  hit.Play();
  EXPECT_LT(loudest(listen(20)), kQuiet);
  for (int sound : {109, 110, 111, 112, 113, 120, 121}) {
    playScreenSound(sound);
    EXPECT_GT(loudest(listen(20)), kHeard) << "event " << sound;
  }
  GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(true, false);
  tap("helpBtnRoot/helpBtn");  // a switch: the menu stays open
  EXPECT_EQ(lastScreenSound(), 112);
  EXPECT_GT(loudest(listen(20)), kHeard);
}

TEST_F(MenuSounds, TurningTheMusicOnIsHeard) {
  GlobalOperationsManager::getInstance()->setIsPlayMusic(false);
  ASSERT_NO_FATAL_FAILURE(open());
  tap("soundBtnRoot/soundBtn");
  EXPECT_TRUE(GlobalOperationsManager::getInstance()->getIsPlayMusic());
  EXPECT_EQ(lastScreenSound(), 110);
  EXPECT_GT(loudest(listen(20)), kHeard);
  tap("soundBtnRoot/soundBtn");  // and off again: its sound still plays
  EXPECT_FALSE(GlobalOperationsManager::getInstance()->getIsPlayMusic());
  EXPECT_EQ(lastScreenSound(), 111);
  EXPECT_GT(loudest(listen(20)), kHeard);
}

}  // namespace
}  // namespace audiotest

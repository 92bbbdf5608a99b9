// Where the battle goes when it leaves: the last level of an area won opens
// the level choice, which lists what the stored progress opens; the
// game-over screen plays the lost level again.
#include "enemies_fixture.h"
#include "app/GlobalOperationsManager.h"
#include "app/ScreenRouter.h"
#include "battle/GameManager.h"
#include "battle/LevelChangeManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "screens/GameOverScreen.h"
#include "screens/LevelChoiceScreen.h"

namespace {

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Director::reset();
    eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
    eng::KeyValueStore::useInMemory();
    eng::Director::instance().setRenderEnabled(false);
    eng::Log::setLevel(eng::LogLevel::Error);
  }
  void TearDown() override {
    eng::Director::reset();
    eng::Log::setLevel(eng::LogLevel::Info);
  }
  static void step(int n = 1) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(1.f / 60.f);
  }
  static std::string running() {
    eng::Scene* s = eng::Director::instance().getRunningScene();
    return s ? s->getName() : "";
  }
  static void progress(int big, int small) {
    auto& kv = eng::KeyValueStore::instance();
    kv.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), big);
    kv.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), small);
  }
  static void tap(eng::Vec2 at) {
    eng::Director::instance().queueTouch(eng::TouchPhase::BEGAN, 1, at);
    step();
    eng::Director::instance().queueTouch(eng::TouchPhase::ENDED, 1, at);
    step();
  }
  static LevelChangeManager* battleLevels() {
    GameManager* g = GameManager::m_pGameManagerScene;
    if (!g || !g->getMainScreenLogic() || !g->getMainScreenLogic()->getWorldLayer()) return nullptr;
    return g->getMainScreenLogic()->getWorldLayer()->getLevelManager();
  }
};

TEST_F(ScreensTest, TheProgressOpensAreasAndLevels) {
  struct Case {
    int big, small;
    int open[4];
  };
  const Case cases[] = {
      {0, 0, {1, 0, 0, 0}},     // first run
      {1, 2, {1, 0, 0, 0}},
      {1, 7, {6, 0, 0, 0}},
      {2, 4, {11, 3, 0, 0}},
      {4, 27, {11, 21, 19, 26}},
      {9, 99, {11, 21, 19, 26}},  // beyond the game: everything, nothing more
  };
  for (const Case& c : cases) {
    progress(c.big, c.small);
    for (int a = 0; a < 4; ++a)
      EXPECT_EQ(LevelChoiceScreen::openLevels(LevelKind(a)), c.open[a]) << c.big << "/" << c.small << " area " << a;
  }
}

TEST_F(ScreensTest, WinningTheAreasLastLevelOpensTheLevelChoiceWithTheNextArea) {
  progress(1, 11);
  eng::Director::instance().runWithScene(MainScreenLogic::createScene(e_village, 11, 11));
  step();
  eng::NotificationCenter::instance().postNotification(GameNotifications::levelOverComp);
  step(2);
  EXPECT_EQ(running(), "LevelChoiceScreen");
  EXPECT_EQ(LevelChoiceScreen::openLevels(e_lava), 1);
  // Fire level 1 from the new row.
  tap(LevelChoiceScreen::buttonPos(e_lava, 1));
  step(2);
  EXPECT_EQ(running(), "GameManager");
  ASSERT_NE(battleLevels(), nullptr);
  EXPECT_EQ(battleLevels()->getCurLevelKind(), e_lava);
  EXPECT_EQ(battleLevels()->getCurLevel(), 1);
  EXPECT_EQ(battleLevels()->getTotalLevel(), ScreenRouter::levelCount(e_lava));
}

TEST_F(ScreensTest, TheGameOverScreenPlaysTheLevelAgain) {
  eng::Director::instance().runWithScene(ScreenRouter::makeGameOver(e_village, 11, 4));
  step();
  EXPECT_EQ(running(), "GameOverScreen");
  tap(eng::Vec2(GameOverScreen::kReplayX, GameOverScreen::kReplayY));
  tap(eng::Vec2(GameOverScreen::kReplayX, GameOverScreen::kReplayY));  // a second tap starts nothing more
  step(2);
  EXPECT_EQ(running(), "GameManager");
  ASSERT_NE(battleLevels(), nullptr);
  EXPECT_EQ(battleLevels()->getCurLevel(), 4);
  EXPECT_EQ(GameManager::m_pGameManagerScene->getMainScreenLogic()->getChildrenCount(), 2u);  // touch and world layers
}

}  // namespace

// Where the battle goes when it leaves: the last level of an area won opens
// the area map with the next area open; the game-over screen plays the lost
// level again.
#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/LevelChangeManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/Areas.h"
#include "common/ScreenRouter.h"
#include "enemies_fixture.h"
#include "screens/GameOverLayer.h"
#include "screens/LevelLayer.h"
#include "game_env.h"

namespace {

// Follows the game from screen to screen; each screen is recognised by the name of its running
// scene, or an empty string if none runs.
class ScreensTest : public GameEnv {
 protected:
  void SetUp() override { resetGame(7, eng::LogLevel::Error); }
  static std::string running() {
    eng::Scene* s = eng::Director::instance().getRunningScene();
    return s ? s->getName() : "";
  }
  static void progress(int big, int small) {
    auto& kv = eng::KeyValueStore::instance();
    kv.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassBigLevel), big);
    kv.setIntegerForKey(GlobalOperationsManager::playerKey(StoredKeys::numOfPassSmallLevel), small);
  }
  // Press and release share touch id 1, so they form one touch, and each gets a frame of its own
  // to be handled in.
  static void tap(eng::Vec2 at) {
    eng::Director::instance().queueTouch(eng::TouchPhase::BEGAN, 1, at);
    step();
    eng::Director::instance().queueTouch(eng::TouchPhase::ENDED, 1, at);
    step();
  }
  // Gives null as long as a link between the battle scene and its world layer is missing, so tests
  // assert on it before reading the level.
  static LevelChangeManager* battleLevels() {
    GameManager* g = GameManager::m_pGameManagerScene;
    if (!g || !g->getMainScreenLogic() || !g->getMainScreenLogic()->getWorldLayer()) return nullptr;
    return g->getMainScreenLogic()->getWorldLayer()->getLevelManager();
  }
};

TEST_F(ScreensTest, WinningTheAreasLastLevelOpensTheAreaMapWithTheNextArea) {
  // The village is the newest area and level 11 its last, so this win has to open the second area.
  progress(1, 11);
  eng::Director::instance().runWithScene(MainScreenLogic::createScene(e_village, 11, 11));
  step();
  // Takes the place of the end subtitle, which posts this once it is finished.
  eng::NotificationCenter::instance().postNotification(GameNotifications::levelOverComp);
  step(2);
  EXPECT_EQ(running(), "LevelLayer");
  auto* map = dynamic_cast<LevelLayer*>(eng::Director::instance().getRunningScene()->getChildren().at(0));
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->areaButtons().size(), 2u);
  // The win sets the small number to 2, the next level to be opened, so fire shows just the button
  // of level 1.
  ASSERT_EQ(map->levelButtons(LevelLayer::e_fire).size(), 1u);
  // Fire level 1 of the newly opened area.
  tap(map->areaButtons()[1].touchNode->getWorldPosition());
  step(31);
  tap(map->levelButtons(LevelLayer::e_fire)[0].touchNode->getWorldPosition());
  step(30);
  EXPECT_EQ(running(), "GameManager");
  ASSERT_NE(battleLevels(), nullptr);
  EXPECT_EQ(battleLevels()->getCurLevelKind(), e_lava);
  EXPECT_EQ(battleLevels()->getCurLevel(), 1);
  // The total has to be the fire area's own count, not the 11 of the village battle just left.
  EXPECT_EQ(battleLevels()->getTotalLevel(), areaDef(e_lava).levelCount);
}

TEST_F(ScreensTest, TheGameOverScreenPlaysTheLevelAgain) {
  // The screen gets the total, 11, and the lost level, 4; the replay must begin at that level and
  // not at 1.
  eng::Director::instance().runWithScene(ScreenRouter::makeGameOver(e_village, 11, 4));
  step();
  EXPECT_EQ(running(), "GameOverLayer");
  const eng::Vec2 repeat(640, 260);
  tap(repeat);
  tap(repeat);  // a second tap starts nothing more
  step(30);     // the shade's fade
  EXPECT_EQ(running(), "GameManager");
  ASSERT_NE(battleLevels(), nullptr);
  EXPECT_EQ(battleLevels()->getCurLevel(), 4);
  EXPECT_EQ(GameManager::m_pGameManagerScene->getMainScreenLogic()->getChildrenCount(), 2u);  // touch and world layers
}

}  // namespace

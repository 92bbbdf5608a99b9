// The bottom strip of the background, copied above it: one on every level
// of an area that has it, also where the level's start loads its
// background a second time (the last level, an area's next background).
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/Areas.h"
#include "game_env.h"

namespace {

class BackgroundStrip : public GameEnv {};

int stripsUnder(eng::Node* root) {
  int n = 0;
  for (eng::Node* c : root->getChildren()) n += c->getName() == "backgroundStrip";
  return n;
}

TEST_F(BackgroundStrip, EveryLevelShowsOneStripOfTheWholeWidth) {
  struct Case {
    LevelKind area;
    int level;
    bool reloads;  // the level's start loads its background again
  };
  const Case cases[] = {{e_village, 1, false}, {e_village, 11, true}, {e_lava, 11, true}, {e_lava, 12, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(areaDef(c.area).name) + " " + std::to_string(c.level));
    resetGame(7, eng::LogLevel::Off);
    EXPECT_EQ(areaBackgroundChanges(c.area, c.level), c.reloads);
    eng::Director::instance().runWithScene(MainScreenLogic::createScene(c.area, areaDef(c.area).levelCount, c.level));
    step(2);
    MainScreenPictures* world = GameManager::getInstance()->getMainScreenLogic()->getWorldLayer();
    ASSERT_NE(world, nullptr);
    eng::Node* root = world->getBattlefieldRoot();
    ASSERT_EQ(stripsUnder(root), 1);
    const eng::Size size = root->getChildByName("backgroundStrip")->getContentSize();
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 128);
  }
}

}  // namespace

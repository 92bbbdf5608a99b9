// The game-over screen: its tip, and the two buttons of which only the first
// press counts.
#include <set>

#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "common/ScreenRouter.h"
#include "engine/ui/Text.h"
#include "screens/GameOverLayer.h"
#include "screens/ScreenSound.h"
#include "screens_fixture.h"

namespace {

using GameOver = ScreenTest;

// Frames a tip the way the screen does. An empty tip leaves the two spaces side by side, which is
// the text expected for an area without tips.
std::string framed(const std::string& tip) { return "— " + tip + " —"; }

TEST_F(GameOver, SpecialLevelsAlwaysShowTheirTipFramedByDashes) {
  for (int i = 0; i < 20; ++i) {
    // A new seed each time shows that chance plays no part: the village's last level, 11 of 11,
    // and lava level 3 have fixed tips.
    eng::Random::seed(uint32_t(i));
    auto* town = GameOverLayer::create(e_village, 11, 11);
    EXPECT_EQ(town->getShownTip(), framed("当伤害突破一槽生命值，可打断强敌的蓄力"));
    auto* fire = GameOverLayer::create(e_lava, 21, 3);
    EXPECT_EQ(fire->getShownTip(), framed("使用重剑气会开启保护罩，可以抵挡攻击！"));
  }
  // The tip is on the text node.
  auto* layer = GameOverLayer::create(e_village, 11, 11);
  auto* text = dynamic_cast<eng::ui::Text*>(layer->getChildren().at(0)->getChildByPath("body/tips"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), layer->getShownTip());
}

TEST_F(GameOver, BossLevelsPickOneOfThreeAndOtherLevelsOneOfTheAreasList) {
  std::set<std::string> tower, town;
  // The seeds are fixed, so every run collects the same tips. If the nine village tips are drawn
  // evenly, a given one is missed by 120 draws with a chance of (8/9)^120, less than one in a
  // million.
  for (int i = 0; i < 120; ++i) {
    eng::Random::seed(uint32_t(i));
    tower.insert(GameOverLayer::create(e_demonTower, 26, 26)->getShownTip());
    town.insert(GameOverLayer::create(e_village, 11, 4)->getShownTip());
  }
  EXPECT_EQ(tower, (std::set<std::string>{framed("当伤害突破一槽生命值，可打断强敌的蓄力"),
                                          framed("明王的降魔杵会击碎保护罩！"), framed("把握时机使用技能！")}));
  EXPECT_EQ(town.size(), 9u);
  EXPECT_EQ(town.count(framed("重剑最多可穿透5次敌人")), 1u);
  EXPECT_EQ(town.count(framed("近战敌人的攻击不可打断")), 1u);
  // Any other area has no tips: the dashes alone.
  EXPECT_EQ(GameOverLayer::create(LevelKind(7), 9, 1)->getShownTip(), "—  —");
}

TEST_F(GameOver, RepeatPressedTwiceStartsTheLevelOnce) {
  // Set to true first, so that the false read after the press shows the button cleared it.
  GlobalOperationsManager::getInstance()->setIsReturn(true);
  eng::Director::instance().runWithScene(GameOverLayer::createScene(e_village, 11, 4));
  step();
  auto* layer = dynamic_cast<GameOverLayer*>(eng::Director::instance().getRunningScene()->getChildren().at(0));
  ASSERT_NE(layer, nullptr);
  tap(layer->getRepeatBtn());
  EXPECT_EQ(lastScreenSound(), 121);
  EXPECT_FALSE(layer->getRepeatBtn()->isTouchEnabled());
  EXPECT_FALSE(layer->getReturnBtn()->isTouchEnabled());
  EXPECT_FALSE(GlobalOperationsManager::getInstance()->getIsReturn());
  // Calling the handler directly gets past the disabled touch and tests the layer's own guard. The
  // sound stays 121; an accepted return would play 120.
  layer->backReturn(layer->getReturnBtn());  // a second press, even one that reaches the layer, counts nothing
  EXPECT_EQ(lastScreenSound(), 121);
  step(30);
  EXPECT_EQ(running(), "GameManager");
  ASSERT_NE(GameManager::m_pGameManagerScene, nullptr);
  // Stepping on would bring to light a second scene change still waiting.
  step(30);
  EXPECT_EQ(running(), "GameManager");
}

TEST_F(GameOver, ReturnFadesToTheTitle) {
  eng::Director::instance().runWithScene(GameOverLayer::createScene(e_lava, 21, 5));
  step();
  auto* layer = dynamic_cast<GameOverLayer*>(eng::Director::instance().getRunningScene()->getChildren().at(0));
  ASSERT_NE(layer, nullptr);
  bool titled = false;
  // The stub title holds a reference to a local, so it is removed again before the test ends.
  ScreenRouter::title = [&titled] {
    titled = true;
    eng::Scene* s = eng::Scene::create();
    s->setName("Title");
    return s;
  };
  tap(layer->getReturnBtn());
  EXPECT_EQ(lastScreenSound(), 120);
  // After 25 steps the title has been asked for but the fade is still running; 70 more outlast its
  // 60 steps.
  step(25);
  EXPECT_TRUE(titled);
  step(70);  // the 1 s fade
  EXPECT_EQ(running(), "Title");
  ScreenRouter::title = nullptr;
}

}  // namespace

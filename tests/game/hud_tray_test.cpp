// The sword-light tray: at most six cells, used from the front, each drawn
// from the area's enchantments; every change announced to the groove.
#include "engine/core/Random.h"
#include "hud/SwordsLightUI.h"
#include "hud_fixture.h"

namespace {

// Tests a tray on its own, without HUD or scene. The RefPtr holds its own reference, so the tray
// outlives the pool's drain, and the fixed seed makes the draws repeatable.
class Tray : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Random::seed(11);
    tray = SwordsLightUI::create(nullptr);
    log.listen({GameNotifications::addLight, GameNotifications::removeLight, GameNotifications::clearLight,
                GameNotifications::closeAdd});
  }
  void TearDown() override { eng::AutoreleasePool::instance().drain(); }
  eng::RefPtr<SwordsLightUI> tray;
  NotificationLog log;
};

TEST(TrayStart, CellsAndEnchantmentsByAreaAndLevel) {
  struct Case {
    LevelKind area;
    int level, cells;
  };
  // Beside ordinary levels the table probes the edges: the village falls from four cells at 18 to
  // none at 19, the tower from five at 26 to none at 27, and level 0, a negative level and area
  // number 9 give none.
  const Case cases[] = {
      {e_village, 1, 4},  {e_village, 6, 3},    {e_village, 11, 2},  {e_village, 18, 4}, {e_village, 19, 0},
      {e_lava, 3, 1},     {e_lava, 21, 4},      {e_glacier, 19, 3},  {e_glacier, 20, 5}, {e_demonTower, 1, 4},
      {e_demonTower, 17, 1}, {e_demonTower, 26, 5}, {e_demonTower, 27, 0}, {e_village, 0, 0}, {e_lava, -3, 0},
      {LevelKind(9), 1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainScreenUILayer::initialSwordLights(c.area, c.level), c.cells) << c.area << " level " << c.level;

  using V = std::vector<SwordPropertyKind>;
  EXPECT_EQ(MainScreenUILayer::allowedSwordLights(e_village), V{e_normalProperty});
  EXPECT_EQ(MainScreenUILayer::allowedSwordLights(e_lava), V{e_normalProperty});
  EXPECT_EQ(MainScreenUILayer::allowedSwordLights(e_glacier), (V{e_normalProperty, e_fireProperty}));
  EXPECT_EQ(MainScreenUILayer::allowedSwordLights(e_demonTower), (V{e_normalProperty, e_fireProperty, e_iceProperty}));
}

TEST_F(Tray, StartAddsSilentlyThenReopensTheGroove) {
  tray->initStart({e_normalProperty}, 4);
  EXPECT_EQ(tray->getLights(), (std::deque<SwordPropertyKind>(4, e_normalProperty)));
  EXPECT_EQ(log.lines, std::vector<std::string>{"closeAdd"});

  // The replay begins with clearLight, so a listener rebuilds from empty, then sends one addLight
  // per cell with its kind number, here 0 for normal.
  log.lines.clear();
  tray->sendSwordsGrooveNum();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"clearLight", "addLight 0", "addLight 0", "addLight 0", "addLight 0"}));
}

TEST_F(Tray, EnchantmentsAreDrawnEvenlyFromTheAllowedOnes) {
  // Works out the expected cells with the same formula: a draw of 0.7 gives int(2.1) = 2, the ice
  // kind. Seeding with 3 again before initStart restarts the sequence, so the start must use
  // exactly one draw per cell, in order.
  eng::Random::seed(3);
  std::vector<SwordPropertyKind> expected;
  for (int i = 0; i < 6; ++i) expected.push_back(SwordPropertyKind(int(eng::Random::rand01() * 3)));
  eng::Random::seed(3);
  tray->initStart({e_normalProperty, e_fireProperty, e_iceProperty}, 6);
  EXPECT_EQ(std::vector<SwordPropertyKind>(tray->getLights().begin(), tray->getLights().end()), expected);

  int seen[3] = {};
  for (int i = 0; i < 3000; ++i) ++seen[tray->getRandomType()];
  // The fair count is 3000 / 3 = 1000 with a standard deviation of about 26, so the margin of 100
  // is almost four deviations.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], 1000, 100) << "kind " << k;
}

TEST_F(Tray, SixCellsAtMostAndTheFrontIsUsedFirst) {
  tray->initStart({e_fireProperty}, 2);
  tray->initStart({e_iceProperty}, 10);  // a second start only fills up to six
  ASSERT_EQ(tray->getLights().size(), 6u);
  log.lines.clear();
  tray->addLight(true);
  EXPECT_TRUE(log.lines.empty());  // the extra cell is lost, and nothing is announced

  EXPECT_EQ(tray->getCurKind(), e_fireProperty);
  tray->removeLight();
  tray->removeLight();
  EXPECT_EQ(tray->getCurKind(), e_iceProperty);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"removeLight", "removeLight"}));
  // Two of the six cells are used up, so this one fits. The second start allowed ice alone, hence
  // kind number 2.
  tray->addLight(true);
  EXPECT_EQ(log.lines.back(), "addLight 2");
  EXPECT_EQ(tray->getLights().size(), 5u);
}

TEST_F(Tray, AnEmptyTrayHasNothingToLaunch) {
  EXPECT_EQ(tray->getCurKind(), kNoSwordLight);
  EXPECT_EQ(int(kNoSwordLight), 4);
  // There is no cell to take, so no removeLight may go out either.
  tray->removeLight();
  EXPECT_TRUE(log.lines.empty());

  tray->initStart({e_normalProperty}, 3);
  log.lines.clear();
  tray->clear();
  EXPECT_TRUE(tray->getLights().empty());
  EXPECT_EQ(log.lines, std::vector<std::string>{"clearLight"});
  EXPECT_EQ(tray->getCurKind(), kNoSwordLight);
}

TEST_F(Tray, NoAllowedEnchantmentGivesNormalCellsAndSaysSo) {
  int warnings = 0;
  eng::Log::setSink([&](eng::LogLevel l, const std::string&) { warnings += l == eng::LogLevel::Warn; });
  tray->initStart({}, 2);
  // The sink holds a reference to the local counter, so it has to go before the test returns. The
  // two warnings expected are one per cell.
  eng::Log::setSink(nullptr);
  EXPECT_EQ(tray->getLights(), (std::deque<SwordPropertyKind>(2, e_normalProperty)));
  EXPECT_EQ(warnings, 2);
}

}  // namespace

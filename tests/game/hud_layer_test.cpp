// The HUD layer's own duties beside the clock and the cancel circle: the
// wide-screen corrections, the soul observer, the forwarding to the buttons.
#include "app/GlobalOperationsManager.h"
#include "engine/ui/Widget.h"
#include "hud/SwordsBtnUI.h"
#include "hud_fixture.h"

namespace {

using HudLayer = HudTest;

TEST_F(HudLayer, WideScreensSquashThePauseAndCancelButtons) {
  const eng::Vec2 pause = hud->getPauseBtn()->getPosition();
  const float pauseScale = hud->getPauseBtn()->getScaleX();
  GlobalOperationsManager::s_is21SceneRatio = true;
  GlobalOperationsManager::s_fFixRatio = 0.8888889f;
  hud->curLevelOver();
  hud->newLevelStart(e_village, 1);
  GlobalOperationsManager::s_is21SceneRatio = false;
  GlobalOperationsManager::s_fFixRatio = 1;

  EXPECT_EQ(hud->getPauseBtn()->getPosition(), pause + eng::Vec2(30, 0));
  EXPECT_FLOAT_EQ(hud->getPauseBtn()->getScaleX(), pauseScale * 0.8888889f);
  EXPECT_FLOAT_EQ(hud->getCancelBtn()->getScaleX(), 0.8888889f);
  EXPECT_EQ(hud->getCancelBtn()->getPosition(), eng::Vec2(640, 660));  // positions stay
  EXPECT_FLOAT_EQ(hud->getLevelClock()->getScaleX(), 1280);           // the clock is not corrected
}

// The pause button keeps whole on every screen: 16:9, and the wide phones
// (2160x1080, 2340x1080) where it is narrowed and moved 30 to the right.
TEST_F(HudLayer, ThePauseButtonLiesInsideTheScreenOnWidePhones) {
  for (float ratio : {0.f, 2160.f / 1080, 2340.f / 1080}) {
    GlobalOperationsManager::s_is21SceneRatio = ratio > 0;
    GlobalOperationsManager::s_fFixRatio = ratio > 0 ? 1.7777778f / ratio : 1;
    hud->curLevelOver();
    hud->newLevelStart(e_village, 1);
    GlobalOperationsManager::s_is21SceneRatio = false;
    GlobalOperationsManager::s_fFixRatio = 1;
    eng::ui::Widget* pause = hud->getPauseBtn();
    ASSERT_TRUE(pause);
    const eng::Size size = pause->getContentSize();
    const eng::Vec2 lo = pause->convertToWorldSpace(eng::Vec2(0, 0));
    const eng::Vec2 hi = pause->convertToWorldSpace(eng::Vec2(size.width, size.height));
    EXPECT_GE(std::min(lo.x, hi.x), 0) << "ratio " << ratio;
    EXPECT_LE(std::max(lo.x, hi.x), 1280) << "ratio " << ratio;
    EXPECT_GE(std::min(lo.y, hi.y), 0) << "ratio " << ratio;
    EXPECT_LE(std::max(lo.y, hi.y), 720 - 10) << "ratio " << ratio << ": under the incense bar";
  }
}

TEST_F(HudLayer, SoulsArriveAsDecimalText) {
  SwordsBtnUI::s_iSoulNum = 0;
  auto& nc = eng::NotificationCenter::instance();
  for (int i = 0; i < 11; ++i) nc.postNotification(GameNotifications::addEnemySoul, eng::StringObject::create("0.5"));
  EXPECT_FLOAT_EQ(SwordsBtnUI::s_iSoulNum, 5.5f);

  int warnings = 0;
  eng::Log::setSink([&](eng::LogLevel l, const std::string&) { warnings += l == eng::LogLevel::Warn; });
  for (const char* bad : {"", "half", "0.5x", "nan"})
    nc.postNotification(GameNotifications::addEnemySoul, eng::StringObject::create(bad));
  nc.postNotification(GameNotifications::addEnemySoul);
  eng::Log::setSink(nullptr);
  EXPECT_EQ(warnings, 5);
  EXPECT_FLOAT_EQ(SwordsBtnUI::s_iSoulNum, 5.5f);

  for (int i = 0; i < 3; ++i) nc.postNotification(GameNotifications::addEnemySoul, eng::StringObject::create("0.5"));
  EXPECT_FLOAT_EQ(SwordsBtnUI::s_iSoulNum, 6);  // the container holds six
  hud->clearEnemySoul();
  EXPECT_FLOAT_EQ(SwordsBtnUI::s_iSoulNum, 0);
}

TEST_F(HudLayer, ForwardsToTheTrayAndTheButtons) {
  EXPECT_EQ(hud->getCurSwordsKind(), e_swords);
  EXPECT_EQ(hud->getCurSwordLight(), e_normalProperty);
  log.lines.clear();
  hud->removeSwordLight();
  EXPECT_EQ(log.lines, std::vector<std::string>{"removeLight"});
  EXPECT_EQ(cells(), 3u);
  hud->popDownBtn(false);  // the town's panel is not in this HUD file yet: nothing happens
  hud->popDownBtn(true);
  hud->setCanClick(true);
  EXPECT_TRUE(hud->getSwordsBtnUI()->getCanClick());
  hud->curLevelOver();
  EXPECT_EQ(hud->getCurSwordLight(), kNoSwordLight);
}

}  // namespace

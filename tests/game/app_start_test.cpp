// Start-up: the resolution rule for a frame size, and the launch sequence in
// a headless view.
#include <gtest/gtest.h>

#include <string>

#include "app/AppDelegate.h"
#include "app/GlobalOperationsManager.h"
#include "app/ScreenFit.h"
#include "audio/SoundEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using eng::ResolutionPolicy;

// A frame is wide when width / height lies strictly between 1.9 and 2.2. Only then is the policy
// EXACT_FIT, with a fix ratio of 16:9 divided by the frame's ratio; outside the range the ratio
// stays 1.
TEST(ScreenFit, RatioRule) {
  struct Case {
    float w, h;
    ResolutionPolicy policy;
    bool wide;
    float fix;
  };
  // For 2160x1080 the ratio is 2.0, so the fix is 1.7777778 / 2 = 0.8888889. The 1901 and 2199
  // rows sit just inside the bounds, next to the rows that sit exactly on them.
  const Case cases[] = {
      {1920, 1080, ResolutionPolicy::SHOW_ALL, false, 1},       // 1.78
      {2560, 1080, ResolutionPolicy::SHOW_ALL, false, 1},       // 2.37
      {2160, 1080, ResolutionPolicy::EXACT_FIT, true, 0.8888889f},  // 2.0
      {2340, 1080, ResolutionPolicy::EXACT_FIT, true, 0.8205128f},  // 2.17
      {1900, 1000, ResolutionPolicy::SHOW_ALL, false, 1},       // 1.9 exactly: bounds excluded
      {2200, 1000, ResolutionPolicy::SHOW_ALL, false, 1},       // 2.2 exactly
      {1901, 1000, ResolutionPolicy::EXACT_FIT, true, 1.7777778f / 1.901f},
      {2199, 1000, ResolutionPolicy::EXACT_FIT, true, 1.7777778f / 2.199f},
      {1280, 720, ResolutionPolicy::SHOW_ALL, false, 1},
  };
  for (const Case& c : cases) {
    const ScreenFit fit = screenFitForFrame({c.w, c.h});
    EXPECT_EQ(fit.policy, c.policy) << c.w << "x" << c.h;
    EXPECT_EQ(fit.is21SceneRatio, c.wide) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(fit.fixRatio, c.fix) << c.w << "x" << c.h;
  }
}

// A zero or negative side gives no usable ratio: 1280 / 0 is infinite, 0 / 0 is not a number and
// -5 / 720 is negative. Each such frame must fall back to SHOW_ALL and log one error, three in
// all.
TEST(ScreenFit, UnusableFrameShowsAllAndSaysSo) {
  int errors = 0;
  // The comparison adds 1 for an Error line and 0 for others. The lambda refers to a local, so the
  // sink is removed before the test returns.
  eng::Log::setSink([&](eng::LogLevel l, const std::string&) { errors += l == eng::LogLevel::Error; });
  for (eng::Size s : {eng::Size(1280, 0), eng::Size(0, 0), eng::Size(-5, 720)}) {
    const ScreenFit fit = screenFitForFrame(s);
    EXPECT_EQ(fit.policy, ResolutionPolicy::SHOW_ALL);
    EXPECT_FALSE(fit.is21SceneRatio);
  }
  eng::Log::setSink(nullptr);
  EXPECT_EQ(errors, 3);
}

class LaunchTest : public ::testing::Test {
 protected:
  // The director is reset first, so that turning rendering off applies to the fresh instance. The
  // view is made headless before a test launches the app.
  void SetUp() override {
    eng::KeyValueStore::useInMemory();
    eng::Director::reset();
    eng::Director::instance().setRenderEnabled(false);
    eng::View::instance().setHeadless(true);
  }
  // The factory, the view and the two screen-fit values outlive a test, so each is put back here.
  // A factory left over could write to a local that is gone, and would keep the test without a
  // first scene from failing its launch.
  void TearDown() override {
    AppDelegate::setFirstSceneFactory(nullptr);
    eng::View::instance().destroy();
    eng::View::instance().setFrameSize({1280, 720});
    eng::Director::reset();
    GlobalOperationsManager::s_is21SceneRatio = false;
    GlobalOperationsManager::s_fFixRatio = 1;
    GlobalOperationsManager::clear();
    SoundEngine::DestroyInstance();
  }
  AppDelegate app;
};

TEST_F(LaunchTest, WideFrameLaunchesTheFirstSceneStretched) {
  eng::View::instance().setFrameSize({2160, 1080});
  eng::Scene* first = nullptr;
  // The factory keeps the pointer it hands over, so the test can tell that this very scene is the
  // one running.
  AppDelegate::setFirstSceneFactory([&] { return first = eng::Scene::create(); });
  ASSERT_TRUE(app.applicationDidFinishLaunching());

  eng::Director& d = eng::Director::instance();
  EXPECT_EQ(eng::View::instance().title(), "Duskmere");
  EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(d.getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
  // The design size stays 1280x720 whatever the frame. Stretching it to 2160x1080 scales x by
  // 1.6875 and y by 1.5, and 1.5 / 1.6875 is the 0.8888889 expected below.
  EXPECT_EQ(d.getWinSize(), eng::Size(1280, 720));
  EXPECT_FLOAT_EQ(d.getContentScaleFactor(), 1);
  EXPECT_TRUE(GlobalOperationsManager::s_is21SceneRatio);
  EXPECT_FLOAT_EQ(GlobalOperationsManager::s_fFixRatio, 0.8888889f);
  // The running scene is compared only after one frame of the main loop.
  d.mainLoop(1.f / 60.f);
  EXPECT_EQ(d.getRunningScene(), first);

  // Going to the background must stop both the animation and the mixer, and coming back must
  // resume both.
  app.applicationDidEnterBackground();
  EXPECT_FALSE(d.isAnimating());
  EXPECT_TRUE(SoundEngine::GetInstance()->IsMixerSuspended());
  app.applicationWillEnterForeground();
  EXPECT_TRUE(d.isAnimating());
  EXPECT_FALSE(SoundEngine::GetInstance()->IsMixerSuspended());
}

// 1920 / 1080 is 1.78, below the lower bound of 1.9, so the wide flag stays false.
TEST_F(LaunchTest, OrdinaryFrameShowsAll) {
  eng::View::instance().setFrameSize({1920, 1080});
  AppDelegate::setFirstSceneFactory([] { return eng::Scene::create(); });
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(eng::Director::instance().getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
  EXPECT_FALSE(GlobalOperationsManager::s_is21SceneRatio);
}

// No factory is set here, so the launch must return false and log exactly one error that mentions
// "start-up".
TEST_F(LaunchTest, NoFirstSceneFailsTheLaunch) {
  int errors = 0;
  eng::Log::setSink([&](eng::LogLevel l, const std::string& m) {
    errors += l == eng::LogLevel::Error && m.find("start-up") != std::string::npos;
  });
  const bool ok = app.applicationDidFinishLaunching();
  eng::Log::setSink(nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(errors, 1);
}

}  // namespace

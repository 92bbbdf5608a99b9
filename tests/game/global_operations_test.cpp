// GlobalOperationsManager: the stored switches with their defaults, the
// per-player prefix, the help map and its separators, and the screen shake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "engine/actions/TimingActions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "mechanisms/SubPropsManager.h"

namespace {

using GOM = GlobalOperationsManager;

// Looked up on each call, because tests call useInMemory() again midway and a kept reference might
// not survive that.
eng::KeyValueStore& kv() { return eng::KeyValueStore::instance(); }

// Starts each test with an empty store and no manager. The manager reads its stored values when it
// is first asked for, so a test writes its keys before calling getInstance().
class GlobalStateTest : public ::testing::Test {
 protected:
  // The store is replaced before the manager is cleared, so nothing created later can read real
  // saved data. The pause flag is static and is lowered on its own.
  void SetUp() override {
    eng::KeyValueStore::useInMemory();
    GOM::clear();
    GOM::setIsPauseMenu(false);
  }
  // The log sink may hold a lambda that captures this fixture, so it must be removed before the
  // fixture goes. Destroying the sound engine keeps its switch and suspended mixer out of the next
  // test.
  void TearDown() override {
    GOM::clear();
    GOM::setIsPauseMenu(false);
    SoundEngine::DestroyInstance();
    eng::Log::setSink(nullptr);
  }
  // Counts the error lines holding `about` written from now on (the sound
  // engine reports its missing banks too).
  int* countErrors(const std::string& about) {
    errors_ = 0;
    eng::Log::setSink([this, about](eng::LogLevel l, const std::string& m) {
      errors_ += l == eng::LogLevel::Error && m.find(about) != std::string::npos;
    });
    // Returns the address of the counter, not its value: the lines to be counted are written after
    // this call.
    return &errors_;
  }
  int errors_ = 0;
};

TEST_F(GlobalStateTest, FirstStartHasMusicAndHelpOnAndStoresThemAtOnce) {
  GOM* g = GOM::getInstance();
  EXPECT_TRUE(g->getIsPlayMusic());
  EXPECT_TRUE(g->getIsOpenHelpGuide());
  // The fallback -7 is never a stored switch, so reading 1 proves that the key was written and not
  // merely defaulted.
  EXPECT_EQ(kv().getIntegerForKey("isOpenMusic", -7), 1);
  EXPECT_EQ(kv().getIntegerForKey("useHelpGuide", -7), 1);
  EXPECT_TRUE(g->getIsMove());
  EXPECT_FALSE(g->getIsScreenShaking());
  EXPECT_FALSE(g->getIsReturn());
  EXPECT_FALSE(g->getIsRePlay());
  EXPECT_EQ(g->getLevelKind(), e_village);
  EXPECT_EQ(g->getScreenCoordinateNode(), nullptr);
}

TEST_F(GlobalStateTest, StoredSwitchesAreReadBack) {
  struct Case {
    int stored;
    bool on;
    int errors;
  };
  // Zero is off and any other value is on; -1 passes silently, while 5 is reported as damaged.
  for (const Case& c : {Case{0, false, 0}, Case{1, true, 0}, Case{-1, true, 0}, Case{5, true, 1}}) {
    // Store and manager are both renewed for each case, since an existing manager would keep the
    // switches of the previous one.
    eng::KeyValueStore::useInMemory();
    GOM::clear();
    kv().setIntegerForKey("isOpenMusic", c.stored);
    kv().setIntegerForKey("useHelpGuide", c.stored);
    int* errors = countErrors("stored value");
    GOM* g = GOM::getInstance();
    eng::Log::setSink(nullptr);
    EXPECT_EQ(g->getIsPlayMusic(), c.on) << "stored " << c.stored;
    EXPECT_EQ(g->getIsOpenHelpGuide(), c.on) << "stored " << c.stored;
    // Whatever was stored is normalised to 0 or 1: after -1 or 5 the key holds 1.
    EXPECT_EQ(kv().getIntegerForKey("isOpenMusic", -7), c.on ? 1 : 0);
    // Both keys hold the same value, so the stored 5 gives two error lines.
    EXPECT_EQ(*errors, 2 * c.errors) << "one line per damaged key, stored " << c.stored;
  }
}

TEST_F(GlobalStateTest, SwitchesAreWrittenUnderThePlayerPrefix) {
  // The key is spelled out with its prefix, so the test does not depend on playerKey() to find it.
  kv().setIntegerForKey("acc42useHelpGuide", 0);
  GOM::setPlayerOpenId("acc42");
  EXPECT_EQ(GOM::getPlayerOpenId(), "acc42");
  GOM* g = GOM::getInstance();
  EXPECT_FALSE(g->getIsOpenHelpGuide());
  g->setIsPlayMusic(false);
  EXPECT_EQ(kv().getIntegerForKey("acc42isOpenMusic", -7), 0);
  // The guest's key must stay absent, or one account's choice would leak into another's.
  EXPECT_FALSE(kv().hasKey("isOpenMusic"));
  EXPECT_EQ(GOM::playerKey("numOfPassBigLevel"), "acc42numOfPassBigLevel");

  // Another account reads its own values; clear() returns to the guest's.
  GOM::setPlayerOpenId("other");
  // This account has nothing stored and so gets the default, not the off that acc42 chose.
  EXPECT_TRUE(GOM::getInstance()->getIsPlayMusic());
  GOM::clear();
  EXPECT_EQ(GOM::getPlayerOpenId(), "");
  EXPECT_EQ(GOM::playerKey("isOpenMusic"), "isOpenMusic");
  GOM::setPlayerOpenId("acc42");
  // The off written earlier is still there, so clear() resets the manager but leaves the store
  // alone.
  EXPECT_FALSE(GOM::getInstance()->getIsPlayMusic());
}

TEST_F(GlobalStateTest, SplitString) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a|", {"a"}},
      {"a|b|", {"a", "b"}},
      {"a|b", {"a", "b"}},
      {"a||b|", {"a", "", "b"}},
      {"|a|", {"", "a"}},
      {"||", {"", ""}},
  };
  for (const Case& c : cases) {
    // The list starts with an entry to show that pieces are appended and what was there is kept.
    std::vector<std::string> list{"kept"};
    // A separator closes a piece and does not open a new one, so "a|" gives one piece and "||"
    // gives two empty ones. Text after the last separator still counts, as in "a|b".
    GOM::splitString(c.text, list, "|");
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(list, expected) << '"' << c.text << '"';
  }
  std::vector<std::string> list;
  GOM::splitString("a<>b<>", list, "<>");
  EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
  list.clear();
  // An empty separator splits nothing: the text comes back as one piece.
  GOM::splitString("a|b", list, "");
  EXPECT_EQ(list, (std::vector<std::string>{"a|b"}));
}

TEST_F(GlobalStateTest, HelpMapIsReadFromTheStoredText) {
  // Written before getInstance(), which loads the map.
  kv().setStringForKey("helpCheckMap", "e_village1|props|");
  GOM* g = GOM::getInstance();
  // The check answers true for a page not yet shown, so false means the id was found in the map.
  EXPECT_FALSE(g->checkHelpHaveNoShow("e_village1"));
  EXPECT_FALSE(g->checkHelpHaveNoShow("props"));
  EXPECT_TRUE(g->checkHelpHaveNoShow("e_village4"));
  EXPECT_TRUE(g->checkHelpHaveNoShow(""));

  GOM::clear();
  // The two neighbouring separators enclose an empty id, so "" now counts as shown, unlike with
  // the text above.
  kv().setStringForKey("helpCheckMap", "a||b|");
  g = GOM::getInstance();
  for (const char* id : {"a", "", "b"}) EXPECT_FALSE(g->checkHelpHaveNoShow(id)) << '"' << id << '"';
}

TEST_F(GlobalStateTest, ShownHelpPagesAreAppendedAndSurviveARestart) {
  GOM::setPlayerOpenId("p1");
  GOM* g = GOM::getInstance();
  EXPECT_TRUE(g->checkHelpHaveNoShow("e_lava1"));
  g->setHelpHaveShow("e_lava1");
  g->setHelpHaveShow("lightHeavy");
  EXPECT_FALSE(g->checkHelpHaveNoShow("e_lava1"));
  // Each id is followed by its separator, the last one too, so the next can simply be appended.
  EXPECT_EQ(kv().getStringForKey("p1helpCheckMap"), "e_lava1|lightHeavy|");

  GOM::setPlayerOpenId("p1");
  EXPECT_FALSE(GOM::getInstance()->checkHelpHaveNoShow("lightHeavy"));
}

TEST_F(GlobalStateTest, IdHoldingTheSeparatorIsNotStored) {
  GOM* g = GOM::getInstance();
  int* errors = countErrors("help page id");
  // Stored as text, this id would be read back as two pages, x and y.
  g->setHelpHaveShow("x|y");
  EXPECT_EQ(*errors, 1);
  EXPECT_FALSE(g->checkHelpHaveNoShow("x|y"));  // remembered for this run
  EXPECT_EQ(kv().getStringForKey("helpCheckMap"), "");
}

TEST_F(GlobalStateTest, TurningTheHelpGuideOnWithClearShowsEveryPageAgain) {
  kv().setStringForKey("helpCheckMap", "e_village1|");
  GOM* g = GOM::getInstance();

  g->setIsOpenHelpGuide(false, true);  // off: nothing is forgotten
  EXPECT_FALSE(g->getIsOpenHelpGuide());
  EXPECT_EQ(kv().getIntegerForKey("useHelpGuide", -7), 0);
  EXPECT_FALSE(g->checkHelpHaveNoShow("e_village1"));

  g->setIsOpenHelpGuide(true, false);  // on without clear: still remembered
  EXPECT_FALSE(g->checkHelpHaveNoShow("e_village1"));

  g->setIsOpenHelpGuide(true, true);
  EXPECT_TRUE(g->checkHelpHaveNoShow("e_village1"));
  // The fallback "unset" tells a key holding empty text from a missing one; the map must be stored
  // as empty.
  EXPECT_EQ(kv().getStringForKey("helpCheckMap", "unset"), "");
  EXPECT_EQ(kv().getIntegerForKey("useHelpGuide", -7), 1);
}

TEST_F(GlobalStateTest, ClearingTheHelpMapAsksForThePickUpHelpAgain) {
  SubPropsManager::create(e_bleedingGrass);  // registers the flag
  // Nothing retains the object returned by create(), so draining the pool destroys it.
  eng::AutoreleasePool::instance().drain();
  SubPropsManager::s_bHaveShowHelp = true;  // the manager is gone; the flag outlives it
  GOM::getInstance()->clearHelpMap();
  EXPECT_FALSE(SubPropsManager::s_bHaveShowHelp);
}

TEST_F(GlobalStateTest, MusicSwitchReachesTheSoundEngine) {
  GOM* g = GOM::getInstance();
  EXPECT_TRUE(SoundEngine::GetMusicSwitch());
  g->setIsPlayMusic(false);
  EXPECT_FALSE(SoundEngine::GetMusicSwitch());
  g->setIsPlayMusic(true);
  EXPECT_TRUE(SoundEngine::GetMusicSwitch());
}

TEST_F(GlobalStateTest, NothingResumesWhileThePauseMenuShows) {
  GOM::controlSound(false, true);  // to the background
  EXPECT_TRUE(SoundEngine::GetInstance()->IsMixerSuspended());
  GOM::setIsPauseMenu(true);
  GOM::controlSound(true, true);  // back, but the pause menu is open
  EXPECT_TRUE(SoundEngine::GetInstance()->IsMixerSuspended());
  GOM::setIsPauseMenu(false);
  // The same call that had no effect above now resumes the mixer; only the pause flag differs.
  GOM::controlSound(true, true);
  EXPECT_FALSE(SoundEngine::GetInstance()->IsMixerSuspended());
}

// The shake runs on the screen coordinate node of a running scene.
class ScreenShakeRequestTest : public GlobalStateTest {
 protected:
  void SetUp() override {
    GlobalStateTest::SetUp();
    eng::Director::reset();
    eng::Director::instance().setRenderEnabled(false);
    scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene.get());
    root = eng::Node::create();
    scene->addChild(root.get());
    // One frame runs first, so the scene is already up when a test starts its shake.
    step(1);
  }
  // The node and scene references are dropped before the director is reset, and the base then
  // clears the manager that was given the node.
  void TearDown() override {
    root.reset();
    scene.reset();
    eng::Director::reset();
    GlobalStateTest::TearDown();
  }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) eng::Director::instance().mainLoop(1.f / 60.f);
  }
  eng::RefPtr<eng::Scene> scene;
  eng::RefPtr<eng::Node> root;
};

TEST_F(ScreenShakeRequestTest, WithoutANodeNothingHappens) {
  GOM* g = GOM::getInstance();
  g->screenShakeCreat(5, 5, 0.1f);
  // A flag raised here would stay up, as there is no shake whose end could lower it.
  EXPECT_FALSE(g->getIsScreenShaking());
}

TEST_F(ScreenShakeRequestTest, ShakeMovesTheNodeThenRestsAndClearsTheFlag) {
  GOM* g = GOM::getInstance();
  g->setScreenCoordinateNode(root.get());
  // Ten seconds outlast the test, so a count of one action below means this one was stopped, not
  // finished.
  root->runAction(eng::DelayTime::create(10));
  g->screenShakeCreat(5, 5, 0.1f);
  EXPECT_TRUE(g->getIsScreenShaking());
  EXPECT_EQ(root->getNumberOfRunningActions(), 1u);  // the earlier action was stopped
  step(1);
  EXPECT_NE(root->getPosition(), eng::Vec2(0, 0));
  // Together with the step above this is 21 frames or 0.35 s, well past the 0.15 s of shake and
  // rest.
  step(20);  // 0.1 s of shake, 0.05 s of rest
  EXPECT_FALSE(g->getIsScreenShaking());
  EXPECT_EQ(root->getPosition(), eng::Vec2(0, 0));
}

// Shakes of one kind run one kept sequence: each run, whether the last one
// ended or is cut short, moves the node through the same offsets from the first.
TEST_F(ScreenShakeRequestTest, EveryShakeStartsFromItsFirstOffset) {
  GOM* g = GOM::getInstance();
  g->setScreenCoordinateNode(root.get());
  // Starts a shake and records the node's position after each frame, so two runs can be compared
  // offset by offset. The node is a parameter because the manager is given another one later.
  auto path = [&](int frames, eng::Node* node) {
    std::vector<eng::Vec2> p;
    g->screenShakeCreat(5, 3, 0.1f);
    for (int i = 0; i < frames; ++i) {
      step(1);
      p.push_back(node->getPosition());
    }
    return p;
  };
  // 20 frames are about 0.33 s, so this run includes the end of the shake and the rest after it.
  const std::vector<eng::Vec2> first = path(20, root.get());
  EXPECT_FALSE(g->getIsScreenShaking());
  // Without movement, all the comparisons below would hold for lists of zeros.
  EXPECT_NE(first[0], eng::Vec2(0, 0));
  EXPECT_EQ(path(20, root.get()), first) << "after the first ended";
  // Three frames are 0.05 s, half of the shake, so the next request arrives while this one still
  // runs.
  EXPECT_EQ(path(3, root.get()), std::vector<eng::Vec2>(first.begin(), first.begin() + 3));
  EXPECT_EQ(path(20, root.get()), first) << "cut short after three frames";

  // A new battlefield root: the kept shake leaves the old one at rest.
  eng::RefPtr<eng::Node> next = eng::Node::create();
  scene->addChild(next.get());
  g->screenShakeCreat(5, 3, 0.1f);
  // Leaves the shake unfinished, with the old node displaced, at the moment the manager is given
  // the new one.
  step(2);
  g->setScreenCoordinateNode(next.get());
  EXPECT_EQ(path(20, next.get()), first);
  // The old node must be put back at zero with no action left, or it would stay where the shake
  // had moved it.
  EXPECT_EQ(root->getPosition(), eng::Vec2(0, 0));
  EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(ScreenShakeRequestTest, ClearingTheManagerDuringAShakeIsSafe) {
  GOM::getInstance()->setScreenCoordinateNode(root.get());
  GOM::getInstance()->screenShakeCreat(5, 5, 0.1f);
  // The manager goes while its shake is under way, but the node lives on in the scene. The frames
  // below run past the point where the shake would have lowered the flag, and the new manager must
  // start with it down.
  GOM::clear();
  step(20);
  EXPECT_FALSE(GOM::getInstance()->getIsScreenShaking());
}

}  // namespace

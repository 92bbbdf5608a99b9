// The level subtitles: typing two bytes (one Chinese character) every 0.2 s,
// taps that complete a line and then move on, the level name and the cover's
// timing, and the end subtitle's "levelOverComp".
#include "enemies_fixture.h"
#include "battle/LevelChangeManager.h"
#include "battle/LevelSubtitle.h"
#include "common/G_CodeConverter.h"
#include "engine/ui/Text.h"

namespace {

using enemytest::NotificationLog;

// Times are counted in frames of 1/60 s: 12 frames are the 0.2 s between two typed characters.
class SubtitleTest : public GameEnv {
 protected:
  void SetUp() override {
    resetGame();
    scene = eng::Scene::create();
    eng::Director::instance().runWithScene(scene.get());
    step();
    log.listen({GameNotifications::levelStartBeganFadeOut, GameNotifications::levelStartComp,
                GameNotifications::levelOverComp});
  }
  void TearDown() override {
    scene = nullptr;
    GameEnv::TearDown();
  }
  // Typing advances by bytes, and a Chinese character has two in GBK but three in UTF-8, so UTF-8
  // text would be cut inside a character.
  static std::string gbk(const char* utf8) { return G_CodeConverter::getInstance()->UTF8String2GBK(utf8); }
  // start chooses between the subtitle before a level and the one after it; immediate makes the
  // cover of an end subtitle black from the beginning instead of fading in.
  LevelSubtitle* show(std::vector<ExplainInfo> lines, const char* name, bool start, bool immediate = false) {
    LevelSubtitle* s = LevelSubtitle::create(lines, gbk(name), start, immediate);
    scene->addChild(s);
    return s;
  }
  static void tap(LevelSubtitle* s) { s->click({}); }
  // The question mark tells a missing text node from an empty line, which is normal before the
  // first character is typed.
  static std::string shown(LevelSubtitle* s) { return s->getText() ? s->getText()->getString() : "?"; }
  // Frames until the notification, at most `limit`.
  int framesUntil(const std::string& name, int limit = 1000) {
    int n = 0;
    // Gives 0 if the notification is already in the log and the limit if it never comes. Counting
    // starts at the current frame, so two calls in a row measure the time between two
    // notifications.
    while (log.count(name) == 0 && n < limit) {
      step();
      ++n;
    }
    return n;
  }

  eng::RefPtr<eng::Scene> scene;
  NotificationLog log;
};

TEST_F(SubtitleTest, AStartWithoutLinesShowsOnlyTheLevelName) {
  LevelSubtitle* s = show({}, "荒村一", true);
  EXPECT_EQ(shown(s), "荒村一");
  EXPECT_EQ(s->getCover()->getOpacity(), 255);
  // The cover's actions take their first step in the frame after the subtitle appears.
  EXPECT_EQ(framesUntil(GameNotifications::levelStartBeganFadeOut), 1 + 72);  // 1.2 s
  EXPECT_EQ(framesUntil(GameNotifications::levelStartComp), 60);              // then 1 s of fading
  EXPECT_EQ(s->getCover()->getOpacity(), 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"levelStartBeganFadeOut", "levelStartComp"}));
  tap(s);  // too late to change anything
  step(120);
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(SubtitleTest, LinesAreTypedACharacterAtATimeAndWaitForATap) {
  LevelSubtitle* s = show({{gbk("遭遇强敌"), {182, 242, 210}}}, "荒村十一", true);
  EXPECT_EQ(shown(s), "");
  EXPECT_EQ(s->getText()->getTextColor(), eng::Color4B(182, 242, 210, 255));
  const char* typed[] = {"遭", "遭遇", "遭遇强", "遭遇强敌"};
  for (const char* t : typed) {
    step(12);
    EXPECT_EQ(shown(s), t);
  }
  EXPECT_FALSE(s->getClickTip() && s->getClickTip()->isVisible());
  // The tip comes one interval after the last character: four characters take 48 frames, and the
  // tip is up at 60.
  step(12);
  ASSERT_NE(s->getClickTip(), nullptr);
  EXPECT_TRUE(s->getClickTip()->isVisible());
  step(300);
  EXPECT_TRUE(log.lines.empty());  // it waits
  tap(s);
  EXPECT_EQ(shown(s), "荒村十一");
  EXPECT_FALSE(s->getClickTip()->isVisible());
  EXPECT_EQ(framesUntil(GameNotifications::levelStartComp), 1 + 132);  // 2.2 s after the name
}

TEST_F(SubtitleTest, ATapWhileTypingCompletesTheLineAndTheNextMovesOn) {
  LevelSubtitle* s = show({{gbk("新的区域|熔炎|开启"), {255, 234, 169}}, {gbk("领悟新剑式“轻剑气”"), {95, 243, 252}}},
                          "", false, true);
  // The first character is due at frame 13 and the second at 25, so after 2 + 12 = 14 frames
  // exactly one is shown.
  step(2);
  step(12);
  EXPECT_EQ(shown(s), "新");
  tap(s);
  EXPECT_EQ(shown(s), "新的区域熔炎开启");  // the bars only mark the highlighted words
  EXPECT_TRUE(s->getClickTip()->isVisible());
  EXPECT_FALSE(s->isTyping());
  tap(s);
  // Moving on drops the finished line, so one of the two is left, and the text takes that line's
  // colour.
  EXPECT_EQ(s->getLineCount(), 1u);
  EXPECT_EQ(s->getText()->getTextColor(), eng::Color4B(95, 243, 252, 255));
  step(12);
  EXPECT_EQ(shown(s), "领");
  // The first of these taps completes the last line and the second ends the subtitle; the later
  // one must not post again.
  tap(s);
  tap(s);
  EXPECT_EQ(log.lines, std::vector<std::string>{"levelOverComp"});
  tap(s);
  step(60);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SubtitleTest, AnOddByteLengthLineIsShownWholeBeforeTheTap) {
  // In GBK this is three bytes, two for 剑 and one for A. The second interval finds a single byte
  // left, shows it and ends the typing at once, so the tip is up at frame 25, without the extra
  // interval that a line of even length needs.
  LevelSubtitle* s = show({{gbk("剑A"), {255, 255, 255}}}, "", false, true);
  step(1 + 12);
  EXPECT_EQ(shown(s), "剑");
  step(12);
  EXPECT_EQ(shown(s), "剑A");
  EXPECT_TRUE(s->getClickTip()->isVisible());
  tap(s);
  EXPECT_EQ(log.count(GameNotifications::levelOverComp), 1);
}

TEST_F(SubtitleTest, AnEndWithoutLinesPostsOnceTheCoverIsBlack) {
  LevelSubtitle* s = show({}, "", false);
  EXPECT_EQ(s->getCover()->getOpacity(), 0);
  tap(s);  // nothing typed yet: ignored
  // One frame for the actions to begin and 120 for the fade.
  EXPECT_EQ(framesUntil(GameNotifications::levelOverComp), 121);  // 2 s of fading in
  EXPECT_EQ(s->getCover()->getOpacity(), 255);
  SetUp();
  LevelSubtitle* now = show({}, "", false, true);
  EXPECT_EQ(now->getCover()->getOpacity(), 255);
  EXPECT_LE(framesUntil(GameNotifications::levelOverComp), 2);
}

TEST_F(SubtitleTest, WithoutItsSceneFileTheFlowStillGoesOn) {
  // The folder has no scene file, and the cache is cleared too, since a scene loaded by an earlier
  // test could still be served from it.
  eng::FileUtils::setAssetRoot(::testing::TempDir());
  eng::StudioLoader::clearCache();
  eng::Log::setLevel(eng::LogLevel::Off);
  LevelSubtitle* s = show({{gbk("遭遇强敌"), {1, 2, 3}}}, "荒村一", true);
  step(120);
  tap(s);
  // More than 0 means that the start was not yet over at the tap: even without a text node the
  // subtitle goes through its line first.
  EXPECT_GT(framesUntil(GameNotifications::levelStartComp), 0);
  EXPECT_EQ(log.count(GameNotifications::levelStartComp), 1);
  // Log level, asset root and cache are shared by the whole program, so they are put back for the
  // tests that follow.
  eng::Log::setLevel(eng::LogLevel::Info);
  eng::FileUtils::setAssetRoot(VELMORA_ASSETS);
  eng::StudioLoader::clearCache();
}

}  // namespace

// The help guide over the town maps: which levels show pages, once per
// player; the pages the map's "helpMaskPos…" groups lay out; the veil with
// its holes, arrows and text; taps turning the pages and the last one
// popping the scene; the button request and the pick-up condition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GlobalOperationsManager.h"
#include "common/G_CodeConverter.h"
#include "common/GameNotifications.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Text.h"
#include "hud/HelpGuideLayer.h"
#include "game_env.h"

namespace {

using P = eng::TouchPhase;
using Info = HelpGuideLayer::HelpStepInfo;

// Page texts in HelpStepInfo are GBK, so expected UTF-8 literals must be converted before
// comparing. The text widget on screen holds UTF-8 again and is compared with a plain literal.
std::string gbk(const char* utf8) { return G_CodeConverter::getInstance()->UTF8String2GBK(utf8); }

// Two groups, the one with the digit 1 missing; the second hole high on the
// screen (map height 736: y 16 from the top is 702 from the bottom).
const char* kGapMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="40" height="23" tilewidth="32" tileheight="32">
 <objectgroup name="helpMaskPos">
  <object x="100" y="600" width="50" height="40"/>
 </objectgroup>
 <objectgroup name="helpMaskPos2">
  <object x="300" y="16" width="80" height="18" type="CustomResource/Help/timeProgress.png"/>
 </objectgroup>
</map>)";

// The battle scene runs underneath, and push() puts the help scene on top of it. Button requests
// that the guide posts are collected in chosen, in order of arrival.
class HelpGuide : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(7, eng::LogLevel::Error);
    // Besides opening the guide, this call forgets which sets were already shown, so each test
    // starts with none remembered.
    GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(true, true);
    // The conditions live in a static set that outlasts a test. It is emptied here and again in
    // TearDown, so neither an earlier nor a later test sees a leftover "props".
    HelpGuideLayer::m_setCanShowMsg.clear();
    battle = eng::Scene::create();
    eng::Director::instance().runWithScene(battle.get());
    step();
    // Posts that carry something other than a string object are ignored.
    eng::NotificationCenter::instance().addObserver(this, GameNotifications::helpChooseBtn, [this](eng::Ref* p) {
      if (auto* s = dynamic_cast<eng::StringObject*>(p)) chosen.push_back(s->getString());
    });
  }
  void TearDown() override {
    // The fixture lets go of its scene before the base class tears the game down.
    battle.reset();
    GameEnv::TearDown();
    HelpGuideLayer::m_setCanShowMsg.clear();
  }
  // Press and release go out in separate frames, with a step after each, so a whole tap has been
  // handled when this returns.
  static void tap(float x, float y) {
    eng::Director::instance().queueTouch(P::BEGAN, 1, {x, y});
    step();
    eng::Director::instance().queueTouch(P::ENDED, 1, {x, y});
    step();
  }
  eng::TMXTiledMap* town(int level) {
    char path[64];
    // The level is padded to two digits: level 7 gives "misson07.tmx". The spelling must match the
    // asset's file name.
    std::snprintf(path, sizeof path, "TiledMaps/TownMap/misson%02d.tmx", level);
    // Callers get a raw pointer; the entry in maps is what keeps the map alive for the rest of the
    // test.
    maps.emplace_back(eng::TMXTiledMap::create(path));
    return maps.back().get();
  }
  // Builds and pushes the help scene; its layer, or null.
  HelpGuideLayer* push(eng::TMXTiledMap* map, LevelKind area, int level) {
    // Asking for the scene already marks the set as shown, even if the result is never pushed.
    // Null means there is nothing to show, and then the scene stack is left alone.
    eng::Scene* s = HelpGuideLayer::scene(battle.get(), map, area, level);
    if (!s) return nullptr;
    eng::Director::instance().pushScene(s);
    step();
    return dynamic_cast<HelpGuideLayer*>(s->getChildByName("HelpGuideLayer"));
  }
  // The ids are stored under a key of the current player, each followed by "|", so one shown set
  // reads "e_village1|".
  static std::string storedIds() {
    return eng::KeyValueStore::instance().getStringForKey(GlobalOperationsManager::playerKey("helpCheckMap"));
  }
  // The text sits two levels below its root (root, body, Text). That is why tests climb two
  // parents from the result to find where the block stands.
  static eng::ui::Text* pageText(eng::Node* page) {
    for (eng::Node* c : page->getChildren())
      if (auto* t = dynamic_cast<eng::ui::Text*>(c->getChildByPath("body/Text"))) return t;
    return nullptr;
  }
  // Arrows are direct children of the page and are recognised by name; there is one for each hole.
  static std::vector<eng::Node*> arrows(eng::Node* page) {
    std::vector<eng::Node*> out;
    for (eng::Node* c : page->getChildren())
      if (c->getName() == "HelpArrow") out.push_back(c);
    return out;
  }

  eng::RefPtr<eng::Scene> battle;
  std::vector<eng::RefPtr<eng::TMXTiledMap>> maps;
  std::vector<std::string> chosen;
};

TEST_F(HelpGuide, TheTownOnePagesFollowTheMapAndTheTable) {
  EXPECT_EQ(HelpGuideLayer::helpId(e_village, 1), "e_village1");
  EXPECT_EQ(HelpGuideLayer::helpId(e_demonTower, 8), "e_demonTower8");
  // The map supplies the holes, while text, animation and arrow side come from the set chosen by
  // area and level.
  const std::vector<Info> pages = HelpGuideLayer::pagesFor(town(1), e_village, 1);
  ASSERT_EQ(pages.size(), 5u);
  ASSERT_EQ(pages[0].holes.size(), 1u);
  const HelpGuideLayer::maskInfo& clock = pages[0].holes[0];
  EXPECT_EQ(clock.image, "CustomResource/Help/maskRectElement.png");
  EXPECT_FLOAT_EQ(clock.x, 0);
  // The hole is measured from the bottom: 702 + 18 = 720, so it ends exactly at the top of the
  // screen.
  EXPECT_FLOAT_EQ(clock.y, 702);  // the clock bar along the top edge
  EXPECT_FLOAT_EQ(clock.width, 1280);
  EXPECT_FLOAT_EQ(clock.height, 18);
  EXPECT_FALSE(pages[0].arrowsAbove);
  EXPECT_EQ(pages[0].text, gbk("焚香进度标识回合时间，燃尽一次为一回合"));
  for (size_t k = 1; k < 5; ++k) EXPECT_TRUE(pages[k].arrowsAbove) << k;
  EXPECT_EQ(pages[3].animation, "player/help/helpDrag.csb");
  EXPECT_EQ(pages[4].text, gbk("每回合敌人将行动一次。消灭所有敌人！"));
  for (int level : {4, 7, 11}) EXPECT_EQ(HelpGuideLayer::pagesFor(town(level), e_village, level).size(), 1u);
  // One page may have several holes.
  EXPECT_EQ(HelpGuideLayer::pagesFor(town(7), e_village, 7)[0].holes.size(), 2u);
  EXPECT_TRUE(HelpGuideLayer::pagesFor(town(2), e_village, 2).empty()) << "level 2 has no help set";
}

TEST_F(HelpGuide, ASetShowsOnceUntilTheGuideIsTurnedOnAgain) {
  ASSERT_TRUE(HelpGuideLayer::canShowHelp(e_village, 1));
  ASSERT_NE(push(town(1), e_village, 1), nullptr);
  EXPECT_FALSE(HelpGuideLayer::canShowHelp(e_village, 1));
  EXPECT_EQ(storedIds(), "e_village1|");
  // The second request gives null although the map is fine, because the first one recorded the
  // set.
  EXPECT_EQ(HelpGuideLayer::scene(battle.get(), town(1), e_village, 1), nullptr);
  EXPECT_TRUE(HelpGuideLayer::canShowHelp(e_village, 4)) << "other sets are not touched";

  // Turning the guide on again clears the record, so the same set can be built once more.
  GlobalOperationsManager::getInstance()->setIsOpenHelpGuide(true, true);
  EXPECT_TRUE(HelpGuideLayer::canShowHelp(e_village, 1));
  EXPECT_NE(HelpGuideLayer::scene(battle.get(), town(1), e_village, 1), nullptr);
}

TEST_F(HelpGuide, AMapWithoutTheGroupsShowsNothingAndRemembersNothing) {
  // Town 2's map has no help groups; asked for as the level-4 set.
  EXPECT_EQ(HelpGuideLayer::scene(battle.get(), town(2), e_village, 4), nullptr);
  EXPECT_TRUE(HelpGuideLayer::canShowHelp(e_village, 4));
  EXPECT_EQ(storedIds(), "");
  // Fewer groups than pages: town 4's one group for the five pages of town 1.
  EXPECT_EQ(HelpGuideLayer::scene(battle.get(), town(4), e_village, 1), nullptr);
  EXPECT_TRUE(HelpGuideLayer::canShowHelp(e_village, 1));
  EXPECT_EQ(HelpGuideLayer::scene(battle.get(), nullptr, e_village, 1), nullptr);
}

TEST_F(HelpGuide, AMissingDigitOneGroupIsSkipped) {
  maps.emplace_back(eng::TMXTiledMap::createWithXML(kGapMap, "gap.tmx"));
  // The groups are "helpMaskPos" and "helpMaskPos2". The gap between them does not end the search,
  // so the second group becomes pages[1].
  const std::vector<Info> pages = HelpGuideLayer::pagesFor(maps.back().get(), e_lava, 1);
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[1].holes.size(), 1u);
  EXPECT_FLOAT_EQ(pages[1].holes[0].x, 300);
  // The map is 23 * 32 = 736 high and counts y down from its top, while a hole's y is its lower
  // edge counted up from the bottom: 736 - 16 - 18 = 702.
  EXPECT_FLOAT_EQ(pages[1].holes[0].y, 702);
  EXPECT_EQ(pages[1].holes[0].image, "CustomResource/Help/timeProgress.png") << "the object's type names the stamp";
  EXPECT_EQ(pages[1].animation, "player/help/helpSwordsLight.csb");

  // The high hole of page 2 sends its text to the lower quarter; page 1's stays high.
  eng::RefPtr<HelpGuideLayer> hold(HelpGuideLayer::create(pages));
  HelpGuideLayer* layer = hold.get();
  ASSERT_NE(layer, nullptr);
  eng::Node* first = layer->currentPage();
  ASSERT_NE(pageText(first), nullptr);
  // The first hole lies at 736 - 600 - 40 = 96, well below 3/5 of the screen (432), so the text
  // goes up to 720 * 4 / 5 = 576.
  EXPECT_FLOAT_EQ(pageText(first)->getParent()->getParent()->getPositionY(), 720.f * 4 / 5);
  eng::RefPtr<eng::ui::Widget> any(eng::ui::Widget::create());
  layer->clickResp(any.get(), eng::ui::Widget::TouchEventType::ENDED);  // swallowed
  layer->clickResp(layer, eng::ui::Widget::TouchEventType::ENDED);      // not a widget: ignored
  EXPECT_EQ(layer->currentPage(), first);
  // Only the end of a touch turns a page; its beginning has no effect even after the first touch
  // has been swallowed.
  layer->clickResp(any.get(), eng::ui::Widget::TouchEventType::BEGAN);
  EXPECT_EQ(layer->currentPage(), first);
  layer->clickResp(any.get(), eng::ui::Widget::TouchEventType::ENDED);
  ASSERT_NE(layer->currentPage(), first);
  // The hole at 702 is above 432, so this text moves down to 720 / 4 = 180, clear of the hole.
  EXPECT_FLOAT_EQ(pageText(layer->currentPage())->getParent()->getParent()->getPositionY(), 720.f / 4);
}

TEST_F(HelpGuide, TheVeilTheArrowsAndTheTextOfTheFirstPages) {
  HelpGuideLayer* layer = push(town(1), e_village, 1);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->pageCount(), 5u);
  // Without this reference the page could be freed when it is turned, and the check of its parent
  // further down would read a dead node.
  eng::RefPtr<eng::Node> held(layer->currentPage());  // the layer drops its page when it turns
  eng::Node* page = held.get();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getParent(), layer);
  EXPECT_EQ(page->getLocalZOrder(), 10);

  // Page 1: the clock bar at the top; the arrow stands below it, mirrored.
  const std::vector<eng::Node*> a1 = arrows(page);
  ASSERT_EQ(a1.size(), 1u);
  // An arrow below a hole stands at the middle of its lower edge: x = 1280 / 2 = 640, y = 702. The
  // scale of -1 turns it to point upwards.
  EXPECT_EQ(a1[0]->getPosition(), eng::Vec2(640, 702));
  EXPECT_FLOAT_EQ(a1[0]->getScaleY(), -1);
  eng::ui::Text* t1 = pageText(page);
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->getString(), "焚香进度标识回合时间，燃尽一次为一回合");
  EXPECT_FLOAT_EQ(t1->getFontSize(), 28);
  eng::Node* textRoot = t1->getParent()->getParent();
  EXPECT_EQ(textRoot->getPosition(), eng::Vec2(640, 180)) << "a hole above 3/5 of the height: text low";
  // The text block carries two backgrounds, and the guide must show just one of them.
  EXPECT_FALSE(textRoot->getChildByPath("body/missionBG")->isVisible());
  EXPECT_TRUE(textRoot->getChildByPath("body/exBG")->isVisible());

  tap(640, 300);  // swallowed
  EXPECT_EQ(layer->currentPage(), page);
  // The first tap was used up without turning anything, so this second one is the first to count:
  // five pages become four.
  tap(640, 300);
  ASSERT_EQ(layer->pageCount(), 4u);
  EXPECT_EQ(page->getParent(), nullptr) << "the page left the layer";
  eng::Node* p2 = layer->currentPage();
  EXPECT_EQ(p2->getParent(), layer);
  // Page 2: the sword-qi groove low on the screen; arrow above it; text high.
  const std::vector<eng::Node*> a2 = arrows(p2);
  ASSERT_EQ(a2.size(), 1u);
  // Page 2 has its arrow above the hole, at (164, 260), so it keeps its normal scale, unlike the
  // mirrored one on page 1.
  EXPECT_EQ(a2[0]->getPosition(), eng::Vec2(112 + 52, 140 + 120));
  EXPECT_FLOAT_EQ(a2[0]->getScaleY(), 1);
  EXPECT_EQ(pageText(p2)->getParent()->getParent()->getPosition(), eng::Vec2(640, 576));
}

TEST_F(HelpGuide, TapsTurnThePagesAndTheLastOnePopsTheScene) {
  eng::Director& d = eng::Director::instance();
  HelpGuideLayer* layer = push(town(1), e_village, 1);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(d.getSceneCount(), 2u);
  // A pushed scene stops the one below from running but keeps it on the stack, which makes the
  // return at the end possible.
  EXPECT_FALSE(battle->isRunning()) << "the battle is covered";

  tap(640, 300);
  EXPECT_TRUE(layer->firstTouchConsumed());
  EXPECT_EQ(layer->pageCount(), 5u) << "the first touch end does not advance";
  tap(640, 300);
  tap(640, 300);
  ASSERT_EQ(layer->pageCount(), 3u);
  tap(640, 300);
  ASSERT_EQ(layer->pageCount(), 2u);
  // Page 4 shows the drag demo: only its "next" button turns it.
  tap(640, 300);
  tap(100, 600);
  EXPECT_EQ(layer->pageCount(), 2u);
  // This point lies on the "next" button, so the drag page gives way to the last one.
  tap(1180, 100);
  ASSERT_EQ(layer->pageCount(), 1u);
  EXPECT_EQ(d.getSceneCount(), 2u);
  // With one page left, a tap pops the scene. From here on only the director and the battle are
  // checked, since the layer may be gone with its scene.
  tap(640, 300);
  step();
  EXPECT_EQ(d.getSceneCount(), 1u);
  EXPECT_EQ(d.getRunningScene(), battle.get());
  EXPECT_TRUE(battle->isRunning());
  tap(640, 300);  // nothing of the guide is left to pop the battle
  EXPECT_EQ(d.getRunningScene(), battle.get());
}

TEST_F(HelpGuide, TheHeavySwordHelpChoosesItsButton) {
  ASSERT_NE(push(town(1), e_village, 1), nullptr);
  EXPECT_TRUE(chosen.empty());
  // Back to the battle first, so that the next help scene is pushed over it and not over another
  // guide.
  eng::Director::instance().popScene();
  step();
  HelpGuideLayer* layer = push(town(7), e_village, 7);
  ASSERT_NE(layer, nullptr);
  // Exactly one request is expected: the town 1 set before it asked for no button.
  EXPECT_EQ(chosen, std::vector<std::string>{"heavy"});
  EXPECT_EQ(arrows(layer->currentPage()).size(), 2u) << "one arrow per hole";
  // Already shown: no scene and no second choice.
  EXPECT_EQ(HelpGuideLayer::scene(battle.get(), town(7), e_village, 7), nullptr);
  EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(HelpGuide, ThePickUpPageWaitsForThePropsCondition) {
  eng::TMXTiledMap* oneGroup = town(4);
  // This answers only whether the set was shown before. The pick-up condition is checked when the
  // scene is requested, so true here does not promise a scene.
  EXPECT_TRUE(HelpGuideLayer::canShowHelp(e_glacier, 12));
  EXPECT_EQ(HelpGuideLayer::scene(battle.get(), oneGroup, e_glacier, 12), nullptr);
  EXPECT_TRUE(HelpGuideLayer::canShowHelp(e_glacier, 12)) << "not remembered while waiting";
  HelpGuideLayer::addCanShowMsg("lightHeavy");
  // Another condition does not unlock the page; it has to be "props".
  EXPECT_EQ(HelpGuideLayer::scene(battle.get(), oneGroup, e_glacier, 12), nullptr);
  HelpGuideLayer::addCanShowMsg("props");
  // The container is a set, so adding "props" twice keeps one entry: with "lightHeavy" that makes
  // 2.
  HelpGuideLayer::addCanShowMsg("props");
  EXPECT_EQ(HelpGuideLayer::m_setCanShowMsg.size(), 2u);
  // A successful request marks the set as shown and removes its own condition, leaving the others
  // for later.
  EXPECT_NE(HelpGuideLayer::scene(battle.get(), oneGroup, e_glacier, 12), nullptr);
  EXPECT_EQ(HelpGuideLayer::m_setCanShowMsg.count("props"), 0u) << "consumed";
  EXPECT_EQ(HelpGuideLayer::m_setCanShowMsg.count("lightHeavy"), 1u);
  EXPECT_FALSE(HelpGuideLayer::canShowHelp(e_glacier, 12));
}

// Drawn: the holes show the battle, the rest of the screen is veiled.
class HelpGuideDrawn : public HelpGuide {
 protected:
  void SetUp() override {
    // The base part comes first because it creates the battle scene that the white layer is added
    // to below.
    HelpGuide::SetUp();
    ASSERT_TRUE(eng::Renderer::instance().initOffscreen(1280, 720));
    // The design size equals the target size, so one design unit is one pixel and red() can take
    // scene coordinates.
    eng::Director::instance().setDesignResolution(eng::Size(1280, 720), eng::ResolutionPolicy::EXACT_FIT);
    eng::Director::instance().setRenderEnabled(true);
    // A white battle gives full red, 255, wherever it shows through, so any darkening comes from
    // the veil.
    battle->addChild(eng::LayerColor::create(eng::Color4B(255, 255, 255, 255), 1280, 720));
    step();
  }
  void TearDown() override {
    // The scenes go while the renderer still exists; it is shut down only after them.
    HelpGuide::TearDown();
    eng::Renderer::instance().shutdown();
    eng::TextureCache::instance().clear();
  }
  static int red(float x, float y) {
    int w = 0, h = 0;
    std::vector<uint8_t> p = eng::Renderer::instance().readPixels(&w, &h);
    // Rows run from the top, while y counts from the bottom, and each pixel takes four bytes with
    // red first. For (1040, 300) the row is 720 - 1 - 300 = 419 and the byte is (419 * 1280 +
    // 1040) * 4.
    return p[(size_t(h - 1 - int(y)) * w + size_t(x)) * 4];
  }
};

TEST_F(HelpGuideDrawn, TheHoleShowsTheBattleAndTheVeilDarkensTheRest) {
  HelpGuideLayer* layer = push(town(4), e_village, 4);  // one hole: x 996..1084, y 260..440
  ASSERT_NE(layer, nullptr);
  // The frozen battle at z 0, flipped, at the centre, under the page.
  auto* picture = dynamic_cast<eng::Sprite*>(layer->getChildren().front());
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->isFlippedY());
  EXPECT_EQ(picture->getPosition(), eng::Vec2(640, 360));
  step();
  EXPECT_GE(red(1040, 300), 240) << "inside the hole";
  // A black veil of alpha 220 over white leaves 255 - 220 = 35; the tolerance of 6 allows for
  // rounding in blending.
  EXPECT_NEAR(red(200, 600), 255 - 220, 6) << "under the veil";
  EXPECT_NEAR(red(1040, 200), 255 - 220, 6) << "just below the hole";
}

}  // namespace

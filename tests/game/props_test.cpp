// The pick-ups: places and timing from the map's "propsPos" group, the
// schedule (first, interval, lifetime), the blink and the end of a life,
// taking one, and the help asked for once.
#include "common/GameNotifications.h"
#include "mechanisms/PropsBase.h"
#include "mechanisms/PropsManager.h"
#include "mechanisms/SubPropsManager.h"

#include "organs_fixture.h"

namespace {

const std::string kGrass = R"(<property name="type" value="recover"/>)";
const std::string kRune = R"(<property name="type" value="swords"/>)";

class Props : public Organs {
 protected:
  void SetUp() override {
    Organs::SetUp();
    SubPropsManager::s_bHaveShowHelp = false;
    props = PropsManager::create();
    scene->addChild(props, 49);
    help.listen({GameNotifications::showHelp});
  }
  void TearDown() override {
    props->levelOver();
    Organs::TearDown();
  }
  void play(const std::vector<Obj>& places, const std::string& groupProps = "") {
    tiles->setTiledMap(writeMap({{"propsPos", places}}, groupProps));
    props->propsGenerate();
    props->levelStart();
  }
  SubPropsManager* grass() const { return props->getSubManager(e_bleedingGrass); }
  SubPropsManager* rune() const { return props->getSubManager(e_swordFu); }
  static int frames(float s) { return int(s * 60 + 0.5f); }

  PropsManager* props = nullptr;
  NotificationLog help;
};

TEST_F(Props, TimingTextsAndWhatTheyLeave) {
  struct Case {
    const char* text;
    float first, interval, lifetime;
  };
  for (const Case& c : {Case{"3|5|4", 3, 5, 4}, Case{"1.5|6|2|99", 1.5f, 6, 2}, Case{"2|3", 10, 20, 9},
                        Case{"x|7|1", 0, 7, 1}, Case{"5|0|3", 10, 20, 9}, Case{"-1|5|3", 10, 20, 9},
                        Case{"1|5|1e30", 10, 20, 9}}) {
    SubPropsManager* s = SubPropsManager::create(e_bleedingGrass);
    s->scheduleTimeParsing(c.text);
    EXPECT_FLOAT_EQ(s->getFirstDelay(), c.first) << c.text;
    EXPECT_FLOAT_EQ(s->getInterval(), c.interval) << c.text;
    EXPECT_FLOAT_EQ(s->getLifetime(), c.lifetime) << c.text;
  }
}

TEST_F(Props, PlacesOfEachKindAndTheGroupsTiming) {
  play({{0, 192, 32, 32, kGrass}, {64, 192, 32, 32, kRune}, {128, 192, 32, 32, kGrass},
        {192, 192, 32, 32, R"(<property name="type" value="gold"/>)"}},
       R"(<property name="RecoverTime" value="1|2|1.5"/>)");
  ASSERT_EQ(grass()->getPlaces().size(), 2u);
  EXPECT_EQ(grass()->getPlaces()[0].position, eng::Vec2(16, 48));  // the centre of the first object
  EXPECT_EQ(rune()->getPlaces().size(), 1u);
  EXPECT_FLOAT_EQ(grass()->getInterval(), 2);
  EXPECT_FLOAT_EQ(rune()->getInterval(), 20);  // no "SwordsTime": the defaults
  EXPECT_FLOAT_EQ(rune()->getLifetime(), 9);

  props->levelOver();
  tiles->setTiledMap(writeMap({{"propsPos", {{0, 0, 32, 32, kRune}}}}));
  props->propsGenerate();
  EXPECT_FLOAT_EQ(rune()->getLifetime(), 10);  // a later level of the same battle
  tiles->setTiledMap(writeMap({{"propsPos", {{0, 0, 32, 32, R"(<property name="type" value="gold"/>)"}}}}));
  props->propsGenerate();
  EXPECT_FALSE(grass()->hasPlaces());
}

TEST_F(Props, PickUpsComeOnTheirScheduleAndEndOnTheirPlace) {
  play({{0, 192, 32, 32, kGrass}}, R"(<property name="RecoverTime" value="1|4|3"/>)");
  step(frames(1) - 2);
  EXPECT_TRUE(grass()->getCurProps().empty());
  step(3);
  ASSERT_EQ(grass()->getCurProps().size(), 1u);
  PropsBase* p = *grass()->getCurProps().begin();
  eng::RefPtr<PropsBase> keep(p);
  EXPECT_EQ(p->getPhysicsBody()->getTag(), e_bleedingGrassObject);
  EXPECT_FALSE(grass()->getFree()[0]);
  const eng::Rect box = worldBox(p->getPhysicsBody());
  EXPECT_NEAR(box.size.width, 64, 0.01f);  // twice the place
  EXPECT_NEAR(p->getLookNode()->getBoundingBox().size.width, 2 * 32 * 1.3f, 0.5f);

  step(frames(0.1f));
  EXPECT_FALSE(p->isBlinking());
  step(frames(0.15f));  // it blinks for the last 2.8 s of its 3
  EXPECT_TRUE(p->isBlinking());
  step(frames(2.8f));
  EXPECT_FALSE(p->getAlive());
  EXPECT_TRUE(grass()->getFree()[0]);
  EXPECT_TRUE(grass()->getCurProps().empty());
  step(10);
  EXPECT_EQ(p->getParent(), nullptr);  // shrunk and gone

  step(frames(1));  // 4 s after the first: the next one, on the same place
  EXPECT_EQ(grass()->getCurProps().size(), 1u);
  EXPECT_EQ(help.count("showHelp props"), 1);  // the first pick-up asked for the help, once
}

TEST_F(Props, TakingOneWhileItBlinksEndsItAtOnce) {
  play({{0, 192, 32, 32, kRune}}, R"(<property name="SwordsTime" value="0.5|30|3"/>)");
  step(frames(0.5f) + 2);
  ASSERT_EQ(rune()->getCurProps().size(), 1u);
  eng::RefPtr<PropsBase> p(*rune()->getCurProps().begin());
  step(frames(0.5f));
  ASSERT_TRUE(p->isBlinking());
  EXPECT_EQ(props->searchCollisionProps(p->getPhysicsBody(), e_swordFu), p.get());
  EXPECT_EQ(props->searchCollisionProps(p->getPhysicsBody(), e_bleedingGrass), nullptr);
  props->dealCollisionHappen(p.get(), e_swordFu);
  EXPECT_FALSE(p->getAlive());
  EXPECT_TRUE(p->getLookNode()->isVisible());
  EXPECT_FALSE(p->getPhysicsBody()->isEnabled());
  EXPECT_TRUE(rune()->getFree()[0]);
  step(frames(3));  // the pending end never comes a second time
  EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(Props, APickUpDueWithEveryPlaceTakenIsSkipped) {
  play({{0, 192, 32, 32, kGrass}}, R"(<property name="RecoverTime" value="0.5|1|5"/>)");
  step(frames(2.6f));
  EXPECT_EQ(grass()->getCurProps().size(), 1u);  // the second and third found no free place
  props->levelOver();
  EXPECT_TRUE(grass()->getCurProps().empty());
  step(frames(2));
  EXPECT_TRUE(grass()->getCurProps().empty());  // no timer left
}

}  // namespace

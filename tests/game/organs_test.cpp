// The mechanism manager and the doors: building them from a map's object
// groups, the door marks that keep drops off the ground under a door, the
// heavy sword breaking stone doors (and only the heavy sword, in the battle
// of town level 7), and the two switches that open a switch door.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/GlobalOperationsManager.h"
#include "battle/GameManager.h"
#include "battle/MainScreenLogic.h"
#include "battle/MainScreenPictures.h"
#include "common/GameNotifications.h"
#include "common/TileMapManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/KeyValueStore.h"
#include "hud/MainScreenUILayer.h"
#include "hud/SwordsBtnUI.h"
#include "mechanisms/GameOrganDoors.h"
#include "mechanisms/GameOrganManager.h"
#include "swords/SubSwordManagerBase.h"
#include "swords/SwordsManager.h"

#include "battle_fixture.h"
#include "organs_fixture.h"

namespace {

// Map height 256: an object at Tiled y t with height h has its lower-left corner at 256 - t - h.
TEST_F(Organs, DoorsAreBuiltFromTheirGroups) {
  load({{"stoneDoorOrgan", {{64, 128, 32, 96}, {160, 64, 96, 32}, {200, 0, 0, 32}}},
        {"woodenDoorOrgan", {{0, 192, 32, 32}, {256, 128, 32, 96}, {288, 192, 32, 32}, {10, 10, 32, 32}}},
        {"elevatorOrgan", {{0, 0, 64, 32}, {100, 0, 32, 32}}}});
  ASSERT_EQ(manager->getStoneDoors().size(), 2u);  // the empty rectangle is skipped
  ASSERT_EQ(manager->getSwitchDoors().size(), 1u);  // the fourth object makes no door
  EXPECT_EQ(manager->getChildrenCount(), 4u);      // and one elevator

  struct Case {
    GameOrganCrush* door;
    eng::Rect object;  // lower-left frame
    float rotation;
  };
  for (const Case& c : {Case{door(0), {64, 32, 32, 96}, 0}, Case{door(1), {160, 160, 96, 32}, 90}}) {
    eng::PhysicsBody* body = c.door->getGameOrganCrushPhysicsBody();
    EXPECT_EQ(body->getTag(), e_crushOrganObject);
    EXPECT_FALSE(body->isDynamic());
    EXPECT_FLOAT_EQ(c.door->getDoorNode()->getRotation(), c.rotation);
    const eng::Rect box = worldBox(body);  // the body covers the map object, laid down or not
    EXPECT_NEAR(box.origin.x, c.object.origin.x, 0.01f);
    EXPECT_NEAR(box.origin.y, c.object.origin.y, 0.01f);
    EXPECT_NEAR(box.size.width, c.object.size.width, 0.01f);
    EXPECT_NEAR(box.size.height, c.object.size.height, 0.01f);
    EXPECT_FALSE(c.door->getDoorNode()->getChildByName("break")->isVisible());
    EXPECT_TRUE(inside(c.door->getDoorTimeline(), "stand"));
  }

  GameOrganOpenDoor* sd = switchDoor();
  EXPECT_EQ(sd->getDoorBody()->getTag(), e_obstacleObject);
  EXPECT_EQ(sd->getSwitch1Body()->getTag(), e_openDoorOrganObject);
  EXPECT_EQ(worldBox(sd->getSwitch1Body()).origin, eng::Vec2(0, 32));

  EXPECT_EQ(GameOrganManager::s_vecOragnPosMark,
            (std::vector<eng::Vec2>{{80, 48}, {176, 176}, {272, 48}}));  // two stone doors, then the switch door
  EXPECT_EQ(manager->getElevatorLevel(), 2);
  EXPECT_EQ(manager->getElevatorPos(), eng::Vec2(32, 240));  // the platform's centre; elevators make no door mark

  manager->levelOver();
  EXPECT_TRUE(manager->getStoneDoors().empty());
  EXPECT_EQ(manager->getChildrenCount(), 0u);
  EXPECT_TRUE(GameOrganManager::s_vecOragnPosMark.empty());
}

TEST_F(Organs, AMapWithoutMechanismsBuildsNothing) {
  load({});
  EXPECT_EQ(manager->getChildrenCount(), 0u);
  EXPECT_EQ(manager->getElevatorLevel(), 2);
  EXPECT_EQ(manager->getElevatorPos(), eng::Vec2());
  manager->dealCollisionWithSword(nullptr, e_stoneDoorOrgan, e_objSword);
  manager->dealCollisionWithSword(nullptr, e_woodenDoorOrgan, e_objSword);
  EXPECT_EQ(manager->searchCollisionOrganATK(nullptr, e_fallOrgan), 0);
}

TEST_F(Organs, NothingDropsRightUnderADoor) {
  // A door on the tile of column 2, row 6 (rows count downward); it stands on the ground, row 7.
  load({{"stoneDoorOrgan", {{64, 192, 32, 32}}}});
  struct Case {
    float column, row;
    bool blocked;
  };
  for (const Case& c : {Case{2, 7, true}, Case{2, 6, false}, Case{2, 8, false}, Case{1, 7, false}, Case{3, 7, false},
                        Case{1e30f, 7, false}, Case{NAN, NAN, false}})
    EXPECT_EQ(GameOrganManager::haveOrganInPos({c.column, c.row}), c.blocked) << c.column << "," << c.row;
  // The map's drop search refuses that ground tile.
  std::vector<eng::Vec2> drops;
  tiles->searchMultiDropPos({80, 100}, drops, false);
  EXPECT_TRUE(drops.empty());
  tiles->searchMultiDropPos({112, 100}, drops, false);
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(Organs, AStoneDoorBreaksOnceAndGoes) {
  load({{"stoneDoorOrgan", {{64, 128, 32, 96}}}});
  eng::RefPtr<GameOrganCrush> d(door(0));
  eng::PhysicsBody* body = d->getGameOrganCrushPhysicsBody();
  manager->dealCollisionWithSword(body, e_stoneDoorOrgan, e_objSword);
  EXPECT_TRUE(manager->getStoneDoors().empty());
  EXPECT_FALSE(body->isEnabled());  // the passage is free at once
  EXPECT_TRUE(d->getDoorNode()->getChildByName("break")->isVisible());
  EXPECT_TRUE(inside(d->getDoorTimeline(), "break"));
  manager->dealCollisionWithSword(body, e_stoneDoorOrgan, e_objSword);  // finds nothing
  step(45);
  EXPECT_EQ(d->getDoorNode()->getParent(), nullptr);  // the picture is gone
  EXPECT_EQ(d->getParent(), manager);                 // the door object stays until the level ends
  d->setGameOrganCrushInvalid();                      // a broken door cannot break again
  step();
}

class SwitchDoors : public Organs {
 protected:
  void SetUp() override {
    Organs::SetUp();
    load({{"woodenDoorOrgan", {{0, 192, 32, 32}, {128, 64, 32, 160}, {288, 192, 32, 32}}}});
    d = switchDoor();
    ASSERT_NE(d, nullptr);
  }
  void knock(int which) { manager->dealCollisionWithSword(which == 1 ? d->getSwitch1Body() : d->getSwitch2Body(), e_woodenDoorOrgan, e_objSword); }
  static int frames(float s) { return int(s * 60 + 0.5f); }
  GameOrganOpenDoor* d = nullptr;
};

TEST_F(SwitchDoors, BothSwitchesWithinThreeSecondsOpenTheDoor) {
  knock(1);
  EXPECT_TRUE(d->isSwitch1On());
  EXPECT_TRUE(inside(d->getSwitch1Timeline(), "open"));
  step(30);
  EXPECT_TRUE(inside(d->getSwitch1Timeline(), "openStand"));
  step(frames(1.5f));
  knock(2);
  EXPECT_FALSE(d->isOpened());
  step(25);  // the end of switch 2's "open"
  EXPECT_TRUE(d->isOpened());
  for (eng::PhysicsBody* b : {d->getSwitch1Body(), d->getDoorBody(), d->getSwitch2Body()}) EXPECT_FALSE(b->isEnabled());
  EXPECT_TRUE(inside(d->getSwitch1Timeline(), "disAppear"));
  EXPECT_TRUE(inside(d->getDoorTimeline(), "break"));
  step(frames(4));  // no time-out plays after the door opened
  EXPECT_TRUE(inside(d->getSwitch1Timeline(), "disAppear"));
  EXPECT_FALSE(d->getDoorNode()->isVisible());
  knock(1);
  EXPECT_TRUE(d->isOpened());
}

TEST_F(SwitchDoors, ASwitchTurnsOffThreeSecondsAfterItsLastStrike) {
  knock(1);
  step(frames(2));
  knock(1);  // restarts the time, no new "open"
  EXPECT_TRUE(inside(d->getSwitch1Timeline(), "openStand"));
  step(frames(2));
  EXPECT_TRUE(d->isSwitch1On());  // 4 s after the first strike, 2 s after the last
  step(frames(1.1f));
  EXPECT_FALSE(d->isSwitch1On());
  EXPECT_TRUE(inside(d->getSwitch1Timeline(), "close"));
  step(25);
  EXPECT_TRUE(inside(d->getSwitch1Timeline(), "stand"));

  // Switch 2 alone waits in "openStand"; switch 1 struck again in time opens the door.
  knock(2);
  step(30);
  EXPECT_TRUE(inside(d->getSwitch2Timeline(), "openStand"));
  EXPECT_FALSE(d->isOpened());
  knock(1);
  step(25);
  EXPECT_TRUE(d->isOpened());
}

TEST_F(SwitchDoors, TheDoorTurnsWhenWiderThanTall) {
  load({{"woodenDoorOrgan", {{0, 192, 32, 32}, {64, 160, 160, 32}, {288, 192, 32, 32}}}});
  d = switchDoor();
  EXPECT_FLOAT_EQ(d->getDoorNode()->getRotation(), 90);
  const eng::Rect box = worldBox(d->getDoorBody());
  EXPECT_NEAR(box.size.width, 160, 0.01f);
  EXPECT_NEAR(box.size.height, 32, 0.01f);
}

// The battle of town level 7: its stone door, the heavy sword and the light swords.
class StoneDoorBattle : public BattleFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(startBattle(e_village, 7));
    organs = find(world);
    ASSERT_NE(organs, nullptr);
    ASSERT_EQ(organs->getStoneDoors().size(), 1u);
    door = *organs->getStoneDoors().begin();
  }
  static GameOrganManager* find(eng::Node* n) {
    if (auto* m = dynamic_cast<GameOrganManager*>(n)) return m;
    for (eng::Node* c : n->getChildren())
      if (GameOrganManager* m = find(c)) return m;
    return nullptr;
  }
  // Chooses the style on the buttons and launches it with a drag from above the hero.
  SwordBase* launch(SwordsBtnUI::ButtonType style) {
    SwordsBtnUI* btns = world->getUILayer()->getSwordsBtnUI();
    btns->chooseBtn(style);
    auto& d = eng::Director::instance();
    d.queueTouch(eng::TouchPhase::BEGAN, 1, {400, 300});
    step();
    d.queueTouch(eng::TouchPhase::MOVED, 1, {700, 250});
    step();
    d.queueTouch(eng::TouchPhase::ENDED, 1, {700, 250});
    step(2);
    SubSwordManagerBase* m = world->getSwordsManager()->getCurSubSwordManager();
    return m ? m->getMajorSword() : nullptr;
  }
  GameOrganManager* organs = nullptr;
  GameOrganCrush* door = nullptr;
};

TEST_F(StoneDoorBattle, OnlyTheHeavySwordBreaksIt) {
  SwordBase* light = launch(SwordsBtnUI::e_swordsBtn);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(world->getLaunchedStyle(), e_swords);
  world->dealContactBegin(door->getGameOrganCrushPhysicsBody(), light->getSwordPhysicsBody());
  EXPECT_EQ(organs->getStoneDoors().size(), 1u);  // the light sword bounces off
  EXPECT_TRUE(door->getGameOrganCrushPhysicsBody()->isEnabled());
  world->getSwordsManager()->levelOver();
  eng::NotificationCenter::instance().postNotification(GameNotifications::heroRoundComp);
  step(2);

  SwordBase* heavy = launch(SwordsBtnUI::e_heavyBtn);
  ASSERT_NE(heavy, nullptr);
  EXPECT_EQ(heavy->getName(), "NormalHeavySword");
  EXPECT_EQ(world->getLaunchedStyle(), e_heavy);
  eng::RefPtr<SwordBase> keep(heavy);
  world->dealContactBegin(heavy->getSwordPhysicsBody(), door->getGameOrganCrushPhysicsBody());
  EXPECT_TRUE(organs->getStoneDoors().empty());
  EXPECT_TRUE(door->isBroken());
  EXPECT_FALSE(door->getGameOrganCrushPhysicsBody()->isEnabled());
  EXPECT_FALSE(heavy->getAlive());  // the door costs the sword 80
}

}  // namespace

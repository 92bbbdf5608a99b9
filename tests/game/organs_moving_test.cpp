// Elevators, falling traps and attribute objects: their level sequence and
// riders, the fall that hurts each enemy once and ends on an obstacle, and
// the bursts of ice and fire objects (a fire chain that ends).
#include "mechanisms/AttributeOrgan.h"
#include "mechanisms/ElevatorOrgan.h"
#include "mechanisms/FallingOrgan.h"
#include "mechanisms/PropertyBoom.h"
#include "common/GameKinds.h"
#include "common/CollisionMaskManager.h"
#include "engine/core/Log.h"

#include "organs_fixture.h"

namespace {

// Gives null both for an empty set and for one with several members, so a single null check in a
// test also proves that exactly one mechanism was built.
template <class T>
T* only(const eng::InsertionSet<T*>& set) {
  return set.size() == 1 ? *set.begin() : nullptr;
}

// Looks at direct children only. Nodes further down, such as the spikes inside a burst, need a
// second call on each child.
template <class T>
int countChildren(eng::Node* n) {
  int c = 0;
  for (eng::Node* child : n->getChildren()) c += dynamic_cast<T*>(child) ? 1 : 0;
  return c;
}

// Map height 256: platform at Tiled (0, 160, 64, 32): lower-left (0, 64), centre (32, 80).
const std::vector<Obj> kElevator = {{0, 160, 64, 32, R"(<property name="ani" value=""/>)"}, {200, 192, 32, 32}};

TEST_F(Organs, AnElevatorClimbsToTheTopAndComesBackOneStepPerKnock) {
  load({{"elevatorOrgan", kElevator}});
  ElevatorOrgan* e = only(manager->getElevators());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getPlatformBody()->getTag(), e_obstacleObject);
  EXPECT_EQ(e->getTriggerBody()->getTag(), e_elevatorOrganObject);
  EXPECT_EQ(manager->getLocalZOrder(), 51);  // an empty "ani" keeps the manager where it was
  eng::Node* hero = eng::Node::create();
  scene->addChild(hero);
  // The platform's lower edge is at 64 and it is 32 high, so 96 puts the hero on its top.
  hero->setPosition(20, 96);
  manager->addElevatorCoordinateOb(hero);

  // Level 2 is the bottom and 0 the top, and each level is 192 high, so the height is (2 - level)
  // * 192. The sequence starts from 2, climbs through 1 to 0, then comes back down through 1 to 2
  // and turns again.
  const int levels[] = {1, 0, 1, 2, 1, 0};
  const float heights[] = {192, 384, 192, 0, 192, 384};
  for (int i = 0; i < 6; ++i) {
    manager->dealCollisionWithSword(e->getTriggerBody(), e_elevatorOrgan, e_objSword);
    // The second knock lands halfway through the move. If it counted, the level after the 62
    // frames would differ from the table; 30 and 32 frames together are enough for one whole move.
    step(30);
    manager->dealCollisionWithSword(e->getTriggerBody(), e_elevatorOrgan, e_objSword);  // ignored: still moving
    step(32);
    EXPECT_EQ(manager->getElevatorLevel(), levels[i]) << "knock " << i;
    EXPECT_NEAR(manager->getElevatorPos().y - 80, heights[i], 0.01f) << "knock " << i;
    EXPECT_NEAR(hero->getPositionY() - 96, heights[i], 0.01f) << "the hero rides, knock " << i;
  }
}

TEST_F(Organs, OnlyRidersAtTheKnockMoveWithTheElevator) {
  load({{"elevatorOrgan", kElevator}});
  ElevatorOrgan* e = only(manager->getElevators());
  eng::Node* gone = eng::Node::create();
  eng::Node* late = eng::Node::create();
  scene->addChild(gone);
  scene->addChild(late);
  manager->addElevatorCoordinateOb(gone);
  manager->addElevatorCoordinateOb(gone);  // once only
  // One removal must undo both calls above. If the second add had made another entry, the node
  // would still ride and the check for height 0 would fail.
  manager->removeElevatorCoordinateOb(gone);
  manager->dealCollisionWithSword(e->getTriggerBody(), e_elevatorOrgan, e_objSword);
  step(10);
  // The riders are settled at the knock, so a node that joins ten frames later stays at 0 for this
  // move and rises by 192 with the next knock.
  manager->addElevatorCoordinateOb(late);  // while moving: this step goes without it
  step(60);
  EXPECT_FLOAT_EQ(gone->getPositionY(), 0);
  EXPECT_FLOAT_EQ(late->getPositionY(), 0);
  manager->dealCollisionWithSword(e->getTriggerBody(), e_elevatorOrgan, e_objSword);
  step(62);
  EXPECT_NEAR(late->getPositionY(), 192, 0.01f);  // the next one takes it
}

TEST_F(Organs, APlatformAnimationPutsTheMechanismsBelowTheEnemiesForThatLevel) {
  load({{"elevatorOrgan", {{0, 160, 64, 32, R"(<property name="ani" value="glow"/>)"}, {200, 192, 32, 32}}}});
  EXPECT_EQ(manager->getLocalZOrder(), 46);
  // Loading a level without an elevator brings back 51, the order the fixture added the manager
  // with, so the lower order does not leak into later levels.
  load({});
  EXPECT_EQ(manager->getLocalZOrder(), 51);
}

TEST_F(Organs, FallingTrapsOfTheFourTypesAndNoOther) {
  struct Case {
    const char* type;
    bool built;
    int triggerSound, impactSound;
  };
  // Types differ in their sounds: "fire" changes only the impact sound, "tower" changes both.
  // "stone" is an unknown type that must build no trap.
  for (const Case& c : {Case{"", true, 6, 90}, Case{"fire", true, 6, 91}, Case{"ice", true, 6, 90},
                        Case{"tower", true, 93, 92}, Case{"stone", false, 0, 0}}) {
    load({{"fallOrgan", {{96, 0, 32, 64, std::string(R"(<property name="type" value=")") + c.type + R"("/>)"},
                         {96, 96, 32, 32}}}});
    FallingOrgan* f = only(manager->getFallingTraps());
    ASSERT_EQ(f != nullptr, c.built) << c.type;
    // For the unknown type the assertion above passes with a null pointer, so the loop has to go
    // on before the checks that use it.
    if (!f) continue;
    EXPECT_EQ(f->getTriggerSoundIndex(), c.triggerSound) << c.type;
    EXPECT_EQ(f->getImpactSoundIndex(), c.impactSound) << c.type;
    EXPECT_EQ(f->getFallingBody()->getTag(), e_fallingOrganObject);
    EXPECT_TRUE(f->getFallingBody()->isDynamic());
    EXPECT_FALSE(f->getFallingBody()->isGravityEnabled());
  }
}

TEST_F(Organs, AFallingBodyHurtsEachEnemyOnceAndEndsWhereItLands) {
  load({{"fallOrgan", {{96, 0, 32, 64}, {160, 0, 32, 32}}}});
  FallingOrgan* f = only(manager->getFallingTraps());
  ASSERT_NE(f, nullptr);
  eng::RefPtr<FallingOrgan> keep(f);
  eng::PhysicsBody* body = f->getFallingBody();
  // Bare bodies without a node are enough here, since hits are told apart by the enemy's body.
  eng::PhysicsBody* enemy1 = eng::PhysicsBody::createBox({10, 10});
  eng::PhysicsBody* enemy2 = eng::PhysicsBody::createBox({10, 10});
  EXPECT_FALSE(manager->firstFallingHit(body, enemy1));  // hanging still: it hurts nobody

  const float y0 = f->getFallingNode()->getPositionY();
  manager->dealCollisionWithSword(f->getTriggerBody(), e_fallOrgan, e_objSword);
  EXPECT_FALSE(f->getTriggerBody()->isEnabled());
  // The body has gravity switched off, so this downward force is what makes it fall.
  EXPECT_EQ(body->getForce(), eng::Vec2(0, -FallingOrgan::kFallForce));
  step(10);
  EXPECT_LT(f->getFallingNode()->getPositionY(), y0);  // it falls
  // The attack value is 1000 while the trap is falling and 0 once it has landed, as checked
  // further down, so a trap lying on the ground hurts nobody.
  EXPECT_EQ(manager->searchCollisionOrganATK(body, e_fallOrgan), 1000);
  EXPECT_TRUE(manager->firstFallingHit(body, enemy1));
  EXPECT_FALSE(manager->firstFallingHit(body, enemy1));  // the same enemy touched again
  EXPECT_TRUE(manager->firstFallingHit(body, enemy2));

  // Landing takes effect in two stages. The trap leaves the manager's set and its body is disabled
  // at once, while the picture stays for its closing animation and is detached within the 45
  // frames stepped below. The trap object itself remains a child of the manager.
  manager->dealCollisionWithOthers(body, e_fallOrgan);  // an obstacle
  EXPECT_TRUE(manager->getFallingTraps().empty());
  EXPECT_TRUE(f->isLanded());
  EXPECT_FALSE(body->isEnabled());
  EXPECT_EQ(manager->searchCollisionOrganATK(body, e_fallOrgan), 0);
  step(45);
  EXPECT_EQ(f->getFallingNode()->getParent(), nullptr);  // after its "dispose"
  EXPECT_EQ(f->getParent(), manager);
}

TEST_F(Organs, AnIceObjectMakesTwoBurstsOnce) {
  load({{"iceOrgan", {{128, 192, 32, 32}}}});
  AttributeOrgan* a = only(manager->getAttributeOrgans());
  ASSERT_NE(a, nullptr);
  eng::RefPtr<AttributeOrgan> keep(a);
  // The body is fetched before the knock because the object's node is null after the burst.
  eng::PhysicsBody* body = a->getPhysicsBody();
  manager->dealCollisionWithSword(body, e_iceOrgan, e_objSword);
  EXPECT_TRUE(a->hasBurst());
  EXPECT_EQ(a->getNode(), nullptr);
  EXPECT_EQ(countChildren<PropertyBoomIce>(a), 2);
  EXPECT_TRUE(manager->getAttributeOrgans().empty());
  // The manager no longer lists the object, so the call goes straight to it. This shows that the
  // object itself refuses a second burst, whatever the manager does.
  a->dealAttributeOrganCollisionEvent(body);  // spent: nothing more
  EXPECT_EQ(countChildren<PropertyBoomIce>(a), 2);
  step(30);
  int spikes = 0;
  // The spikes are children of the bursts, not of the object, hence the sum over both bursts. They
  // are counted after 30 frames.
  for (eng::Node* burst : a->getChildren()) spikes += countChildren<PropetyOb>(burst);
  EXPECT_EQ(spikes, 5);  // three to the right, two to the left (that one leaves its first place empty)
}

TEST_F(Organs, AFireBurstSetsOffTheNextFireObjectAfterABlinkAndTheChainEnds) {
  load({{"fireOrgan", {{128, 192, 32, 32}, {160, 192, 32, 32}}}});
  ASSERT_EQ(manager->getAttributeOrgans().size(), 2u);
  std::vector<AttributeOrgan*> v(manager->getAttributeOrgans().begin(), manager->getAttributeOrgans().end());
  // The set's order is not relied on; sorting by x makes the first object the one at 128 and the
  // second the one at 160.
  std::sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->getNode()->getPositionX() < b->getNode()->getPositionX(); });
  // Both objects leave the manager's set when they burst but are still examined at the end, so the
  // test holds its own references.
  eng::RefPtr<AttributeOrgan> first(v[0]), second(v[1]);
  eng::PhysicsBody* body2 = second->getPhysicsBody();

  manager->dealCollisionWithSword(first->getPhysicsBody(), e_fireOrgan, e_objSword);
  EXPECT_TRUE(first->hasBurst());  // a sword: at once
  EXPECT_EQ(countChildren<PropertyBoomFire>(first.get()), 1);

  manager->dealCollisionWithSword(body2, e_fireOrgan, e_objFireProperty);  // the flames reach the second
  // Being reached by fire takes effect in two steps: the object stops being alive at once but
  // bursts only after the blink. A sword strike skips this wait, as the first object shows.
  EXPECT_FALSE(second->getAlive());
  EXPECT_FALSE(second->hasBurst());
  // Eight frames at 60 per second are about 0.13 s, just past the blink of 0.1 s.
  step(8);
  EXPECT_TRUE(second->hasBurst());  // after its 0.1 s blink
  // Neither fire nor a sword may start a second burst. Without this rule two neighbouring objects
  // could keep setting each other off and the chain would not end.
  manager->dealCollisionWithSword(body2, e_fireOrgan, e_objFireProperty);  // its own flames: nothing more
  manager->dealCollisionWithSword(body2, e_fireOrgan, e_objSword);
  EXPECT_EQ(countChildren<PropertyBoomFire>(second.get()), 1);
  EXPECT_TRUE(manager->getAttributeOrgans().empty());
  // The lifetime in seconds is turned into frames, with five to spare. The second burst is the
  // younger one, so once it has run out the first has too.
  step(int(PropertyBoomFire::kLifetime * 60) + 5);
  EXPECT_EQ(countChildren<PropertyBoomFire>(first.get()), 0);  // the bursts are gone
  EXPECT_EQ(countChildren<PropertyBoomFire>(second.get()), 0);
}

}  // namespace

// Enchantment bursts: where their pieces go, when they go, and what their
// bodies do to an enemy of a real level (burn it, freeze it).
#include "enemies/EnemyBase.h"
#include "enemies/EnemyManager.h"
#include "mechanisms/PropertyBoom.h"

#include "battle_fixture.h"
#include "organs_fixture.h"

namespace {

template <class T>
std::vector<T*> childrenOf(eng::Node* n) {
  std::vector<T*> out;
  for (eng::Node* c : n->getChildren())
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

TEST_F(Organs, BurstPiecesGoWhereTheMapLetsThem) {
  load({});  // 10 x 8, ground along the bottom row (y 0..32)
  struct Case {
    const char* what;
    eng::RefPtr<eng::Node> burst;  // kept: a burst removes itself
    size_t pieces;
    float lifetime;
  };
  const Case cases[] = {
      {"fire in the open: a cross of five", PropertyBoomFire::create({150, 100}, {0, 50}), 5, 4},
      {"fire inside the ground: none", PropertyBoomFire::create({150, -100}, {0, 50}), 0, 4},
      {"ice on the ground: three", PropertyBoomIce::create({150, 48}, false, 0), 3, 3.8f},
      {"ice skipping one: two", PropertyBoomIce::create({150, 48}, true, 1), 2, 3.8f},
      {"ice in the air: none", PropertyBoomIce::create({150, 200}, false, 0), 0, 3.2f},
  };
  for (const Case& c : cases) scene->addChild(c.burst.get());
  step(40);
  for (const Case& c : cases) EXPECT_EQ(childrenOf<PropetyOb>(c.burst.get()).size(), c.pieces) << c.what;
  auto* left = dynamic_cast<PropertyBoomIce*>(cases[3].burst.get());
  for (PropetyOb* p : childrenOf<PropetyOb>(left))
    EXPECT_LT(p->getObNode()->getChildByName("body")->getScaleX(), 0) << "mirrored going left";
  step(150);  // every piece ends with its "appear", before its burst
  for (const Case& c : cases) EXPECT_TRUE(childrenOf<PropetyOb>(c.burst.get()).empty()) << c.what;
  step(90);
  for (const Case& c : cases) EXPECT_EQ(c.burst->getParent(), nullptr) << c.what;
}

class BurstsInBattle : public BattleFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startBattle(e_village, 2)); }
  EnemyBase* enemy() const {
    for (const auto& e : world->getEnemyManager()->getLiveEnemies())
      if (e->getAlive() && e->getLookNode()) return e.get();
    return nullptr;
  }
};

TEST_F(BurstsInBattle, FlamesBurnAndSpikesFreezeTheEnemyTheyTouch) {
  eng::RefPtr<EnemyBase> e(enemy());  // kept: the flames may kill it
  ASSERT_NE(e, nullptr);
  const eng::Vec2 feet = e->getLookNode()->getParent()->convertToWorldSpace(e->getLookNode()->getPosition());
  world->getBattlefieldRoot()->addChild(PropertyBoomIce::create(feet + eng::Vec2(-40, 16), false, 0));
  stepUntil([&] { return e->isFrozen(); }, 60);
  EXPECT_TRUE(e->isFrozen());
  const int hp = e->getHP();
  world->getBattlefieldRoot()->addChild(PropertyBoomFire::create(feet + eng::Vec2(0, 20), {0, 50}));
  stepUntil([&] { return (e->getPropertyFlags() & EnemyBase::kBurning) != 0; }, 60);
  EXPECT_NE(e->getPropertyFlags() & EnemyBase::kBurning, 0);
  step(150);
  EXPECT_TRUE(!e->getAlive() || e->getHP() < hp);  // the fire's ticks and the ice's closing
}

}  // namespace

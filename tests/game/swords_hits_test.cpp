// What a hit shows, per style and per kind of thing hit: the effect's scale
// and turn, a substitute, a screen shake — the styles' tables played by the
// one routine.
#include <string>

#include "app/GlobalOperationsManager.h"
#include "common/EffectsManager.h"
#include "swords/HeavySwordManager.h"
#include "swords_fixture.h"

namespace {

enum class Turn { kRandom, kAlong, kBack };

struct HitCase {
  bool heavy;
  CollisionObjectKind kind;
  int effects;  // effects shown (0 or 1)
  float scale;
  Turn turn;
  int substitutes;
  bool shakes;
};

const HitCase kCases[] = {
    {false, e_objEnemy, 1, 1.2f, Turn::kRandom, 0, false},
    {false, e_objObstacle, 1, 1.0f, Turn::kAlong, 1, false},
    {false, e_objStoneDoor, 1, 1.0f, Turn::kAlong, 1, false},
    {false, e_objRangedWeapon, 1, 1.2f, Turn::kBack, 0, false},
    {false, e_objLaser, 1, 1.0f, Turn::kAlong, 0, false},
    {false, e_objBossNoAttack, 1, 1.0f, Turn::kAlong, 0, false},
    {false, e_objBoundary, 0, 0, Turn::kAlong, 0, false},
    {true, e_objEnemy, 1, 1.2f, Turn::kRandom, 0, true},
    {true, e_objObstacle, 1, 1.2f, Turn::kAlong, 1, false},
    {true, e_objStoneDoor, 1, 1.2f, Turn::kAlong, 0, true},
    {true, e_objRangedWeapon, 1, 1.2f, Turn::kBack, 0, false},
    {true, e_objLaser, 1, 1.2f, Turn::kAlong, 0, false},
    {true, e_objBossNoAttack, 1, 1.2f, Turn::kAlong, 0, false},
    {true, e_objBoundary, 0, 0, Turn::kAlong, 0, false},
    {true, e_objProps, 0, 0, Turn::kAlong, 0, false},
};

class SwordHits : public SwordsTest, public ::testing::WithParamInterface<HitCase> {
 protected:
  void SetUp() override {
    SwordsTest::SetUp();
    screen = eng::Node::create();
    scene->addChild(screen);
    GlobalOperationsManager::getInstance()->setScreenCoordinateNode(screen);
    heavy = HeavySwordManager::create();
    root->addChild(heavy, 49);
    step();
  }
  static size_t count(eng::Node* parent) { return parent->getChildren().size(); }
  eng::Node* screen = nullptr;
  HeavySwordManager* heavy = nullptr;
};

TEST_P(SwordHits, TheStyleTableSaysWhatAHitShows) {
  const HitCase& c = GetParam();
  SubSwordManagerBase* m = c.heavy ? static_cast<SubSwordManagerBase*>(heavy) : manager;
  m->shootSword({300, 360}, {400, 100}, e_normalProperty);
  step(5);
  SwordBase* s = m->getMajorSword();
  ASSERT_NE(s, nullptr);
  EffectsManager* effects = EffectsManager::getInstance();
  SwordsSubstitutesManager* substitutes = SwordsSubstitutesManager::getInstance();
  const size_t effectsBefore = count(effects), substitutesBefore = count(substitutes);
  const float rotation = s->getSpriteRotation();

  if (c.heavy) heavy->dealNHSwordCollisionEffect(s, c.kind, "");
  else manager->dealNLSwordCollisionEffect(s, c.kind, "");

  ASSERT_EQ(count(effects), effectsBefore + c.effects);
  EXPECT_EQ(count(substitutes), substitutesBefore + c.substitutes);
  EXPECT_EQ(GlobalOperationsManager::getInstance()->getIsScreenShaking(), c.shakes);
  if (!c.effects) return;
  auto* shown = dynamic_cast<EffectShow*>(effects->getChildren().back());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(count(shown), 1u);
  eng::Node* picture = shown->getChildren().front();
  EXPECT_FLOAT_EQ(picture->getScale(), c.scale);
  EXPECT_NEAR(picture->getPosition().x, s->getPosition().x, 0.01f);  // at the tip
  switch (c.turn) {
    case Turn::kAlong: EXPECT_FLOAT_EQ(picture->getRotation(), rotation); break;
    case Turn::kBack: EXPECT_FLOAT_EQ(picture->getRotation(), rotation - 180); break;
    case Turn::kRandom:
      EXPECT_GE(picture->getRotation(), 0);
      EXPECT_LT(picture->getRotation(), 360);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, SwordHits, ::testing::ValuesIn(kCases), [](const auto& info) {
  return std::string(info.param.heavy ? "Heavy" : "Light") + "HitsKind" + std::to_string(int(info.param.kind));
});

}  // namespace

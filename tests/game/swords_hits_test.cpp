// What a hit shows, per style and per kind of thing hit: the effect's scale
// and turn, a substitute, a screen shake — the styles' tables played by the
// one routine.
#include <string>

#include "app/GlobalOperationsManager.h"
#include "common/EffectsManager.h"
#include "swords/AdvancedLightSwordManager.h"
#include "swords/HeavySwordManager.h"
#include "swords/SpinHeavySwordManager.h"
#include "swords/SwordGodManager.h"
#include "swords/SwordsManager.h"
#include "swords_fixture.h"

namespace {

// Launches one sword per table row, calls the collision-effect routine of that row's style
// directly and compares the scene before and after. A HitCase row names the style, the kind of
// thing hit and the expected outcome; Turn says how the picture's rotation relates to the sword's.
// SwordHits adds a SwordsManager to the base fixture, which has a manager for the light style
// alone, and showHit picks the routine by style. Effects and substitutes are judged by how much
// their managers' child counts grow.
enum class Turn { kRandom, kAlong, kBack };

struct HitCase {
  SwordsKind style;
  CollisionObjectKind kind;
  int effects;  // effects shown (0 or 1)
  // Checked, like turn, just for rows with an effect; rows without one carry 0 and kAlong as
  // fillers.
  float scale;
  Turn turn;
  int substitutes;
  // Checked even where no effect is shown: e_godHeavy on e_objEnemy has no picture but must shake.
  bool shakes;
};

// A style and kind pair may appear once, because the two together form the test's name and gtest
// rejects duplicate names.
const HitCase kCases[] = {
    {e_swords, e_objEnemy, 1, 1.2f, Turn::kRandom, 0, false},
    {e_swords, e_objObstacle, 1, 1.0f, Turn::kAlong, 1, false},
    {e_swords, e_objStoneDoor, 1, 1.0f, Turn::kAlong, 1, false},
    {e_swords, e_objRangedWeapon, 1, 1.2f, Turn::kBack, 0, false},
    {e_swords, e_objLaser, 1, 1.0f, Turn::kAlong, 0, false},
    {e_swords, e_objBossNoAttack, 1, 1.0f, Turn::kAlong, 0, false},
    {e_swords, e_objBoundary, 0, 0, Turn::kAlong, 0, false},
    {e_heavy, e_objEnemy, 1, 1.2f, Turn::kRandom, 0, true},
    {e_heavy, e_objObstacle, 1, 1.2f, Turn::kAlong, 1, false},
    {e_heavy, e_objStoneDoor, 1, 1.2f, Turn::kAlong, 0, true},
    {e_heavy, e_objRangedWeapon, 1, 1.2f, Turn::kBack, 0, false},
    {e_heavy, e_objLaser, 1, 1.2f, Turn::kAlong, 0, false},
    {e_heavy, e_objBossNoAttack, 1, 1.2f, Turn::kAlong, 0, false},
    {e_heavy, e_objBoundary, 0, 0, Turn::kAlong, 0, false},
    {e_heavy, e_objProps, 0, 0, Turn::kAlong, 0, false},
    {e_lightSwords, e_objEnemy, 1, 1.2f, Turn::kRandom, 0, false},
    {e_lightSwords, e_objObstacle, 1, 1.0f, Turn::kAlong, 1, false},
    {e_lightSwords, e_objStoneDoor, 1, 1.0f, Turn::kAlong, 1, false},
    {e_lightSwords, e_objRangedWeapon, 1, 1.2f, Turn::kBack, 0, false},
    {e_lightSwords, e_objLaser, 1, 1.0f, Turn::kAlong, 0, false},
    {e_lightSwords, e_objBossNoAttack, 1, 1.0f, Turn::kAlong, 0, false},
    {e_lightSwords, e_objBoundary, 0, 0, Turn::kAlong, 0, false},
    {e_godSwords, e_objEnemy, 1, 1.2f, Turn::kRandom, 0, false},
    {e_godSwords, e_objRangedWeapon, 1, 1.2f, Turn::kBack, 0, false},
    {e_godSwords, e_objObstacle, 0, 0, Turn::kAlong, 0, false},
    {e_godSwords, e_objBoundary, 0, 0, Turn::kAlong, 0, false},
    {e_godHeavy, e_objEnemy, 0, 0, Turn::kAlong, 0, true},
    {e_godHeavy, e_objRangedWeapon, 0, 0, Turn::kAlong, 0, false},
    {e_godHeavy, e_objObstacle, 0, 0, Turn::kAlong, 0, false},
};

// Indexes the array by the enum's numeric value, so the names must stay in the order of
// SwordsKind. They become part of a gtest name, hence no spaces.
const char* styleName(SwordsKind style) {
  static const char* const names[] = {"Light", "Heavy", "AdvancedLight", "AdvancedHeavy", "SwordGod", "SpinHeavyGod"};
  return names[style];
}

class SwordHits : public SwordsTest, public ::testing::WithParamInterface<HitCase> {
 protected:
  void SetUp() override {
    // Has to run first: it creates the scene and root that the lines below add to.
    SwordsTest::SetUp();
    screen = eng::Node::create();
    scene->addChild(screen);
    GlobalOperationsManager::getInstance()->setScreenCoordinateNode(screen);
    swords = SwordsManager::create();
    root->addChild(swords, 49);
    step();
  }
  static size_t count(eng::Node* parent) { return parent->getChildren().size(); }
  // The style's own effect routine (no life is taken).
  void showHit(SwordBase* s, CollisionObjectKind kind) {
    // FAIL leaves this helper, not the test that called it, so a style without a case is reported
    // here and the checks after the call still run.
    switch (GetParam().style) {
      case e_swords: manager->dealNLSwordCollisionEffect(s, kind, ""); break;
      case e_heavy: swords->getHeavySwordManager()->dealNHSwordCollisionEffect(s, kind, ""); break;
      case e_lightSwords: swords->getAdvancedLightSwordManager()->dealALSwordCollisionEffect(s, kind, ""); break;
      case e_godSwords: swords->getSwordGodManager()->dealLSwordSkillCollisionEffect(s, kind, ""); break;
      case e_godHeavy: swords->getSpinHeavySwordManager()->dealHSwordSkillCollisionEffect(s, kind); break;
      default: FAIL() << "no such style in the table";
    }
  }
  eng::Node* screen = nullptr;
  SwordsManager* swords = nullptr;
};

TEST_P(SwordHits, TheStyleTableSaysWhatAHitShows) {
  const HitCase& c = GetParam();
  SubSwordManagerBase* m = c.style == e_swords ? manager : swords->getSubSwordManager(c.style);
  m->shootSword({300, 360}, {400, 100}, e_normalProperty);
  step(5);
  // Null when the launch left no sword, so the assertion reports it before begin() is dereferenced
  // on an empty container.
  SwordBase* s = m->getSwords().empty() ? nullptr : m->getSwords().begin()->get();
  ASSERT_NE(s, nullptr);
  EffectsManager* effects = EffectsManager::getInstance();
  SwordsSubstitutesManager* substitutes = SwordsSubstitutesManager::getInstance();
  const size_t effectsBefore = count(effects), substitutesBefore = count(substitutes);
  const float rotation = s->getSpriteRotation();

  showHit(s, c.kind);

  // Fatal on a mismatch, because back() below needs a child to return.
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
    // Compared as plain numbers with no wrap at 360: a sword turned 30 expects -150, not 210.
    case Turn::kBack: EXPECT_FLOAT_EQ(picture->getRotation(), rotation - 180); break;
    case Turn::kRandom:
      EXPECT_GE(picture->getRotation(), 0);
      EXPECT_LT(picture->getRotation(), 360);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, SwordHits, ::testing::ValuesIn(kCases), [](const auto& info) {
  // A style of value 1 hit by a kind of value 3 is named HeavyHitsKind3.
  return std::string(styleName(info.param.style)) + "HitsKind" + std::to_string(int(info.param.kind));
});

}  // namespace

// Steering a sword: the drive delay, the force on the tip, and the wobble.
#include <cmath>

#include "swords_fixture.h"

namespace {

using eng::Vec2;

class SwordDrive : public SwordsTest {
 protected:
  // A sword in the scene with nothing pending and an idle frame behind it.
  NormalLightSword* idleSword(int delay, float radius = 0) {
    NormalLightSword* s = NormalLightSword::create({400, 360}, delay, 0, radius);
    manager->addChild(s);
    s->setForceAndVec(Vec2(), Vec2());
    step();
    return s;
  }
  static Vec2 tipForce(SwordBase* s) { return s->getForcePointPhysicsBody()->getForce(); }
};

TEST_F(SwordDrive, WithoutDelayASteeringActsInTheNextFrame) {
  NormalLightSword* s = idleSword(0);
  s->drive({30, 40}, 1);
  EXPECT_EQ(tipForce(s), Vec2());
  step();
  EXPECT_EQ(tipForce(s), Vec2(600, 800));  // (vec + no wobble) x 20
}

TEST_F(SwordDrive, AfterAnIdleFrameTheDelayRunsAndTheNewestForceActs) {
  NormalLightSword* s = idleSword(10);
  s->drive({10, 0}, 1);
  step(4);
  s->drive({0, 10}, 1);  // the countdown keeps running; only the force changes
  step(6);
  EXPECT_EQ(tipForce(s), Vec2()) << "ten frames of delay";
  step();
  EXPECT_EQ(tipForce(s), Vec2(0, 200)) << "the eleventh frame applies the latest drive";
}

TEST_F(SwordDrive, SteeringEveryFrameActsEveryFrameOnceTheDelayIsOver) {
  NormalLightSword* s = idleSword(5);
  for (int frame = 1; frame <= 6; ++frame) {
    s->drive({1, 0}, 1);
    step();
  }
  ASSERT_EQ(tipForce(s), Vec2(20, 0));
  s->drive({0, 2}, 1);
  step();
  EXPECT_EQ(tipForce(s), Vec2(0, 40));
  // One frame without steering: the next drive waits the whole delay again.
  step();
  s->drive({3, 0}, 1);
  step(5);
  EXPECT_EQ(tipForce(s), Vec2(0, 40));
  step();
  EXPECT_EQ(tipForce(s), Vec2(60, 0));
}

TEST_F(SwordDrive, TheForceStaysOnTheTipWhileTheFingerRests) {
  NormalLightSword* s = idleSword(0);
  s->drive({5, 5}, 1);
  step(30);
  EXPECT_EQ(tipForce(s), Vec2(100, 100));
}

TEST_F(SwordDrive, ZeroWobbleRadiusFliesStraightAtTheTarget) {
  NormalLightSword* s = idleSword(0, 0);
  for (Vec2 v : {Vec2(3, 4), Vec2(-250, 10), Vec2(0.5f, -7)}) {
    const Vec2 f = s->getDiscDriveVec(v, 20);
    EXPECT_EQ(f, v * 20);
  }
}

TEST_F(SwordDrive, AWobbleWeavesWithinItsRadiusAboutThePath) {
  const float radius = 40;
  NormalLightSword* s = idleSword(0, radius);
  const float turn = std::fabs(s->getDiscStep());
  EXPECT_GE(turn, 0.03f);
  EXPECT_LT(turn, 0.05f);
  const Vec2 v(100, 0);
  float lo = 0, hi = 0;
  for (int i = 0; i < 400; ++i) {
    const Vec2 f = s->getDiscDriveVec(v, 1);
    EXPECT_FLOAT_EQ(f.x, 100);  // the wobble is across the path only
    lo = std::min(lo, f.y);
    hi = std::max(hi, f.y);
  }
  EXPECT_LE(hi, radius + 1e-3f);
  EXPECT_GE(lo, -radius - 1e-3f);
  EXPECT_GT(hi, radius * 0.9f);
  EXPECT_LT(lo, -radius * 0.9f);
}

TEST_F(SwordDrive, ATargetOnTheTipGivesNoForceRatherThanNaN) {
  NormalLightSword* s = idleSword(0, 30);
  const Vec2 f = s->getDiscDriveVec(Vec2(), 20);
  EXPECT_EQ(f, Vec2());
}

TEST_F(SwordDrive, ASplitCancelsPendingSteering) {
  NormalLightSword* s = idleSword(3);
  s->drive({10, 0}, 1);
  s->setForceAndVec({7, 0}, {50, 0});
  step(10);
  EXPECT_EQ(tipForce(s), Vec2(7, 0));
  EXPECT_EQ(s->getDriveCountdown(), -1);
}

}  // namespace

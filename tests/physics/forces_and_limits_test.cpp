// Forces that persist, speed limits, mass and the per-body settings, measured
// on single bodies stepped at 1/60 s.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

#include "physics_fixture.h"

using namespace eng;

namespace {
constexpr float kDt = 1.f / 60.f;

class Motion : public PhysicsTest {
 protected:
  // A 10x10 box of density 0.1: mass 10, touching nothing.
  PhysicsBody* box(bool gravity = false) {
    PhysicsBody* b = PhysicsBody::createBox(Size(10, 10), PhysicsMaterial(0.1f, 0, 0));
    b->setGravityEnable(gravity);
    setFilter(b, 0, 0, 0, 0);
    put(b, Vec2(640, 360));
    return b;
  }
};
}  // namespace

TEST_F(Motion, ForcesActOnEveryStepUntilReset) {
  PhysicsBody* b = box();
  b->applyForce(Vec2(100, 0));  // 10 units/s² on mass 10
  frame();
  EXPECT_NEAR(b->getVelocity().x, 10 * kDt, 1e-4);
  frame(9);
  EXPECT_NEAR(b->getVelocity().x, 10 * 10 * kDt, 1e-3);
  b->resetForces();
  frame(10);
  EXPECT_NEAR(b->getVelocity().x, 10 * 10 * kDt, 1e-3);
  EXPECT_EQ(b->getForce(), Vec2());
}

TEST_F(Motion, ImpulseChangesVelocityOnce) {
  PhysicsBody* b = box();
  b->applyImpulse(Vec2(0, 50));
  frame(5);
  EXPECT_NEAR(b->getVelocity().y, 5, 1e-4);
}

TEST_F(Motion, GravityIsPerBody) {
  PhysicsBody* falling = box(true);
  PhysicsBody* floating = box(false);
  frame(60);
  EXPECT_NEAR(falling->getVelocity().y, kDefaultGravity.y, 0.01);
  EXPECT_EQ(floating->getVelocity(), Vec2());
  EXPECT_NEAR(floating->getNode()->getPositionY(), 360, 1e-4);
}

TEST_F(Motion, VelocityLimitCapsTheSpeed) {
  PhysicsBody* b = box();
  b->setVelocityLimit(100);
  b->setVelocity(Vec2(300, 400));
  EXPECT_NEAR(b->getVelocity().length(), 100, 1e-3);
  EXPECT_NEAR(b->getVelocity().x / b->getVelocity().y, 0.75, 1e-4);  // direction kept
  b->applyForce(Vec2(0, 1e6));
  frame(5);
  EXPECT_LE(b->getVelocity().length(), 100 + 1e-3);
}

TEST_F(Motion, VelocityLimitCapsTheTravelOfEveryStep) {
  // A large force makes the solver's velocity inside the step far exceed the
  // limit; the body still covers no more than limit x dt a step.
  PhysicsBody* b = box();
  b->setVelocityLimit(100);
  b->applyForce(Vec2(1e6, 0));
  for (int i = 0; i < 5; ++i) {
    const float x = b->getPosition().x;
    frame();
    EXPECT_LE(b->getPosition().x - x, 100 * kDt + 1e-3) << "step " << i;
    EXPECT_GT(b->getPosition().x - x, 0);
  }
}

TEST_F(Motion, VelocityLimitZeroPinsTheBody) {
  PhysicsBody* b = box(true);
  b->setVelocityLimit(0);
  b->applyForce(Vec2(5000, 5000));
  frame(30);
  EXPECT_EQ(b->getVelocity(), Vec2());
  EXPECT_NEAR(b->getPosition().x, 640, 1e-3);
  EXPECT_NEAR(b->getPosition().y, 360, 1e-3);
}

TEST_F(Motion, AngularLimitClampsAndANegativeLimitHoldsTheSpin) {
  struct Case {
    float limit, torque, expected;
  };
  // A positive limit clamps to [-L, L]; -10 holds the spin at -10 whatever acts.
  const Case cases[] = {{5, 1e6, 5}, {5, -1e6, -5}, {-10, 1e6, -10}, {-10, -1e6, -10}, {-10, 0, -10}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.limit);
    PhysicsBody* b = box();
    b->setAngularVelocityLimit(c.limit);
    b->setAngularVelocity(-10);
    b->applyTorque(c.torque);
    frame(5);
    EXPECT_FLOAT_EQ(b->getAngularVelocity(), c.expected);
  }
}

TEST_F(Motion, AddedMassFallsBackToTheDefaultMass) {
  struct Case {
    float added, expected;
  };
  const Case cases[] = {{0, 10}, {-5, 5}, {-10, kDefaultMass}, {-20, kDefaultMass}, {15, 25}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.added);
    PhysicsBody* b = box();
    b->addMass(c.added);
    EXPECT_FLOAT_EQ(b->getMass(), c.expected);
    b->applyForce(Vec2(60, 0));
    frame();
    EXPECT_NEAR(b->getVelocity().x, 60 / c.expected * kDt, 1e-4);  // the simulated mass is the same
  }
}

TEST_F(Motion, SetMassReplacesAndZeroKeepsTheMaterialMass) {
  PhysicsBody* b = box();
  b->setMass(1000);
  EXPECT_FLOAT_EQ(b->getMass(), 1000);
  b->setMass(0);
  EXPECT_FLOAT_EQ(b->getMass(), 10);
  PhysicsBody* noDensity = PhysicsBody::createBox(Size(10, 10), PhysicsMaterial(0, 0, 0));
  EXPECT_FLOAT_EQ(noDensity->getMass(), kDefaultMass);
}

TEST_F(Motion, MomentIsThatOfTheShapesAtTheBodysMass) {
  PhysicsBody* b = PhysicsBody::createBox(Size(30, 10), PhysicsMaterial(0.1f, 0, 0));
  EXPECT_NEAR(b->getMoment(), 30.f * (30 * 30 + 10 * 10) / 12, 0.5);
  b->setMass(60);
  EXPECT_NEAR(b->getMoment(), 60.f * (30 * 30 + 10 * 10) / 12, 1);
  PhysicsBody* c = PhysicsBody::createCircle(10, PhysicsMaterial(1, 0, 0));
  EXPECT_NEAR(c->getMass(), kPi * 100, 0.1);
  EXPECT_NEAR(c->getMoment(), c->getMass() * 100 / 2, 1);
}

TEST_F(Motion, DampingDividesBy1PlusDtTimesTheCoefficient) {
  PhysicsBody* b = box();
  b->setLinearDamping(20);
  b->setAngularDamping(5);
  b->setVelocity(Vec2(100, 0));
  b->setAngularVelocity(3);
  frame();
  EXPECT_NEAR(b->getVelocity().x, 100 / (1 + kDt * 20), 1e-3);
  EXPECT_NEAR(b->getAngularVelocity(), 3 / (1 + kDt * 5), 1e-4);
}

TEST_F(Motion, RotationCanBeSwitchedOff) {
  PhysicsBody* b = box();
  b->addMass(5);
  b->setRotationEnable(false);
  b->applyTorque(1e6);
  frame(5);
  EXPECT_EQ(b->getAngularVelocity(), 0);
  EXPECT_FLOAT_EQ(b->getMass(), 15);  // the mass survives the switch
  b->applyForce(Vec2(15, 0));
  frame();
  EXPECT_NEAR(b->getVelocity().x, kDt, 1e-4);
}

TEST_F(Motion, OneStepPerFrameAtTheFramesIntervalClamped) {
  PhysicsBody* b = box();
  b->setVelocity(Vec2(60, 0));
  Director::instance().mainLoop(1.f / 120.f);
  EXPECT_NEAR(b->getPosition().x, 640 + 0.5f, 1e-3);
  Director::instance().mainLoop(1.0f);  // a long frame steps at most kMaxPhysicsStep
  EXPECT_NEAR(b->getPosition().x, 640 + 0.5f + 60 * kMaxPhysicsStep, 1e-3);
}

// Values that are not finite never reach Box2D (which asserts on them): each
// is refused with one line and the world steps on.
TEST_F(Motion, ValuesThatAreNotFiniteAreRefusedWithALine) {
  std::vector<std::string> lines;
  eng::Log::setSink([&](eng::LogLevel l, const std::string& m) {
    if (l >= eng::LogLevel::Error) lines.push_back(m);
  });
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  PhysicsBody* b = box();
  b->setVelocity(Vec2(5, 0));
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"velocity", [&] { b->setVelocity(Vec2(nan, 0)); }},
      {"angular velocity", [&] { b->setAngularVelocity(inf); }},
      {"force", [&] { b->applyForce(Vec2(0, -inf)); }},
      {"force", [&] { b->applyForce(Vec2(3e38f, 0)), b->applyForce(Vec2(3e38f, 0)); }},  // the sum overflows
      {"torque", [&] { b->applyTorque(nan); }},
      {"impulse", [&] { b->applyImpulse(Vec2(inf, inf)); }},
      {"angular impulse", [&] { b->applyAngularImpulse(nan); }},
      {"position", [&] { b->setPosition(Vec2(nan, 1)); }},
      {"rotation", [&] { b->setRotation(inf); }},
  };
  for (const auto& [what, call] : calls) {
    SCOPED_TRACE(what);
    lines.clear();
    call();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(what), std::string::npos) << lines[0];
  }
  b->resetForces();
  frame(5);
  EXPECT_NEAR(b->getVelocity().x, 5, 1e-4);
  EXPECT_TRUE(isFinite(b->getPosition()));

  // A body whose node stands at a point that is not finite stays out of the simulation.
  lines.clear();
  PhysicsBody* lost = PhysicsBody::createBox(Size(10, 10));
  eng::Node* n = eng::Node::create();
  n->setPosition(Vec2(inf, 0));
  n->setPhysicsBody(lost);
  scene->addChild(n);
  frame(2);
  EXPECT_FALSE(lost->isInSimulation());
  EXPECT_EQ(lines.size(), 1u);
  // A simulated body's node moved there keeps its body where it was.
  const Vec2 before = b->getPosition();
  lines.clear();
  b->getNode()->setPosition(Vec2(0, nan));
  frame();
  EXPECT_TRUE(isFinite(b->getPosition()));
  EXPECT_GE(lines.size(), 1u);
  EXPECT_NEAR(b->getPosition().y, before.y, 1);
  eng::Log::setSink(nullptr);
}

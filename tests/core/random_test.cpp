// The program's random generator: replayable, and draws that stay in [0, 1).
#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

using eng::Random;

TEST(Random, UnitDrawsStayBelowOneEvenForTheTopValues) {
  // Every value from 2^31 - 64 up rounds to 1.0f when taken as a float.
  for (int32_t v = Random::kMax; v > Random::kMax - 200; --v) EXPECT_LT(Random::unitOf(v), 1.0f) << v;
  EXPECT_EQ(Random::unitOf(0), 0.0f);
  EXPECT_FLOAT_EQ(Random::unitOf(1 << 30), 0.5f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
  Random::seed(42);
  const float a = Random::rand01(), b = Random::rand01();
  Random::seed(42);
  EXPECT_EQ(Random::rand01(), a);
  EXPECT_EQ(Random::rand01(), b);
  for (int i = 0; i < 10000; ++i) {
    const float r = Random::rand01();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

}  // namespace

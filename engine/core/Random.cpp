#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// splitmix64 seeds a xoshiro128**-style 64-bit state; simple, fast and the same
// on every platform (std::uniform_* distributions are not).
uint64_t g_state = 0x853c49e6748fea9bULL;

uint64_t next64() {
  uint64_t z = (g_state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
}  // namespace

void Random::seed(uint64_t s) { g_state = s * 0x2545F4914F6CDD1DULL + 1; }
int32_t Random::randInt() { return int32_t(next64() >> 33); }
float Random::rand01() { return unitOf(randInt()); }

// The top 31-bit values round to 1.0f as floats: they give the largest float below 1.
float Random::unitOf(int32_t value) {
  return std::min(float(double(value) * (1.0 / 2147483648.0)), std::nextafter(1.0f, 0.0f));
}
float Random::rand01Closed() { return float(double(randInt()) / double(kMax)); }

}  // namespace eng

#pragma once
// The one random generator of the program (seedable for replayable runs).
#include <cstdint>

namespace eng {

class Random {
 public:
  static constexpr int32_t kMax = 2147483647;  // largest value of randInt()
  static void seed(uint64_t s);
  // Uniform integer in [0, 2^31 - 1].
  static int32_t randInt();
  // Uniform in [0, 1): unitOf(randInt()).
  static float rand01();
  // value * 2^-31 as a float, kept below 1 (the top values would round to 1.0f).
  static float unitOf(int32_t value);
  // Uniform in [0, 1] (both ends included): randInt() / (2^31 - 1).
  static float rand01Closed();
};

}  // namespace eng

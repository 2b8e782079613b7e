#pragma once
// The seeded random source. Integer ranges exclude the top, float ranges
// include both ends. The sequences are our own arithmetic over mt19937, so a
// seed gives the same numbers on every platform and standard library.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint32_t seed = 1) { Seed(seed); }
  void Seed(uint32_t seed) {
    engine_.seed(seed);
    seed_ = seed;
  }
  uint32_t seed() const { return seed_; }
  uint32_t NextU32() { return static_cast<uint32_t>(engine_()); }
  // min when max <= min.
  int Range(int min, int maxExclusive);
  float Range(float min, float max);
  float Value();  // 0..1 inclusive

 private:
  std::mt19937 engine_;
  uint32_t seed_ = 1;
};

class Random {
 public:
  static void InitState(uint32_t seed);
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float value();
};

}  // namespace engine

/*
 * Maps raw 32-bit draws onto ranges; the static Random calls all share the current World's source.
 */
#include "engine/core/Random.h"

#include <limits>

#include "engine/core/World.h"

namespace engine {

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits because the span can exceed an int. For a span of 10 the limit is
  // 4294967290, and the six draws from there up are redrawn.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely.
  const uint32_t limit = std::numeric_limits<uint32_t>::max() - std::numeric_limits<uint32_t>::max() % span;
  uint32_t r;
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float RandomSource::Value() {
  // The top 24 bits fit a float exactly, and dividing by the largest such value makes 1 reachable.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

void Random::InitState(uint32_t seed) { World::Current().random().Seed(seed); }
int Random::Range(int min, int maxExclusive) { return World::Current().random().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return World::Current().random().Range(min, max); }
float Random::value() { return World::Current().random().Value(); }

}  // namespace engine

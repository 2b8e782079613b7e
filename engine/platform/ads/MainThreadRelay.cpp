#include "engine/platform/ads/MainThreadRelay.h"

#include "engine/core/World.h"

namespace engine {

MainThreadRelay::MainThreadRelay(const Object& owner)
    : poster_(World::Current().dispatcher().GetPoster()), ownerLife_(owner.LifeToken()) {}

bool MainThreadRelay::Post(std::function<void()> work) const {
  // The liveness flag is written and read on the main thread only.
  return poster_.Post([life = ownerLife_, work = std::move(work)] {
    if (life && life->alive) work();
  });
}

}  // namespace engine

#pragma once
// One live particle as the renderer draws it: a camera-facing square of
// `size` world units at `position`, tinted `color`. Positions are in the
// owning system's simulation space (see ParticleSystem::simulationToWorld).
#include "engine/core/Math.h"
#include "engine/core/Color.h"

namespace engine {

struct Particle {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  float size = 1;
  Color color = Color::white;
  float startSize = 1;
  Color startColor = Color::white;
  float age = 0;       // seconds lived
  float lifetime = 1;  // seconds it lives in all
};

}  // namespace engine

#pragma once
// A headless game world for the cameras, pickups and decorations: an
// in-memory store, a recording haptics backend, and a level run controller
// that only holds the run's tally and the drag hint (its own start, which
// builds a course and a vehicle, is switched off).
#include <cmath>
#include <string>

#include "GameWorld.h"
#include "engine/core/Engine.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"

class SceneryTest : public GameWorldTest {
 protected:
  RecordingHaptics* haptics = RecordingHaptics::Install();

  game::GameManager* MakeRun() {
    auto* run = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    run->enabled(false);
    return run;
  }

  // Unsigned angle in degrees between two rotations.
  static float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::fmin(d, 1.0f)));
  }
  // Degrees in (-180, 180].
  static float Signed(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
  }
};

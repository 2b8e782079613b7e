#pragma once
// Builds one vehicle template from its style, on the engine's CarBlueprint:
// the root, tagged "Player", carries the Rigidbody, the CarController and
// the VehicleController; its children are "Body" (the chassis collider,
// tagged "Vehicle"), "CarBody" (the painted model, tagged "CarBody", with
// the animator whose "Suspension" trigger bounces it), the four wheel
// models (each with an ObjectRotator that spins it in the garage), "All
// Audio Sources" (the engine and skid sounds), "BoostParticle" (exhaust
// flames, hidden until a boost) and, on police cars, "PoliceLights" (red and
// blue lamps) and "Siren".
#include "game/content/vehicles/VehicleTemplateStyle.h"

namespace engine {
class GameObject;
}

namespace game {

class VehicleTemplateBuilder {
 public:
  // The loops every vehicle plays, and the siren clips of police cars.
  static constexpr const char* kEngineLoop = "sounds/engine_loop";
  static constexpr const char* kSkidLoop = "sounds/skid_loop";
  static constexpr const char* kSirenClips[] = {"sounds/siren_wail", "sounds/siren_yelp", "sounds/siren_hilo"};

  static engine::GameObject* Build(const VehicleTemplateStyle& style);
};

}  // namespace game

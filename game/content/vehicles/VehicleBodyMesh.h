#pragma once
// The painted body of a vehicle template, in the car's space (origin on the
// ground between the wheels, +Z forward): chassis, cabin, glass and the
// details that give each shape its silhouette (a pickup's bed, a sports
// car's wing, a buggy's roll cage, push bars on the police cars), painted
// with vertex colours. Lamps that glow come separately, for an unlit
// material; so do the wheels.
#include <memory>

#include "engine/render/Mesh.h"
#include "game/content/vehicles/VehicleTemplateStyle.h"

namespace game {

class VehicleBodyMesh {
 public:
  static std::shared_ptr<engine::Mesh> Body(const VehicleTemplateStyle& style);
  static std::shared_ptr<engine::Mesh> Lamps(const VehicleTemplateStyle& style);
  // One wheel, its axle along X, centred.
  static std::shared_ptr<engine::Mesh> Wheel(const VehicleTemplateStyle& style);
  // The roof bar of a police car, without its lamps; and one lamp.
  static std::shared_ptr<engine::Mesh> LightBar(float width);
  static std::shared_ptr<engine::Mesh> Lamp(const engine::Color& color);
  // Top of the roof above the ground, where a light bar sits.
  static float RoofHeight(const VehicleTemplateStyle& style);
};

}  // namespace game

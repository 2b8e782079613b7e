#pragma once
// One authored vehicle: the template the garage shows and the level run
// builds, its garage labels and price, the engine values a boost returns to,
// and the fills of the garage's four rating bars (0 to 1). Records are shared
// and compared by identity (see VehicleList).
#include <memory>
#include <string>

namespace engine {
class Prefab;
}

namespace game {

class Vehicle {
 public:
  // Prefab name of the vehicle's 3D model ("vehicle_buggy").
  std::string vehicleTemplate;
  std::string vehicleCategoryName;
  std::string vehicleName;
  // Coins the garage takes when the vehicle is bought.
  int vehiclePrice = 0;
  // Top speed and torque the car controller is set back to after a boost.
  float engineSpeed = 0;
  float engineTorque = 0;
  float steeringAngle = 0;
  float brake = 0;
  float uiSpeed = 0;
  float uiHandling = 0;
  float uiAccelaration = 0;
  float uiNos = 0;

  // The registered prefab named by vehicleTemplate; null while none is.
  const engine::Prefab* FindTemplate() const;
};

using VehicleRef = std::shared_ptr<const Vehicle>;

}  // namespace game

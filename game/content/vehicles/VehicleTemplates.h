#pragma once
// The vehicle templates the garage shows and a run drives, one per record
// of the vehicle catalogue: a starter buggy, a hatchback, a pickup, a park
// ranger's police SUV, a police interceptor, a rally car, a muscle GT and a
// monster truck, each registered as a prefab under its name.
#include <string>
#include <vector>

#include "game/content/vehicles/VehicleTemplateStyle.h"

namespace game {

class VehicleList;

class VehicleTemplates {
 public:
  static const std::vector<VehicleTemplateStyle>& Styles();
  static void Register();
  // Every record names a registered template; false with a message naming
  // the record otherwise.
  static bool Check(const VehicleList& vehicles, std::string& error);
};

}  // namespace game

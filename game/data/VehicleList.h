#pragma once
// The vehicles in garage order; position is the vehicle's index in its
// store keys.
#include "game/data/RecordList.h"
#include "game/data/Vehicle.h"

namespace game {

class VehicleList : public RecordList<Vehicle> {
 public:
  using RecordList<Vehicle>::RecordList;
};

}  // namespace game

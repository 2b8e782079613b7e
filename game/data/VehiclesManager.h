#pragma once
// The vehicle catalogue with the player's ownership and selection, kept in
// the store by position in the list ("Vehicle2Unlocked",
// "currentSelectedVehicle"). The first vehicle is owned from the start. The
// garage browses the list in a circle with GetNextVehicle and
// GetPreviousVehicle; buying (taking the price) is the garage's business.
//
// A long-lived single instance: made with the menu scene, which fills the
// list from the vehicle catalogue, and kept across scene loads; a copy
// brought by a later menu load removes itself.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/data/Vehicle.h"
#include "game/data/VehicleList.h"

namespace game {

class VehiclesManager : public engine::Behaviour {
 public:
  static VehiclesManager* Instance() { return instance_.Get(); }

  VehicleList vehicleList;

  // Position in vehicleList by identity; -1 when it is not listed.
  int GetCurrentVehicleIndex(const Vehicle* vehicle) const;
  bool IsVehicleUnlocked(const Vehicle* vehicle) const;
  // Marks the vehicle owned; takes no coins.
  void UnlockVehicle(const Vehicle* vehicle);

  // The vehicle at the stored position (0 when none was stored); none when
  // that position is outside the list.
  VehicleRef currentSelectedVehicle() const;
  // Stores the vehicle's position; ownership is not checked here.
  void currentSelectedVehicle(const Vehicle* vehicle);
  VehicleRef GetCurrentSelectedVehicle() const { return currentSelectedVehicle(); }
  void SetCurrentSelectedVehicle(const Vehicle* vehicle) { currentSelectedVehicle(vehicle); }

  // The next record, the first after the last; the first for an unlisted one.
  VehicleRef GetNextVehicle(const Vehicle* vehicle) const;
  // The previous record, the last before the first; the last for an unlisted one.
  VehicleRef GetPreviousVehicle(const Vehicle* vehicle) const;

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<VehiclesManager> instance_;
};

}  // namespace game

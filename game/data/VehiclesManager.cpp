/*
 * Tracks which vehicles the player owns and which is selected, and steps through the garage in
 * list order. Vehicles are found by address in vehicleList, and the store holds only their
 * positions. The list must be filled before Awake, which unlocks its first vehicle so that the
 * player owns one.
 */
#include "game/data/VehiclesManager.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/StoredValue.h"
#include "game/data/IndexedStoredValue.h"

namespace game {
namespace {
// Position 2 has the key "Vehicle2Unlocked"; just the value 1 counts as owned.
constexpr IndexedStoredValue<int> kVehicleUnlocked{"Vehicle", "Unlocked", 0};
constexpr engine::StoredValue<int> kCurrentSelectedVehicle{"currentSelectedVehicle", 0};
}  // namespace

void VehiclesManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
  // Also in a copy about to go: it changes nothing once the flag holds 1.
  UnlockVehicle(vehicleList.front().get());
  engine::DontDestroyOnLoad(gameObject());
}

int VehiclesManager::GetCurrentVehicleIndex(const Vehicle* vehicle) const { return vehicleList.IndexOf(vehicle); }

bool VehiclesManager::IsVehicleUnlocked(const Vehicle* vehicle) const {
  return vehicle && kVehicleUnlocked.Get(GetCurrentVehicleIndex(vehicle)) == 1;
}

void VehiclesManager::UnlockVehicle(const Vehicle* vehicle) {
  if (vehicle) kVehicleUnlocked.Set(GetCurrentVehicleIndex(vehicle), 1);
}

// The default index 0 selects the first vehicle until another is stored. Callers must handle null,
// which an empty list also gives.
VehicleRef VehiclesManager::currentSelectedVehicle() const {
  const int index = kCurrentSelectedVehicle.Get();
  if (index < 0 || index >= vehicleList.Count()) {
    // A shortened catalogue or a damaged store; the stored value is kept.
    engine::Debug::LogWarning(std::string(kCurrentSelectedVehicle.key) + " holds " + std::to_string(index) +
                              ", outside the " + std::to_string(vehicleList.Count()) +
                              " vehicles: no vehicle is selected");
    return nullptr;
  }
  return vehicleList[index];
}

void VehiclesManager::currentSelectedVehicle(const Vehicle* vehicle) {
  const int index = GetCurrentVehicleIndex(vehicle);
  if (index < 0) {
    // Storing -1 would lose the player's selection for one nothing can read back.
    engine::Debug::LogWarning("Selecting a vehicle that is not in the catalogue; the selection is unchanged");
    return;
  }
  kCurrentSelectedVehicle.Set(index);
}

// Wraps from the last vehicle to the first. A null or unlisted vehicle has index -1, so p becomes
// 0 and the first is returned.
VehicleRef VehiclesManager::GetNextVehicle(const Vehicle* vehicle) const {
  int p = GetCurrentVehicleIndex(vehicle) + 1;
  if (p >= vehicleList.Count()) p = 0;
  return vehicleList[p];
}

// With four vehicles, position 0 gives p = -1, which wraps to 3. On an empty list p stays -1 and
// the lookup returns null.
VehicleRef VehiclesManager::GetPreviousVehicle(const Vehicle* vehicle) const {
  int p = GetCurrentVehicleIndex(vehicle) - 1;
  if (p < 0) p = vehicleList.Count() - 1;
  return vehicleList[p];
}

}  // namespace game

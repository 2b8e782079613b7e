#pragma once
// Small catalogues and manager set-up shared by the game data tests.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/data/GameCatalogue.h"
#include "game/data/LevelsList.h"
#include "game/data/VehicleList.h"

namespace datatest {

inline game::LevelsList Levels(game::LevelType type, int count) {
  game::LevelsList list;
  const std::string prefix = game::LevelTypeName(type);
  for (int i = 0; i < count; ++i) {
    auto level = std::make_shared<game::Level>();
    level->type = type;
    level->starsTime = 30.0f + static_cast<float>(i);
    level->boostSpeed = 25.0f;
    level->levelTemplate = prefix + "_" + std::to_string(i);
    list.Add(std::move(level));
  }
  return list;
}

inline game::VehicleList Vehicles(int count) {
  game::VehicleList list;
  for (int i = 0; i < count; ++i) {
    auto vehicle = std::make_shared<game::Vehicle>();
    vehicle->vehicleName = "Car " + std::to_string(i);
    vehicle->vehiclePrice = 1000 * i;
    list.Add(std::move(vehicle));
  }
  return list;
}

// A manager made the way a scene makes it: its fields are set before any
// of its callbacks run.
template <typename T, typename Fill>
T* Spawn(const std::string& name, Fill&& fill) {
  engine::World& world = engine::World::Current();
  world.BeginConstruction();
  T* component = engine::GameObject::Create(name)->AddComponent<T>();
  fill(*component);
  world.EndConstruction();
  return component;
}

// Puts a catalogue in use for one test and restores the previous one.
class CatalogueInUse {
 public:
  explicit CatalogueInUse(game::GameCatalogue catalogue) : saved_(game::GameCatalogue::Current()) {
    game::GameCatalogue::Use(std::move(catalogue));
  }
  ~CatalogueInUse() { game::GameCatalogue::Use(std::move(saved_)); }
  CatalogueInUse(const CatalogueInUse&) = delete;
  CatalogueInUse& operator=(const CatalogueInUse&) = delete;

 private:
  game::GameCatalogue saved_;
};

}  // namespace datatest

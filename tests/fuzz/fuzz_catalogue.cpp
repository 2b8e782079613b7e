// Catalogue files as the game reads them at start-up: the first byte picks
// levels, vehicles, avatars or sounds, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "game/data/GameCatalogue.h"
#include "game/framework/SoundCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string error;
  const uint8_t kind = data[0] % 4;
  const char* names[] = {"levels.json", "vehicles.json", "avatars.json", "sounds.json"};
  const auto file = fuzzfiles::Write(names[kind], data + 1, size - 1);
  switch (kind) {
    case 0: {
      game::GameCatalogue out;
      game::GameCatalogue::LoadLevels(file, out, error);
      break;
    }
    case 1: {
      game::VehicleList out;
      game::GameCatalogue::LoadVehicles(file, out, error);
      break;
    }
    case 2: {
      std::vector<game::UserAvatar> out;
      game::GameCatalogue::LoadAvatars(file, NITRO_SOURCE_ASSETS, out, error);
      break;
    }
    default: {
      game::SoundCatalogue out;
      game::SoundCatalogue::Load(file, out, error);
      break;
    }
  }
  return 0;
}

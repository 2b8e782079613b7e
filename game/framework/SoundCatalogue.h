#pragma once
// The authored audio of the menu scene, catalogue/sounds.json under the
// asset root, read and checked once at start-up:
//
//   {
//     "music": "sounds/music_loop",
//     "sounds": [
//       { "type": "BUTTON", "clips": ["sounds/click"], "volume": 0.8, "pitch": 1 },
//       ...
//     ]
//   }
//
// Clip paths go to Resources::LoadAudioClip (relative to the asset root, no
// extension). Every SoundType needs exactly one entry; an empty "clips" list
// is allowed and plays nothing. "volume" is 0..1, "pitch" above 0 and at
// most the mixer's limit. A broken file stops the game with a message naming
// the file, the entry and the field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/framework/KTSound.h"

namespace game {

class SoundCatalogue {
 public:
  std::vector<KTSound> sounds;
  std::shared_ptr<engine::AudioClip> music;

  // False, with `error` set and `out` untouched, on the first problem.
  static bool Load(const std::filesystem::path& file, SoundCatalogue& out, std::string& error);

  // What the menu scene builds its sound and music managers from; empty
  // until Use().
  static const SoundCatalogue& Current();
  static void Use(SoundCatalogue catalogue);
};

}  // namespace game

#pragma once
// One authored sound effect: the clips it picks from at random, the type it
// plays for, and its volume scale and pitch.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/framework/SoundType.h"

namespace game {

struct KTSound {
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  SoundType type{};  // 0 is no type: an unset entry plays for nothing
  // Multiplied with the effects volume.
  float volume = 1;
  float pitch = 1;
};

}  // namespace game

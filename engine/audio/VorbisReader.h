#pragma once
// Decodes a whole Ogg Vorbis stream (stb_vorbis) into a clip, mono or stereo.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class VorbisReader {
 public:
  // Null when the bytes are not a playable Ogg Vorbis stream; `error` says why.
  static std::shared_ptr<AudioClip> Decode(const uint8_t* bytes, size_t size, std::string name, std::string& error);
};

}  // namespace engine

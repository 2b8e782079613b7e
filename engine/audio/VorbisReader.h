#pragma once
// Decodes a whole Ogg Vorbis stream into a clip, mono or stereo, with
// libvorbisfile: it checks every page and header, so a damaged or hostile file
// is refused with a reason rather than read past its end.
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

#pragma once
// Reads RIFF/WAVE files: PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or
// 64 bits (plain or in the extensible header), mono or stereo. Every chunk size
// is checked against the bytes that are really there, so a cut or damaged file
// is refused with a reason instead of being read past its end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavReader {
 public:
  // Null when the bytes are not a playable WAV; `error` then says what is wrong
  // and where (the chunk, the field).
  static std::shared_ptr<AudioClip> Decode(const uint8_t* bytes, size_t size, std::string name, std::string& error);
};

}  // namespace engine

/*
 * Feeds raw bytes to the Vorbis decoder, ignoring whether it accepts them.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/VorbisReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  engine::VorbisReader::Decode(data, size, "fuzz", error);
  return 0;
}

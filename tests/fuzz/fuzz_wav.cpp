/*
 * Runs arbitrary bytes through the WAV decoder; refused input still returns zero.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  engine::WavReader::Decode(data, size, "fuzz", error);
  return 0;
}

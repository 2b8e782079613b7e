#include "engine/audio/VorbisReader.h"

#include <algorithm>
#include <climits>
#include <vector>

// The implementation comes from the system's libstb.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine {

std::shared_ptr<AudioClip> VorbisReader::Decode(const uint8_t* bytes, size_t size, std::string name,
                                                std::string& error) {
  if (size > static_cast<size_t>(INT_MAX)) {
    error = "file too large for the Vorbis decoder";
    return nullptr;
  }
  int code = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes, static_cast<int>(size), &code, nullptr);
  if (!vorbis) {
    error = "not an Ogg Vorbis stream (decoder error " + std::to_string(code) + ")";
    return nullptr;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels < 1 || info.channels > AudioClip::kMaxChannels) {
    stb_vorbis_close(vorbis);
    error = std::to_string(info.channels) + " channels (only mono and stereo are played)";
    return nullptr;
  }
  const int channels = info.channels;
  std::vector<float> samples;
  constexpr int kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames * channels));
  for (;;) {
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk.data(),
                                                                static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
  }
  const int rate = static_cast<int>(std::min<unsigned>(info.sample_rate, INT_MAX));
  stb_vorbis_close(vorbis);
  if (samples.empty()) {
    error = "the Vorbis stream decodes to no audio";
    return nullptr;
  }
  return AudioClip::Create(std::move(name), channels, rate, std::move(samples), &error);
}

}  // namespace engine

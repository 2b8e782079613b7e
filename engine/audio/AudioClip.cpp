#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int64_t>(data.size()) / channels),
      data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved, std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<AudioClip> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (channels < 1 || channels > kMaxChannels) {
    return fail(std::to_string(channels) + " channels (only mono and stereo are played)");
  }
  if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    return fail("sample rate " + std::to_string(frequency) + " Hz is out of range (" +
                std::to_string(kMinFrequency) + " to " + std::to_string(kMaxFrequency) + ")");
  }
  if (interleaved.empty()) return fail("no audio frames");
  if (interleaved.size() % static_cast<size_t>(channels) != 0) {
    return fail("the sample count does not fill whole frames");
  }
  // A NaN would poison every voice mixed with it; an infinity would clip forever.
  for (float& s : interleaved) {
    if (!std::isfinite(s)) s = 0.0f;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(interleaved)));
}

}  // namespace engine

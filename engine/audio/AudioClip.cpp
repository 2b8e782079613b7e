/*
 * Builds clips from interleaved samples, held either as floats or as 16-bit integers. Both Create
 * overloads check the format through Refusal before constructing anything, and on failure return
 * null with the reason in `error` if one was given. A clip fills one of its two sample vectors and
 * leaves the other empty.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace engine {

// Checks nothing itself, so the arguments must already have passed Refusal.
AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t frames, std::vector<float> data,
                     std::vector<int16_t> pcm16)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames),
      data_(std::move(data)),
      pcm16_(std::move(pcm16)) {}

// An empty result means the format is accepted. The channel test must come first, since the modulo
// below divides by the channel count.
std::string AudioClip::Refusal(int channels, int frequency, size_t samples) {
  if (channels < 1 || channels > kMaxChannels) {
    return std::to_string(channels) + " channels (only mono and stereo are played)";
  }
  if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    return "sample rate " + std::to_string(frequency) + " Hz is out of range (" + std::to_string(kMinFrequency) +
           " to " + std::to_string(kMaxFrequency) + ")";
  }
  if (samples == 0) return "no audio frames";
  // For example, 7 samples in stereo would leave half a frame over.
  if (samples % static_cast<size_t>(channels) != 0) return "the sample count does not fill whole frames";
  return {};
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved, std::string* error) {
  if (std::string why = Refusal(channels, frequency, interleaved.size()); !why.empty()) {
    if (error) *error = std::move(why);
    return nullptr;
  }
  // A NaN would poison every voice mixed with it; an infinity would clip forever.
  for (float& s : interleaved) {
    // Only non-finite samples are silenced; finite ones beyond -1 to 1 are kept as given.
    if (!std::isfinite(s)) s = 0.0f;
  }
  // A frame is one sample per channel, so 6 stereo samples make 3 frames. Counted before the
  // vector is moved from.
  const auto frames = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, frames, std::move(interleaved), {}));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> interleaved, std::string* error) {
  // Same checks as the float overload, but no sample scan: a 16-bit integer cannot be NaN or
  // infinite.
  if (std::string why = Refusal(channels, frequency, interleaved.size()); !why.empty()) {
    if (error) *error = std::move(why);
    return nullptr;
  }
  const auto frames = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, frames, {}, std::move(interleaved)));
}

}  // namespace engine

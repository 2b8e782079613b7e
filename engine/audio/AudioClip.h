#pragma once
// Decoded sound: interleaved float PCM (-1..1 nominal), one or two channels,
// at the rate it was recorded. Immutable once made, so the mixer's thread can
// read it while the game shares it between sources.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kMaxChannels = 2;
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 384000;

  // Null (and `error` says why) unless the format is one the mixer plays and
  // the data holds whole frames. Non-finite samples are read as silence.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<float> interleaved, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (one sample per channel each).
  int64_t samples() const { return frames_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
  const float* data() const { return data_.data(); }
  // Sample of channel `channel` in frame `frame`.
  float Sample(int64_t frame, int channel) const { return data_[static_cast<size_t>(frame * channels_ + channel)]; }

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);

  std::string name_;
  int channels_;
  int frequency_;
  int64_t frames_;
  std::vector<float> data_;
};

}  // namespace engine

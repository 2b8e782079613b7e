#pragma once
// Decoded sound: interleaved PCM (-1..1 nominal), one or two channels, at the
// rate it was recorded. Sound that came as 16 bits or fewer a sample is kept
// as 16-bit integers, which hold it exactly in half the room of floats; the
// rest is kept as float. Immutable once made, so the mixer's thread can read
// it while the game shares it between sources.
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
  // The same from 16-bit samples (s / 32768 is the sample's value).
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<int16_t> interleaved, std::string* error = nullptr);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames (one sample per channel each).
  int64_t samples() const { return frames_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }
  // Exactly one of the two holds the samples: pcm16() when the clip is
  // sixteenBit(), else data().
  bool sixteenBit() const { return !pcm16_.empty(); }
  const float* data() const { return data_.data(); }
  const int16_t* pcm16() const { return pcm16_.data(); }
  // What the samples take in memory.
  size_t bytes() const { return data_.size() * sizeof(float) + pcm16_.size() * sizeof(int16_t); }
  static constexpr float kPcm16Scale = 1.0f / 32768.0f;
  // Sample of channel `channel` in frame `frame`.
  float Sample(int64_t frame, int channel) const {
    const auto i = static_cast<size_t>(frame * channels_ + channel);
    return sixteenBit() ? static_cast<float>(pcm16_[i]) * kPcm16Scale : data_[i];
  }

 private:
  AudioClip(std::string name, int channels, int frequency, int64_t frames, std::vector<float> data,
            std::vector<int16_t> pcm16);
  // Why a clip of this shape cannot be played, or empty.
  static std::string Refusal(int channels, int frequency, size_t samples);

  std::string name_;
  int channels_;
  int frequency_;
  int64_t frames_;
  std::vector<float> data_;
  std::vector<int16_t> pcm16_;
};

}  // namespace engine

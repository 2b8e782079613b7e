#pragma once
// The software mixer: the world's audio service. AudioSource components start
// voices here (a played clip, or one-shots layered on the same source); the
// mixer resamples each voice for its pitch and its clip's rate (linear
// interpolation), applies source volume, mute and the listener's master volume
// and pause, and sums them into interleaved float frames at the output rate.
//
// Who pulls the frames decides the clock. With an audio device attached
// (devicePulls(true)) its callback thread calls Mix; headless, each frame step
// mixes that frame's share of real time into a ring that tests and scripts
// read with ReadOutput. Either way a voice advances only when frames are
// mixed, so a non-looping clip ends, and its source stops playing, exactly
// when its last frame has been produced.
//
// Voices come from a fixed pool; Mix takes one short lock and never
// allocates, frees or logs, so it is safe on a real-time callback thread.
// Clips that voices have finished with are released on the main thread at the
// end of the frame. Gain changes, stops and pauses glide over kRampSeconds so
// they do not click.
//
// The master bus ends in a soft-knee peak limiter: below kLimiterThreshold the
// mix passes untouched; above it each frame's peak is bent smoothly towards
// kLimiterCeiling (-1 dBFS), never reaching it, with an instant attack and a
// kLimiterReleaseSeconds release, so loud moments never clip at full scale.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Subsystem.h"

namespace engine {

class AudioMixer : public engine::Subsystem {
 public:
  static constexpr engine::FrameOrder kFrameOrder = engine::FrameOrder::AudioMixer;
  static constexpr int kDefaultSampleRate = 48000;
  static constexpr int kDefaultChannels = 2;
  static constexpr int kVoiceCount = 64;
  static constexpr double kRampSeconds = 0.005;
  static constexpr float kMaxPitch = 3.0f;
  static constexpr float kLimiterThreshold = 0.7f;   // about -3 dBFS
  static constexpr float kLimiterCeiling = 0.885f;   // just under -1 dBFS
  static constexpr double kLimiterReleaseSeconds = 0.12;

  using SourceId = uint64_t;
  // What a source applies to every voice it has.
  struct SourceMix {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mute = false;
  };

  AudioMixer();
  ~AudioMixer() override;

  // ---- output format (main thread, before a device starts pulling) -------
  // Rates of 8000 to 384000 Hz, one or two channels; anything else is refused
  // with a log line and the format stays as it was.
  bool Configure(int sampleRate, int channels);
  int sampleRate() const;
  int channels() const;
  // Frames a full gain glide takes at the current rate.
  int rampFrames() const;

  // ---- mixing (one thread at a time; the device callback or headless) -----
  // Writes `frames` interleaved frames to `out`, limited (when the limiter
  // is on) and clamped to -1..1.
  void Mix(float* out, int frames);
  // The master limiter, on by default; off leaves only the clamp.
  bool limiter() const;
  void limiter(bool on);
  // The highest sample level reaching the limiter since the last reset, to
  // see how hard the mix drives it.
  float peakBeforeLimiter() const;
  void ResetPeak();

  // ---- headless output -----------------------------------------------------
  bool devicePulls() const;
  void devicePulls(bool value);
  // Whether headless frames are made into samples for ReadOutput (default
  // yes). Off, for a world nobody listens to (the headless game), each
  // frame's share still moves every voice, glide and the master fade exactly
  // as mixing would, so sources start, end and pause at the same frames; only
  // the samples, the limiter and the ring are left out.
  bool makesHeadlessSamples() const { return makesHeadlessSamples_; }
  void makesHeadlessSamples(bool value) { makesHeadlessSamples_ = value; }
  // Oldest mixed frames first; returns how many frames were copied.
  int ReadOutput(float* out, int maxFrames);
  int bufferedFrames() const { return ringCount_; }
  void DiscardOutput();
  // The ring keeps this many of the latest frames (default: one second).
  int outputCapacity() const { return ringCapacity_; }
  void outputCapacity(int frames);

  // ---- listener --------------------------------------------------------------
  bool paused() const;
  void paused(bool value);
  float volume() const;
  void volume(float value);  // clamped to 0..1

  // ---- voices (main thread; AudioSource's side) -----------------------------
  // Starts `clip` from clip frame `startFrame`. A main voice replaces the
  // source's previous main voice; one-shots layer. Returns false when every
  // voice is busy with a looping sound (the new one is dropped).
  bool StartVoice(SourceId source, std::shared_ptr<AudioClip> clip, float volumeScale, bool mainVoice, bool loop,
                  double startFrame, const SourceMix& mix);
  void UpdateSource(SourceId source, const SourceMix& mix, bool loop);
  // Fades out and detaches the source's voices (only its main one if asked).
  void StopSource(SourceId source, bool mainVoiceOnly = false);
  void PauseSource(SourceId source, bool pause);
  // A voice of the source is sounding (not paused, stopped or finished).
  bool IsSourcePlaying(SourceId source) const;
  // Clip frame of the source's main voice, or -1 when it has none.
  double MainVoicePosition(SourceId source) const;
  void SeekMainVoice(SourceId source, double frame);
  // Voices that still hold a clip: sounding, paused, fading out or finished
  // and not yet released.
  int activeVoices() const;

  void OnEndOfFrame() override;

 private:
  enum class VoiceState : uint8_t { Free, Playing, Ended };
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    SourceId source = 0;  // 0 once stopped: the voice only fades out
    uint64_t order = 0;   // start order, for stealing the oldest
    double position = 0;  // in clip frames
    float pitch = 1.0f;
    float scale = 1.0f;   // the one-shot's volume scale
    float level = 0.0f;   // gain when not paused
    float target = 0.0f;  // gain being glided to
    float gain = 0.0f;    // gain now
    VoiceState state = VoiceState::Free;
    bool main = false;
    bool loop = false;
    bool pausing = false;    // gliding to silence, then held
    bool held = false;       // paused: silent, position frozen
    bool releasing = false;  // gliding to silence, then ended
  };

  static float LevelOf(const SourceMix& mix, float scale);
  int AcquireVoice(std::shared_ptr<AudioClip>& evicted, bool& stole);
  void Release(Voice& v);
  // With `out` null the voices and the master gain move on, nothing is summed.
  void MixLocked(float* out, int frames);
  void MixVoice(Voice& v, float* out, int frames);
  void AdvanceSilently(Voice& v, const AudioClip& clip, double step, int frames);
  void ApplyMaster(float* out, int frames);
  void Limit(float* out, int frames);
  void PushOutput(const float* frames, int count);
  void ReleaseFinished();

  mutable std::mutex mutex_;
  std::array<Voice, kVoiceCount> voices_;
  uint64_t nextOrder_ = 0;
  int sampleRate_ = kDefaultSampleRate;
  int channels_ = kDefaultChannels;
  int rampFrames_ = 1;
  bool paused_ = false;
  float volume_ = 1.0f;
  float masterGain_ = 1.0f;
  bool limiterOn_ = true;
  float limiterGain_ = 1.0f;
  float limiterRelease_ = 0.0f;  // share of the way back to 1 per frame
  float peakIn_ = 0.0f;
  bool devicePulls_ = false;
  bool makesHeadlessSamples_ = true;
  bool stealLogged_ = false;
  bool dropLogged_ = false;

  // Headless: mixed on the main thread only.
  double carryFrames_ = 0;
  std::vector<float> scratch_;
  std::vector<float> ring_;
  int ringCapacity_ = 0;
  int ringStart_ = 0;
  int ringCount_ = 0;
};

}  // namespace engine

/*
 * Mixes a fixed pool of voices into interleaved float frames. A voice goes from Free to Playing in
 * StartVoice, to Ended when its clip or fade-out is done, and usually back to Free in
 * ReleaseFinished. Calls about sources mostly set targets and flags under mutex_; the gains glide
 * there as MixLocked moves the voices, applies the master gain and then limits. Headless,
 * OnEndOfFrame drives the mixing and fills the ring that ReadOutput drains. The ring, scratch
 * buffer and carry are not guarded by mutex_.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr int kScratchFrames = 1024;

inline float ToFloat(float s) { return s; }
inline float ToFloat(int16_t s) { return static_cast<float>(s) * AudioClip::kPcm16Scale; }

// Adds up to `count` frames of one voice to `out`, interpolating linearly
// between clip frames. Returns the frames produced; `ended` turns true when a
// non-looping clip has given its last frame.
template <typename Sample, int InChannels, int OutChannels>
inline void MixOne(const Sample* a, const Sample* b, float frac, float gain, float* out) {
  const float a0 = ToFloat(a[0]), b0 = ToFloat(b[0]);
  const float left = a0 + (b0 - a0) * frac;
  float right = left;
  if constexpr (InChannels == 2) {
    const float a1 = ToFloat(a[1]), b1 = ToFloat(b[1]);
    right = a1 + (b1 - a1) * frac;
  }
  if constexpr (OutChannels == 2) {
    out[0] += left * gain;
    out[1] += right * gain;
  } else {
    // Stereo into mono takes the average, so two equal channels at 0.6 stay 0.6 instead of
    // doubling to 1.2.
    out[0] += (InChannels == 2 ? 0.5f * (left + right) : left) * gain;
  }
}

// Write false moves the voice exactly as Write true does, producing nothing.
template <typename Sample, int InChannels, int OutChannels, bool Write = true>
int MixFrames(const Sample* data, int64_t clipFrames, bool loop, double& pos, double step, float* out, int count,
              float gain, float gainStep, bool& ended) {
  const double length = static_cast<double>(clipFrames);
  int k = 0;
  while (k < count) {
    // A looping voice may arrive past the end from its last step. fmod keeps the overshoot, so a
    // 100-frame clip at 100.5 goes on from 0.5 and the loop stays in time.
    if (pos >= length) {
      if (!loop) {
        ended = true;
        break;
      }
      pos = std::fmod(pos, length);
    }
    // Frames whose two neighbours are both inside the clip need no checks:
    // a run of them, a frame short of the last such position for rounding.
    int run = 0;
    // For 100 frames at position 10 with step 2 the run is (98 - 10) / 2 = 44, and its last read
    // is of frames 96 and 97. The checked path below then does 98. A zero step must not reach the
    // division.
    if (step > 0.0 && pos < length - 2.0) {
      run = static_cast<int>(std::min(static_cast<double>(count - k), std::floor((length - 2.0 - pos) / step)));
    }
    if (run > 0) {
      for (int j = 0; j < run; ++j) {
        if constexpr (Write) {
          const int64_t i0 = static_cast<int64_t>(pos);
          const float frac = static_cast<float>(pos - static_cast<double>(i0));
          MixOne<Sample, InChannels, OutChannels>(data + i0 * InChannels, data + (i0 + 1) * InChannels, frac, gain,
                                                  out);
          out += OutChannels;
        }
        gain += gainStep;
        pos += step;
      }
      k += run;
      continue;
    }
    if constexpr (Write) {
      const int64_t i0 = static_cast<int64_t>(pos);
      const float frac = static_cast<float>(pos - static_cast<double>(i0));
      int64_t i1 = i0 + 1;
      if (i1 >= clipFrames) i1 = loop ? 0 : i0;  // the last frame holds rather than reading past the end
      MixOne<Sample, InChannels, OutChannels>(data + i0 * InChannels, data + i1 * InChannels, frac, gain, out);
      out += OutChannels;
    }
    gain += gainStep;
    pos += step;
    ++k;
  }
  // Reports the end in the same call that gave the last frame, not a block later.
  if (!loop && pos >= length) ended = true;
  return k;
}

template <typename Sample>
using MixFn = int (*)(const Sample*, int64_t, bool, double&, double, float*, int, float, float, bool&);

template <typename Sample>
MixFn<Sample> PickMix(int inChannels, int outChannels, bool write) {
  if (!write) return &MixFrames<Sample, 1, 1, false>;  // the channels only shape the samples
  if (outChannels == 2) return inChannels == 2 ? &MixFrames<Sample, 2, 2> : &MixFrames<Sample, 1, 2>;
  return inChannels == 2 ? &MixFrames<Sample, 2, 1> : &MixFrames<Sample, 1, 1>;
}

// The voice's frames through the mix of its clip's sample type; a null
// `out` only moves the voice.
int MixClip(const AudioClip& clip, int outChannels, bool loop, double& pos, double step, float* out, int count,
            float gain, float gainStep, bool& ended) {
  if (clip.sixteenBit()) {
    return PickMix<int16_t>(clip.channels(), outChannels, out != nullptr)(clip.pcm16(), clip.samples(), loop, pos, step, out, count,
                                                          gain, gainStep, ended);
  }
  return PickMix<float>(clip.channels(), outChannels, out != nullptr)(clip.data(), clip.samples(), loop, pos, step, out, count, gain,
                                                      gainStep, ended);
}

}  // namespace

AudioMixer::AudioMixer() { Configure(kDefaultSampleRate, kDefaultChannels); }

AudioMixer::~AudioMixer() = default;

// A refused format returns before any state is touched. An accepted one also drops unread output
// and sets the ring back to one second, whatever capacity was chosen before.
bool AudioMixer::Configure(int sampleRate, int channels) {
  if (sampleRate < 8000 || sampleRate > AudioClip::kMaxFrequency || channels < 1 || channels > 2) {
    Debug::LogWarning("Audio: output format " + std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
                      " channels is not supported; keeping " + std::to_string(sampleRate_) + " Hz, " +
                      std::to_string(channels_) + " channels");
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    sampleRate_ = sampleRate;
    channels_ = channels;
    // At 48000 Hz a full glide is 0.005 * 48000 = 240 frames. At least 1, since the ramp code
    // divides by it.
    rampFrames_ = std::max(1, static_cast<int>(std::lround(kRampSeconds * sampleRate)));
    // At 48000 Hz about 1/5760 of the remaining gap closes each frame, leaving some 37% of it
    // after 0.12 s.
    limiterRelease_ = static_cast<float>(1.0 - std::exp(-1.0 / (kLimiterReleaseSeconds * sampleRate)));
  }
  scratch_.assign(static_cast<size_t>(kScratchFrames * channels), 0.0f);
  carryFrames_ = 0;
  outputCapacity(sampleRate);
  return true;
}

int AudioMixer::sampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

int AudioMixer::channels() const {
  std::lock_guard lock(mutex_);
  return channels_;
}

int AudioMixer::rampFrames() const {
  std::lock_guard lock(mutex_);
  return rampFrames_;
}

// ---- mixing ------------------------------------------------------------------

void AudioMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard lock(mutex_);
  MixLocked(out, frames);
}

// Needs mutex_ held by the caller, and must not call the public getters, which lock it again:
// std::mutex is not recursive.
void AudioMixer::MixLocked(float* out, int frames) {
  if (out) std::fill_n(out, static_cast<size_t>(frames) * channels_, 0.0f);
  // A paused listener fades out and then holds every voice where it is, so
  // nothing is skipped while paused.
  int live = frames;
  // Just the frames the fade still needs: 120 at gain 0.5 with 240 ramp frames. The rest of the
  // block keeps the zeros filled in above, and at gain 0 no voice moves.
  if (paused_) live = std::min(frames, static_cast<int>(std::ceil(masterGain_ * static_cast<float>(rampFrames_))));
  if (live > 0) {
    for (Voice& v : voices_) {
      if (v.state == VoiceState::Playing && !v.held) MixVoice(v, out, live);
    }
    ApplyMaster(out, live);
    if (limiterOn_ && out) Limit(out, live);
  }
  // With no live frames MixVoice is not called, so a voice stopped or paused now could not finish
  // its own glide. It is settled here, which also lets ReleaseFinished free a stopped one's clip.
  if (paused_ && masterGain_ == 0.0f) {
    // Silent and still: what was fading out may simply end.
    for (Voice& v : voices_) {
      if (v.state != VoiceState::Playing) continue;
      if (v.releasing) {
        v.state = VoiceState::Ended;
      } else if (v.pausing) {
        v.held = true;
        v.gain = 0.0f;
      }
    }
  }
}

// Works through the block in stretches: first the glide to target, if one is under way, then the
// rest at a steady gain.
void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
  const AudioClip& clip = *v.clip;
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz gives 0.91875.
  const double step = static_cast<double>(v.pitch) * clip.frequency() / sampleRate_;
  const float rampDelta = 1.0f / static_cast<float>(rampFrames_);
  int done = 0;
  for (;;) {
    // Tested before the frame count, so a glide that lands on the block's last frame is settled in
    // this call. A voice silent for another reason, such as mute, falls through and keeps moving.
    if (v.gain == 0.0f && v.target == 0.0f) {
      if (v.releasing) {
        v.state = VoiceState::Ended;
        return;
      }
      if (v.pausing) {
        v.held = true;
        return;
      }
    }
    if (done >= frames) return;

    int count = frames - done;
    const float diff = v.target - v.gain;
    float gainStep = 0.0f;
    bool rampCompletes = false;
    if (diff != 0.0f) {
      // The glide's speed is fixed, not its length: with 240 ramp frames, going from 0.75 to 0.25
      // takes about 120. If that overruns the block, v.gain keeps the part done and the next call
      // works out the rest.
      const int need = std::max(1, static_cast<int>(std::ceil(std::fabs(diff) / rampDelta)));
      if (need <= count) {
        count = need;
        rampCompletes = true;
      }
      gainStep = diff / static_cast<float>(need);
    }

    bool ended = false;
    // Silence needs no samples read. At pitch 0 the position stands still, yet the gain below
    // still moves, so a stop or pause on such a voice can complete.
    if (step <= 0.0 || (v.gain == 0.0f && diff == 0.0f)) {
      AdvanceSilently(v, clip, step, count);
      ended = v.state == VoiceState::Ended;
    } else {
      count = MixClip(clip, channels_, v.loop, v.position, step, out ? out + static_cast<size_t>(done) * channels_ : nullptr,
                      count, v.gain, gainStep, ended);
    }
    if (ended) {
      v.state = VoiceState::Ended;
      return;
    }
    // Takes the target itself when the glide is done, because summed steps may miss it slightly
    // and the silence test above compares with exactly 0.
    v.gain = rampCompletes ? v.target : v.gain + gainStep * static_cast<float>(count);
    done += count;
  }
}

void AudioMixer::AdvanceSilently(Voice& v, const AudioClip& clip, double step, int frames) {
  if (step <= 0.0) return;
  const double length = static_cast<double>(clip.samples());
  // Moves the whole stretch at once; fmod then wraps a loop however often it went round, so 250 in
  // a 100-frame clip becomes 50.
  v.position += step * frames;
  if (v.position < length) return;
  if (v.loop) {
    v.position = std::fmod(v.position, length);
  } else {
    v.state = VoiceState::Ended;
  }
}

void AudioMixer::ApplyMaster(float* out, int frames) {
  const float target = paused_ ? 0.0f : volume_;
  const float rampDelta = 1.0f / static_cast<float>(rampFrames_);
  float gain = masterGain_;
  int f = 0;
  for (; f < frames && gain != target; ++f) {
    gain = gain < target ? std::min(target, gain + rampDelta) : std::max(target, gain - rampDelta);
    if (!out) continue;
    float* frame = out + static_cast<size_t>(f) * channels_;
    for (int c = 0; c < channels_; ++c) frame[c] = frame[c] * gain;
  }
  // Float steps may stop a hair short; a paused mix must reach exactly 0 to hold.
  const float reached = std::fabs(gain - target) < 1e-6f ? target : gain;
  if (!out) {
    masterGain_ = reached;
    return;
  }
  // The rest at one gain: a plain loop the compiler vectorises.
  float* rest = out + static_cast<size_t>(f) * channels_;
  const size_t samples = static_cast<size_t>(frames - f) * static_cast<size_t>(channels_);
  for (size_t i = 0; i < samples; ++i) rest[i] = rest[i] * gain;
  masterGain_ = reached;
  // Limit does its own clamp afterwards; with the limiter off, the range is enforced here.
  if (limiterOn_) return;
  for (size_t i = 0, n = static_cast<size_t>(frames) * channels_; i < n; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Limit(float* out, int frames) {
  constexpr float knee = kLimiterCeiling - kLimiterThreshold;
  float gain = limiterGain_;
  float peakIn = peakIn_;
  // Only an exact 1 takes the shortcut. While the gain is still recovering, even a quiet block has
  // to be scaled frame by frame.
  if (gain == 1.0f) {
    // Most mixes stay under the threshold: at unity gain such a block passes
    // as it is, and only its peak is noted.
    float blockPeak = 0.0f;
    const size_t samples = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    for (size_t i = 0; i < samples; ++i) blockPeak = std::max(blockPeak, std::fabs(out[i]));
    if (blockPeak <= kLimiterThreshold) {
      peakIn_ = std::max(peakIn, blockPeak);
      return;
    }
  }
  for (int f = 0; f < frames; ++f) {
    float* frame = out + static_cast<size_t>(f) * channels_;
    // One gain serves all channels of a frame, taken from the loudest, so limiting does not shift
    // the stereo balance.
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::fabs(frame[c]));
    peakIn = std::max(peakIn, peak);
    // The knee: level above the threshold is bent by tanh, whose slope is 1
    // where it starts and which stays below the ceiling however loud.
    float wanted = 1.0f;
    // The knee is 0.185 wide, so a peak of 1.0 is bent to about 0.871 and one of 2.0 to about
    // 0.885. Dividing by the peak turns that level into a gain, here 0.871 and 0.4425.
    if (peak > kLimiterThreshold) wanted = (kLimiterThreshold + knee * std::tanh((peak - kLimiterThreshold) / knee)) / peak;
    if (wanted < gain) {
      gain = wanted;
    } else {
      const float released = gain + (std::min(wanted, 1.0f) - gain) * limiterRelease_;
      // Near unity the release step rounds away and the gain would stay a
      // hair under 1 for good: a release that no longer moves has ended.
      gain = released == gain && wanted >= 1.0f ? 1.0f : released;
    }
    for (int c = 0; c < channels_; ++c) frame[c] = std::clamp(frame[c] * gain, -1.0f, 1.0f);
  }
  limiterGain_ = gain;
  peakIn_ = peakIn;
}

bool AudioMixer::limiter() const {
  std::lock_guard lock(mutex_);
  return limiterOn_;
}

void AudioMixer::limiter(bool on) {
  std::lock_guard lock(mutex_);
  limiterOn_ = on;
  limiterGain_ = 1.0f;
}

// Limit alone raises the peak, so it stands still while the limiter is off or no samples are made.
float AudioMixer::peakBeforeLimiter() const {
  std::lock_guard lock(mutex_);
  return peakIn_;
}

void AudioMixer::ResetPeak() {
  std::lock_guard lock(mutex_);
  peakIn_ = 0.0f;
}

// ---- headless output ---------------------------------------------------------

bool AudioMixer::devicePulls() const { return devicePulls_; }

void AudioMixer::devicePulls(bool value) {
  devicePulls_ = value;
  carryFrames_ = 0;
}

void AudioMixer::outputCapacity(int frames) {
  // At least one slot, as the ring's indexes are taken modulo the capacity.
  ringCapacity_ = std::max(1, frames);
  ring_.assign(static_cast<size_t>(ringCapacity_) * channels_, 0.0f);
  DiscardOutput();
}

void AudioMixer::DiscardOutput() {
  ringStart_ = 0;
  ringCount_ = 0;
}

void AudioMixer::PushOutput(const float* frames, int count) {
  const int ch = channels_;
  if (count > ringCapacity_) {  // only the newest frames fit
    frames += static_cast<size_t>(count - ringCapacity_) * ch;
    count = ringCapacity_;
  }
  // With capacity 100, start 0, 90 held and 30 coming, overflow is 20: the start moves to 20 and
  // 70 stay. The new frames go to slots 90..99 and then 0..19.
  const int overflow = ringCount_ + count - ringCapacity_;
  if (overflow > 0) {  // full: the oldest frames go
    ringStart_ = (ringStart_ + overflow) % ringCapacity_;
    ringCount_ -= overflow;
  }
  // In at most two runs, the second one wrapping round to the ring's start.
  int slot = (ringStart_ + ringCount_) % ringCapacity_;
  int left = count;
  while (left > 0) {
    const int run = std::min(left, ringCapacity_ - slot);
    std::copy_n(frames, static_cast<size_t>(run) * ch, ring_.begin() + static_cast<ptrdiff_t>(slot) * ch);
    frames += static_cast<size_t>(run) * ch;
    left -= run;
    slot = 0;
  }
  ringCount_ += count;
}

int AudioMixer::ReadOutput(float* out, int maxFrames) {
  const int n = std::clamp(maxFrames, 0, ringCount_);
  const int ch = channels_;
  for (int f = 0; f < n; ++f) {
    const int slot = (ringStart_ + f) % ringCapacity_;
    std::copy_n(ring_.begin() + static_cast<ptrdiff_t>(slot) * ch, ch, out + static_cast<size_t>(f) * ch);
  }
  ringStart_ = (ringStart_ + n) % ringCapacity_;
  ringCount_ -= n;
  return n;
}

void AudioMixer::OnEndOfFrame() {
  if (!devicePulls_) {
    if (World* world = World::CurrentOrNull()) {
      // The fraction carries over so no time is lost: at 144 steps a second, 48000 Hz gives 333.33
      // frames, mixed as 333, 333, 334.
      const double wanted = world->time().unscaledDeltaTime * sampleRate_ + carryFrames_;
      // 1/60 s of 48 kHz is 800 frames, not 799.9999.
      int64_t frames = static_cast<int64_t>(std::floor(wanted + 1e-6));
      carryFrames_ = wanted - static_cast<double>(frames);
      while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kScratchFrames));
        if (makesHeadlessSamples_) {
          Mix(scratch_.data(), n);
          PushOutput(scratch_.data(), n);
        } else {
          // Mix turns a null buffer away, so the path without samples takes the lock itself.
          std::lock_guard lock(mutex_);
          MixLocked(nullptr, n);
        }
        frames -= n;
      }
    }
  }
  // Needed with a device too: mixing only marks voices Ended, and their clips are let go here.
  ReleaseFinished();
}

void AudioMixer::ReleaseFinished() {
  // Must be declared before the lock: locals are destroyed in reverse order, so these references
  // are dropped once the mutex is free and a mixing thread does not wait for it.
  std::array<std::shared_ptr<AudioClip>, kVoiceCount> released;  // freed after the lock is let go
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.state != VoiceState::Ended) continue;
    released[i] = std::move(v.clip);
    v = Voice{};
  }
}

// ---- listener ----------------------------------------------------------------

bool AudioMixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void AudioMixer::paused(bool value) {
  std::lock_guard lock(mutex_);
  // Only the flag changes; the fade is made by the frames mixed from now on.
  paused_ = value;
}

float AudioMixer::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}

void AudioMixer::volume(float value) {
  // Negating the range lets NaN in here too, since its comparisons are false. NaN keeps the
  // current volume, and volume() must be called before the lock below because it locks mutex_
  // itself.
  if (!(value >= 0.0f && value <= 1.0f)) {
    const float used = std::isnan(value) ? volume() : std::clamp(value, 0.0f, 1.0f);
    Debug::LogWarning("Audio: listener volume " + std::to_string(value) + " is outside 0..1; using " +
                      std::to_string(used));
    value = used;
  }
  std::lock_guard lock(mutex_);
  volume_ = value;
}

// ---- voices ------------------------------------------------------------------

float AudioMixer::LevelOf(const SourceMix& mix, float scale) { return mix.mute ? 0.0f : mix.volume * scale; }

// The caller holds mutex_. Returns a slot or -1, handing the slot's old clip to evicted so it can
// be freed outside the lock. The caller must reset the voice, whose other fields are left as they
// were.
int AudioMixer::AcquireVoice(std::shared_ptr<AudioClip>& evicted, bool& stole) {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].state == VoiceState::Free) return static_cast<int>(i);
  }
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].state == VoiceState::Ended) {
      evicted = std::move(voices_[i].clip);
      return static_cast<int>(i);
    }
  }
  // Full: a voice already fading out goes first, else the oldest sound that
  // ends on its own. Loops (engines, music, sirens) are never cut.
  int pick = -1;
  uint64_t oldest = std::numeric_limits<uint64_t>::max();
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].releasing && voices_[i].order < oldest) {
      oldest = voices_[i].order;
      pick = static_cast<int>(i);
    }
  }
  // No voice was fading, so oldest is still the maximum and this scan starts afresh. Paused sounds
  // and main voices can be taken too; only this case counts as a steal.
  if (pick < 0) {
    for (size_t i = 0; i < voices_.size(); ++i) {
      if (!voices_[i].loop && voices_[i].order < oldest) {
        oldest = voices_[i].order;
        pick = static_cast<int>(i);
      }
    }
    stole = pick >= 0;
  }
  if (pick >= 0) evicted = std::move(voices_[pick].clip);
  return pick;
}

// Clearing source detaches the voice at once: later updates, pauses and queries pass it by while
// it fades, and the source can start a new main voice beside it.
void AudioMixer::Release(Voice& v) {
  v.releasing = true;
  v.pausing = false;
  v.source = 0;
  v.main = false;
  v.target = 0.0f;
  // MixLocked passes over held voices, so waiting for a glide would keep the slot taken.
  if (v.held) v.state = VoiceState::Ended;  // already silent
}

bool AudioMixer::StartVoice(SourceId source, std::shared_ptr<AudioClip> clip, float volumeScale, bool mainVoice,
                            bool loop, double startFrame, const SourceMix& mix) {
  if (!clip || source == 0) return false;
  std::shared_ptr<AudioClip> evicted;  // freed after the lock is let go
  const std::string clipName = clip->name();
  bool stole = false;
  bool dropped = false;
  bool logSteal = false;
  bool logDrop = false;
  {
    std::lock_guard lock(mutex_);
    // The old main voice is released before a slot is sought, so in a full pool it can be the one
    // that gives way, without being reported as a steal.
    if (mainVoice) {
      for (Voice& v : voices_) {
        if (v.state == VoiceState::Playing && v.source == source && v.main) Release(v);
      }
    }
    const int slot = AcquireVoice(evicted, stole);
    if (slot < 0) {
      dropped = true;
      logDrop = !dropLogged_;
      dropLogged_ = true;
    } else {
      logSteal = stole && !stealLogged_;
      if (stole) stealLogged_ = true;
      Voice& v = voices_[static_cast<size_t>(slot)];
      const double frames = static_cast<double>(clip->samples());
      v = Voice{};
      v.clip = std::move(clip);
      v.source = source;
      v.order = ++nextOrder_;
      // nextafter gives the largest double below the length, so a start at or past the end of a
      // 1000-frame clip still falls within frame 999.
      v.position = std::clamp(startFrame, 0.0, std::nextafter(frames, 0.0));
      v.pitch = std::clamp(mix.pitch, 0.0f, kMaxPitch);
      v.scale = volumeScale;
      v.level = LevelOf(mix, volumeScale);
      v.target = v.level;
      v.gain = v.level;  // starts at once: a clip's own attack is part of the sound
      v.state = VoiceState::Playing;
      v.main = mainVoice;
      v.loop = loop;
    }
  }
  if (logSteal) {
    Debug::LogWarning("Audio: all " + std::to_string(kVoiceCount) + " voices are busy; the oldest one-shot gave way to \"" +
                      clipName + "\" (reported once)");
  }
  if (logDrop) {
    Debug::LogWarning("Audio: all " + std::to_string(kVoiceCount) + " voices are busy with looping sounds; \"" +
                      clipName + "\" was not played (reported once)");
  }
  return !dropped;
}

void AudioMixer::UpdateSource(SourceId source, const SourceMix& mix, bool loop) {
  if (source == 0) return;  // 0 marks voices that belong to no source
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state != VoiceState::Playing || v.source != source) continue;
    v.pitch = std::clamp(mix.pitch, 0.0f, kMaxPitch);
    // Each voice keeps its own scale: source volume 0.5 with a one-shot scale of 0.8 gives 0.4.
    v.level = LevelOf(mix, v.scale);
    // A paused voice notes the new level but stays bound for 0; resuming reads the level.
    if (!v.pausing) v.target = v.level;
    if (v.main) v.loop = loop;
  }
}

void AudioMixer::StopSource(SourceId source, bool mainVoiceOnly) {
  if (source == 0) return;  // 0 marks voices that belong to no source
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state == VoiceState::Playing && v.source == source && (v.main || !mainVoiceOnly)) Release(v);
  }
}

void AudioMixer::PauseSource(SourceId source, bool pause) {
  if (source == 0) return;  // 0 marks voices that belong to no source
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state != VoiceState::Playing || v.source != source) continue;
    if (pause) {
      // held follows once the gain is found at 0; until then the position still moves through the
      // fade.
      v.pausing = true;
      v.target = 0.0f;
    } else if (v.pausing) {
      v.pausing = false;
      v.held = false;
      // Resuming in mid-fade climbs from the present gain, and from held it starts at 0, so
      // neither jumps.
      v.target = v.level;
    }
  }
}

bool AudioMixer::IsSourcePlaying(SourceId source) const {
  if (source == 0) return false;
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
    // A pausing voice stops counting at once, though its fade may still be heard. A muted voice
    // still counts, and so does one under a paused listener.
    return v.state == VoiceState::Playing && v.source == source && !v.pausing;
  });
}

double AudioMixer::MainVoicePosition(SourceId source) const {
  if (source == 0) return -1.0;
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_) {
    if (v.state == VoiceState::Playing && v.source == source && v.main) return v.position;
  }
  return -1.0;
}

void AudioMixer::SeekMainVoice(SourceId source, double frame) {
  if (source == 0) return;  // 0 marks voices that belong to no source
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.state == VoiceState::Playing && v.source == source && v.main) {
      // The same bound as in StartVoice: seeking past the end lands in the last frame rather than
      // ending the voice. The position jumps without a gain glide.
      v.position = std::clamp(frame, 0.0, std::nextafter(static_cast<double>(v.clip->samples()), 0.0));
    }
  }
}

int AudioMixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state != VoiceState::Free; }));
}

}  // namespace engine

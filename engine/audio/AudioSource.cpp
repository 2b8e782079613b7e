/*
 * Holds a sound emitter's settings and passes them to the world's AudioMixer, which keeps the
 * voices under this component's instance ID. The volume, pitch, loop and mute setters store their
 * value first and then push the full set through Apply, so voices already sounding and voices
 * started later get the same mix. Play and PlayOneShot must pass CanPlay before they fetch the
 * mixer, while the other calls use ExistingMixer and leave the mixer alone when it returns null. A
 * position set while there is no main voice waits in startSeconds_ until Play uses it up.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

AudioMixer& MixerOfWorld() { return World::Current().Subsystem<AudioMixer>(); }

std::string Number(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip, bool playOnAwake, bool loop)
    : playOnAwake(playOnAwake), clip_(std::move(clip)), loop_(loop) {}

AudioSource::~AudioSource() {
  // Objects normally stop in OnDisable; this covers one freed without it.
  if (AudioMixer* mixer = ExistingMixer()) mixer->StopSource(Id());
}

// Null without a current world, and also while the instance ID is still its initial 0, so the
// setters work on a source that has not been given an ID yet.
AudioMixer* AudioSource::ExistingMixer() const {
  World* world = World::CurrentOrNull();
  return world && Id() != 0 ? world->GetSubsystem<AudioMixer>() : nullptr;
}

AudioMixer::SourceMix AudioSource::Settings() const { return {volume_, pitch_, mute_}; }

void AudioSource::Apply() {
  if (AudioMixer* mixer = ExistingMixer()) mixer->UpdateSource(Id(), Settings(), loop_);
}

void AudioSource::WarnOnce(Warning which, const std::string& message) {
  // One bit for each kind of warning, not reset in this class: a volume set out of range every
  // frame logs once for the source, and a bad pitch can still log after it.
  if (warned_ & which) return;
  warned_ |= which;
  const std::string owner = gameObject() ? gameObject()->name() : std::string("(unattached)");
  Debug::LogWarning("AudioSource on \"" + owner + "\": " + message);
}

void AudioSource::clip(std::shared_ptr<AudioClip> value) {
  if (value == clip_) return;
  clip_ = std::move(value);
  // The pending position was meant for the previous clip.
  startSeconds_ = 0;
  if (AudioMixer* mixer = ExistingMixer()) mixer->StopSource(Id(), /*mainVoiceOnly=*/true);
}

void AudioSource::volume(float value) {
  // Written as a negated range test because NaN fails every comparison and so lands here too. NaN
  // keeps the current volume; 1.5 becomes 1 and -2 becomes 0.
  if (!(value >= 0.0f && value <= 1.0f)) {
    const float used = std::isnan(value) ? volume_ : std::fmin(std::fmax(value, 0.0f), 1.0f);
    WarnOnce(kWarnVolume, "volume " + Number(value) + " is outside 0..1; using " + Number(used));
    value = used;
  }
  volume_ = value;
  Apply();
}

void AudioSource::pitch(float value) {
  if (!(value >= 0.0f && value <= AudioMixer::kMaxPitch)) {
    const float used = std::isnan(value) ? pitch_ : std::fmin(std::fmax(value, 0.0f), AudioMixer::kMaxPitch);
    WarnOnce(kWarnPitch, "pitch " + Number(value) + " is outside 0.." + Number(AudioMixer::kMaxPitch) + "; using " +
                             Number(used));
    value = used;
  }
  pitch_ = value;
  Apply();
}

void AudioSource::loop(bool value) {
  loop_ = value;
  Apply();
}

void AudioSource::mute(bool value) {
  mute_ = value;
  Apply();
}

bool AudioSource::isPlaying() const {
  AudioMixer* mixer = ExistingMixer();
  return mixer && mixer->IsSourcePlaying(Id());
}

float AudioSource::time() const {
  AudioMixer* mixer = ExistingMixer();
  const double frame = mixer ? mixer->MainVoicePosition(Id()) : -1.0;
  // A negative position means there is no main voice. Otherwise frames divided by the clip's rate
  // give seconds: 66150 frames at 44100 Hz are 1.5 s.
  if (frame < 0 || !clip_) return static_cast<float>(startSeconds_);
  return static_cast<float>(frame / clip_->frequency());
}

void AudioSource::time(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  AudioMixer* mixer = ExistingMixer();
  if (mixer && clip_ && mixer->MainVoicePosition(Id()) >= 0) {
    mixer->SeekMainVoice(Id(), static_cast<double>(seconds) * clip_->frequency());
  } else {
    startSeconds_ = seconds;
  }
}

bool AudioSource::CanPlay(const char* action) {
  if (isActiveAndEnabled() && !destroyed()) return true;
  WarnOnce(kWarnInactive, std::string(action) + " ignored: the object is inactive or the source disabled or destroyed");
  return false;
}

void AudioSource::Play() {
  // The clip is tested first, so a Play without one returns silently and does not use up the
  // inactive warning.
  if (!clip_ || !CanPlay("Play")) return;
  const double start = startSeconds_ * clip_->frequency();
  // The position counts for one start; a further Play begins at 0 unless time is set again.
  startSeconds_ = 0;
  MixerOfWorld().StartVoice(Id(), clip_, 1.0f, /*mainVoice=*/true, loop_, start, Settings());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    WarnOnce(kWarnNoClip, "PlayOneShot called without a clip");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  // The negated test catches NaN and negative scales, and infinity needs its own. Scales above 1
  // pass through unchanged.
  if (!(volumeScale >= 0.0f) || std::isinf(volumeScale)) {
    WarnOnce(kWarnScale, "PlayOneShot volume scale " + Number(volumeScale) + " is not a volume; using 0");
    volumeScale = 0.0f;
  }
  MixerOfWorld().StartVoice(Id(), std::move(clip), volumeScale, /*mainVoice=*/false, /*loop=*/false, 0.0, Settings());
}

void AudioSource::Stop() {
  // Done outside the mixer check, so a position set before anything played is forgotten as well.
  startSeconds_ = 0;
  if (AudioMixer* mixer = ExistingMixer()) mixer->StopSource(Id());
}

void AudioSource::Pause() {
  if (AudioMixer* mixer = ExistingMixer()) mixer->PauseSource(Id(), true);
}

void AudioSource::UnPause() {
  if (AudioMixer* mixer = ExistingMixer()) mixer->PauseSource(Id(), false);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine

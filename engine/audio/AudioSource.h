#pragma once
// A sound emitter on a game object. Play() sounds the source's clip (looping
// if asked) as its main voice; PlayOneShot() layers further clips on the same
// source and leaves the main voice alone. Volume, mute and pitch belong to the
// source and bend every voice it has, also those already sounding; Stop()
// silences them all. Nothing sounds unless the object is active and the
// source enabled: deactivating, disabling or destroying it stops its voices.
// With playOnAwake the clip starts each time the source becomes active and
// enabled.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  explicit AudioSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = true, bool loop = false);
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the main voice; one-shots carry on.
  void clip(std::shared_ptr<AudioClip> value);
  float volume() const { return volume_; }
  void volume(float value);  // 0..1
  float pitch() const { return pitch_; }
  void pitch(float value);  // 0..3; 0 holds the voices, silent
  bool loop() const { return loop_; }
  void loop(bool value);
  bool mute() const { return mute_; }
  void mute(bool value);  // muted voices go on advancing, unheard
  bool playOnAwake = true;

  // Some voice of this source is sounding: not paused, stopped or finished.
  // A paused listener does not change it.
  bool isPlaying() const;
  // Seconds into the main voice's clip; setting it seeks, or, when nothing
  // plays, sets where the next Play starts.
  float time() const;
  void time(float seconds);

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever the source is playing, at the source's
  // volume times `volumeScale`.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum Warning : uint8_t { kWarnInactive = 1, kWarnNoClip = 2, kWarnVolume = 4, kWarnPitch = 8, kWarnScale = 16 };

  AudioMixer::SourceId Id() const { return GetInstanceID(); }
  AudioMixer* ExistingMixer() const;
  AudioMixer::SourceMix Settings() const;
  void Apply();
  bool CanPlay(const char* action);
  void WarnOnce(Warning which, const std::string& message);

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  double startSeconds_ = 0;
  uint8_t warned_ = 0;
};

}  // namespace engine

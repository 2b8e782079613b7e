#pragma once
// The game's audio. Two long-lived managers, made with the menu scene and
// kept across scene loads, each keep a volume (0 to 1) in the store and apply
// it to the audio source on their own object:
//
//   KTSoundManager  plays short effects by SoundType through one shared
//                   source: the first KTSound entry of the type picks one of
//                   its clips at random and layers it as a one-shot.
//   KTMusicManager  the music source plays its looping clip by itself; the
//                   manager only sets its volume.
//
// The entries and the music clip are authored in assets/catalogue/sounds.json
// (SoundCatalogue, checked at start-up); StoredVolume is the clamped setting.
// Every caller goes through Instance(), and only the settings screen changes
// the volumes.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/KTSound.h"
#include "game/framework/SoundType.h"

namespace game {

class KTSoundManager : public engine::Behaviour {
 public:
  static KTSoundManager* Instance() { return instance_.Get(); }

  float SOUND_VOLUME() const;
  // Clamps to 0..1, stores, then applies it to the source.
  void SOUND_VOLUME(float value);
  void SetAudioLister();
  bool IsSoundEnabled() const;
  void SetSound(bool enabled);

  // The first entry of the type; nothing when the type has none. Effects
  // start even at volume 0, silently.
  void Play(SoundType soundType);
  void Play(int soundType);
  void PlaySound(const KTSound* sound);
  // Stops the whole shared source, every effect on it, if the type has an
  // entry.
  void Stop(int soundType);
  void Stop(SoundType soundType);
  void StopSound(const KTSound* sound);

  std::vector<KTSound> sounds;

 protected:
  void Awake() override;

 private:
  const KTSound* Find(int soundType) const;

  engine::Ref<engine::AudioSource> audioSource_;
  static inline engine::Ref<KTSoundManager> instance_;
};

}  // namespace game

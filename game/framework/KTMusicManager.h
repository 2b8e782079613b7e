#pragma once
// Holds the music source and sets its volume from the stored "MUSIC_VOLUME".
// The source plays its looping clip by itself (play on awake); nothing here
// starts, stops or changes the music. See KTSoundManager.h for the audio as
// a whole.
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class KTMusicManager : public engine::Behaviour {
 public:
  static KTMusicManager* Instance() { return instance_.Get(); }

  float MUSIC_VOLUME() const;
  // Clamps to 0..1, stores, then applies it to the music source at once.
  void MUSIC_VOLUME(float value);
  void SetAudioLister();
  bool IsMusicEnabled() const;
  void SetMusic(bool enabled);

  // The audio source on this manager's object, taken at creation.
  engine::Ref<engine::AudioSource> audioSource;

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<KTMusicManager> instance_;
};

}  // namespace game

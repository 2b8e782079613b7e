/*
 * Every effect passes through one audio source: a request by type is cast to a number, Find looks
 * up its entry, and PlaySound or StopSound acts on the source. The stored volume is the master
 * level; SetAudioLister copies it to the source in Awake and after each change.
 */
#include "game/framework/KTSoundManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "game/framework/StoredVolume.h"

namespace game {
namespace {
const StoredVolume kSoundVolume{"SOUND_VOLUME", 1.0f};
}  // namespace

void KTSoundManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
  engine::DontDestroyOnLoad(gameObject());
  audioSource_ = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  if (!audioSource_) engine::Debug::LogError("KTSoundManager on \"" + name() + "\" has no AudioSource; effects stay silent");
  // Needs the source taken above; without one it does nothing.
  SetAudioLister();
}

float KTSoundManager::SOUND_VOLUME() const { return kSoundVolume.Get(); }

void KTSoundManager::SOUND_VOLUME(float value) {
  kSoundVolume.Set(value);
  SetAudioLister();
}

void KTSoundManager::SetAudioLister() {
  if (audioSource_) audioSource_->volume(SOUND_VOLUME());
}

bool KTSoundManager::IsSoundEnabled() const { return SOUND_VOLUME() > 0; }

// Switching off overwrites the stored level, so a volume of 0.4 switched off and on again comes
// back as 1.
void KTSoundManager::SetSound(bool enabled) { SOUND_VOLUME(enabled ? 1.0f : 0.0f); }

// The result points into sounds and is valid only until that list changes. A number that matches
// no entry gives null, which PlaySound and StopSound accept.
const KTSound* KTSoundManager::Find(int soundType) const {
  for (const KTSound& sound : sounds) {
    if (static_cast<int>(sound.type) == soundType) return &sound;
  }
  return nullptr;
}

void KTSoundManager::Play(SoundType soundType) { Play(static_cast<int>(soundType)); }
void KTSoundManager::Play(int soundType) { PlaySound(Find(soundType)); }

void KTSoundManager::PlaySound(const KTSound* sound) {
  // An entry without clips is authored silence and leaves the source as it is.
  if (!sound || sound->clips.empty() || !audioSource_) return;
  // The pitch is the shared source's: it also bends effects still sounding.
  audioSource_->pitch(sound->pitch);
  // Relies on an exclusive upper bound: three clips give index 0, 1 or 2. The empty check above
  // keeps the range from being empty.
  const int index = engine::Random::Range(0, static_cast<int>(sound->clips.size()));
  audioSource_->PlayOneShot(sound->clips[static_cast<size_t>(index)], sound->volume);
}

void KTSoundManager::Stop(SoundType soundType) { Stop(static_cast<int>(soundType)); }
void KTSoundManager::Stop(int soundType) { StopSound(Find(soundType)); }

void KTSoundManager::StopSound(const KTSound* sound) {
  if (sound && audioSource_) audioSource_->Stop();
}

}  // namespace game

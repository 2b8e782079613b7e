#include "game/framework/KTMusicManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "game/framework/StoredVolume.h"

namespace game {
namespace {
const StoredVolume kMusicVolume{"MUSIC_VOLUME", 1.0f};
}  // namespace

void KTMusicManager::Awake() {
  const bool copy = !engine::ClaimSingleInstance(instance_, this);
  engine::DontDestroyOnLoad(gameObject());
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  if (!audioSource) engine::Debug::LogError("KTMusicManager on \"" + name() + "\" has no AudioSource; no music");
  // A copy brought by a later menu load goes at the end of this frame; its
  // source must not start the music again over the one already playing.
  if (copy && audioSource) audioSource->enabled(false);
  SetAudioLister();
}

float KTMusicManager::MUSIC_VOLUME() const { return kMusicVolume.Get(); }

void KTMusicManager::MUSIC_VOLUME(float value) {
  kMusicVolume.Set(value);
  SetAudioLister();
}

void KTMusicManager::SetAudioLister() {
  if (audioSource) audioSource->volume(MUSIC_VOLUME());
}

bool KTMusicManager::IsMusicEnabled() const { return MUSIC_VOLUME() > 0; }

void KTMusicManager::SetMusic(bool enabled) { MUSIC_VOLUME(enabled ? 1.0f : 0.0f); }

}  // namespace game

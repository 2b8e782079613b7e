/*
 * Keeps two looping sources in step with the car. Build finds or makes them under the holder and
 * must run first, since Update skips a source that is not there. Update then passes volume, pitch
 * and the wanted clip for each to Keep, which starts or stops playback only on a change.
 */
#include "engine/vehicle/CarSounds.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Loop, volume and start settings go only to a source made here; an existing one keeps its own,
// and its own clip too.
AudioSource* MakeLoop(Transform* holder, const char* name, std::shared_ptr<AudioClip> clip) {
  Transform* existing = holder->Find(name);
  GameObject* go = existing ? existing->gameObject() : GameObject::Create(name, holder);
  AudioSource* source = go->GetComponent<AudioSource>();
  if (!source) {
    source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop(true);
    source->volume(0);
  }
  if (clip && !source->clip()) source->clip(std::move(clip));
  return source;
}

// A null clip leaves the source's present one in place, while a different clip replaces it.
void Keep(AudioSource* source, const std::shared_ptr<AudioClip>& clip, bool audible, float volume, float pitch) {
  if (!source) return;
  if (clip && source->clip() != clip) source->clip(clip);
  source->volume(std::clamp(volume, 0.0f, 1.0f));
  source->pitch(std::clamp(pitch, 0.05f, 3.0f));
  // A switched-off holder silences the source; it starts again when back.
  const bool canSound = audible && source->clip() && source->isActiveAndEnabled();
  if (canSound && !source->isPlaying()) {
    source->Play();
  } else if (!audible && source->isPlaying()) {
    source->Stop();
  }
}

}  // namespace

void CarSounds::Build(GameObject& car, std::shared_ptr<AudioClip> engineClip, std::shared_ptr<AudioClip> skidClip) {
  Transform* holder = car.transform()->Find(kHolderName);
  if (!holder) holder = GameObject::Create(kHolderName, car.transform())->transform();
  holder_ = Ref<GameObject>(holder->gameObject());
  engine_ = Ref<AudioSource>(MakeLoop(holder, "Engine Sound", std::move(engineClip)));
  skid_ = Ref<AudioSource>(MakeLoop(holder, "Skid Sound", std::move(skidClip)));
}

void CarSounds::Update(bool engineRunning, float revs, float throttle, float slip, float minPitch, float maxPitch,
                       const std::shared_ptr<AudioClip>& engineClip, const std::shared_ptr<AudioClip>& skidClip) {
  revs = std::clamp(revs, 0.0f, 1.0f);
  // The loudest loop of a run: at full throttle it leaves headroom for the
  // music, the boost and the effects on top.
  constexpr float kEngineLevel = 0.5f;
  // The volume runs from 0.175 off the throttle to 0.5 at full.
  Keep(engine_.Get(), engineClip, engineRunning, kEngineLevel * (0.35f + 0.65f * std::clamp(throttle, 0.0f, 1.0f)),
       minPitch + (maxPitch - minPitch) * revs);
  // Silent up to 1.5 m/s of slip, half volume at 4.5, full from 7.5.
  const float skid = std::clamp((slip - 1.5f) / 6.0f, 0.0f, 1.0f);
  Keep(skid_.Get(), skidClip, skid > 0, skid, 1.0f);
}

// Lasts only until the next Update that finds a sound audible.
void CarSounds::Stop() {
  for (AudioSource* s : {engine_.Get(), skid_.Get()}) {
    if (s && s->isPlaying()) s->Stop();
  }
}

}  // namespace engine

#pragma once
// The car's engine and skid sounds: looping AudioSources made under the
// car's child "All Audio Sources" (found, or made), so that switching that
// child off silences the car. The engine's pitch follows the revs and its
// volume the throttle; the skid's volume follows how hard the tyres slide.
// Empty clips are fine: the sources then stay quiet.
#include <memory>

#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioSource;
class GameObject;

class CarSounds {
 public:
  static constexpr const char* kHolderName = "All Audio Sources";

  void Build(GameObject& car, std::shared_ptr<AudioClip> engineClip, std::shared_ptr<AudioClip> skidClip);
  // revs 0 (idle) .. 1 (the limiter); slip in m/s. Clips set since Build
  // are taken on.
  void Update(bool engineRunning, float revs, float throttle, float slip, float minPitch, float maxPitch,
              const std::shared_ptr<AudioClip>& engineClip, const std::shared_ptr<AudioClip>& skidClip);
  void Stop();

  AudioSource* engine() const { return engine_.Get(); }
  AudioSource* skid() const { return skid_.Get(); }
  GameObject* holder() const { return holder_.Get(); }

 private:
  Ref<GameObject> holder_;
  Ref<AudioSource> engine_;
  Ref<AudioSource> skid_;
};

}  // namespace engine

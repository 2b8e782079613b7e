#pragma once
// The game's behaviour on every vehicle template, beside the car controller
// and its rigid body. In a run it turns the course's tagged zones into game
// events: "Finish" wins (and slows the world to a stop), "Fail" and solid
// "Hurdle"s fail, "SpeedBooster" launches a stunt with the side view of the
// camera rig, "Nos" zones are collected, "FreeTrigger" revives. It gives the
// nitro push of the boost button, restores the vehicle's engine values when a
// boost ends, flashes the police light bar and carries the revive action.
// The level run reaches it through instance().
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/CollisionReceiver.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Light;
}  // namespace engine

namespace game {

class VehicleController : public engine::Behaviour, public engine::CollisionReceiver {
 public:
  // The player vehicle's behaviour: the first vehicle made in the scene.
  static VehicleController* instance() { return instance_.Get(); }

  // Allows the nitro push of OnPressBoost.
  bool isWheelHittedToGround = false;
  // From a speed-booster launch until the stunt ends.
  bool isInStuntView = false;
  // The wheel models; the run switches off the spinners of the first four.
  std::vector<engine::Ref<engine::GameObject>> wheels;
  // The light bar (may be empty); the garage hides it.
  engine::Ref<engine::GameObject> policeLightsObject;
  // The light bar flashes and the siren may sound.
  bool activeLight = true;
  // Flash steps per second of game time.
  float time = 20;
  engine::Ref<engine::AudioSource> policeAudioSource;
  std::vector<std::shared_ptr<engine::AudioClip>> policeAudioClips;
  std::vector<engine::Ref<engine::Light>> RedLights;
  std::vector<engine::Ref<engine::Light>> BlueLights;

  // Counts the level as completed and goes on with the next Easy level in a
  // new run (the vehicle is not put back on the course).
  void Revive();
  // The nitro push, when isWheelHittedToGround allows it: the forward speed
  // is raised to 30 world units per second, never lowered.
  void OnPressBoost();
  // The selected vehicle record's top speed and torque, after a boost.
  void SetVehicleEngineProperties();
  void BoostSpeed();
  void StuntView();
  void SetNormalTime();
  void BoostParticleDisable();

  bool isStunt() const { return isStunt_; }
  bool isLevelFailed() const { return isLevelFailed_; }
  int lightNum() const { return lightNum_; }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void FinishSlowDown();
  void RightView(bool value);
  void SetLamps(bool red, bool blue);
  std::shared_ptr<engine::AudioClip> RandomSirenClip() const;

  float timer_ = 0;
  int lightNum_ = 0;
  bool isStunt_ = false;
  bool isLevelFailed_ = false;
  bool reviving_ = false;

  static inline engine::Ref<VehicleController> instance_;
};

}  // namespace game

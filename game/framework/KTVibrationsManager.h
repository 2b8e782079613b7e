#pragma once
// Named haptic patterns for the game, each played only while the player's
// stored vibration switch ("IsVibrationEnabled") is on. The manager lives on
// an object of the menu scene and is not kept across loads; the switch and
// the patterns need nothing but the store and the haptics backend, so they
// are static and work from every scene, with or without a live instance:
//
//   KTVibrationsManager::MediumImpact();
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class KTVibrationsManager : public engine::Behaviour {
 public:
  static KTVibrationsManager* Instance() { return instance_.Get(); }

  // True only when the stored switch holds exactly 1.
  static bool IsVibrationEnabled();
  static void SetVibration(bool enabled);

  static void LightImpact();
  static void MediumImpact();
  static void HeavyImpact();
  static void SoftImpact();
  static void RigidImpact();
  static void Success();
  static void Failure();

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<KTVibrationsManager> instance_;
};

}  // namespace game

/*
 * All patterns go through one gate that looks at the stored switch before reaching the haptics
 * backend. Nothing here uses the instance, so the calls work before Awake and after the object is
 * gone. Awake only registers the instance.
 */
#include "game/framework/KTVibrationsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Haptics.h"
#include "engine/store/StoredValue.h"

namespace game {
namespace {
// A constant that names the setting and holds no state of its own; changes go to the store.
constexpr engine::StoredValue<int> kIsVibrationEnabled{"IsVibrationEnabled", 1};

// The switch is read at each call, so a change made by SetVibration applies from the next pattern
// on. New patterns should go through here too, or they would ignore the player's setting.
void PlayIfEnabled(engine::HapticPattern pattern) {
  if (KTVibrationsManager::IsVibrationEnabled()) engine::Haptics::Play(pattern);
}
}  // namespace

void KTVibrationsManager::Awake() {
  engine::ClaimSingleInstance(instance_, this);
}

bool KTVibrationsManager::IsVibrationEnabled() { return kIsVibrationEnabled.Get() == 1; }
void KTVibrationsManager::SetVibration(bool enabled) { kIsVibrationEnabled.Set(enabled ? 1 : 0); }

void KTVibrationsManager::LightImpact() { PlayIfEnabled(engine::HapticPattern::LightImpact); }
void KTVibrationsManager::MediumImpact() { PlayIfEnabled(engine::HapticPattern::MediumImpact); }
void KTVibrationsManager::HeavyImpact() { PlayIfEnabled(engine::HapticPattern::HeavyImpact); }
void KTVibrationsManager::SoftImpact() { PlayIfEnabled(engine::HapticPattern::SoftImpact); }
void KTVibrationsManager::RigidImpact() { PlayIfEnabled(engine::HapticPattern::RigidImpact); }
void KTVibrationsManager::Success() { PlayIfEnabled(engine::HapticPattern::Success); }
void KTVibrationsManager::Failure() { PlayIfEnabled(engine::HapticPattern::Failure); }

}  // namespace game

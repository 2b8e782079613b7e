#pragma once
// Haptic feedback for the running world. Game code calls Haptics::Play with a
// pattern; the world's backend renders it. Each World starts with the
// desktop backend (log only); the app installs a phone backend where there is
// one, and tests install a recording one.
//
//   HapticPattern    the patterns (impacts of five kinds, success, failure)
//   HapticsBackend   the per-platform interface
//   DesktopHaptics   the desktop/headless backend
//   Haptics          this facade, kept per World as one of its subsystems
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/platform/HapticsBackend.h"

namespace engine {

class Haptics : public Subsystem {
 public:
  static constexpr FrameOrder kFrameOrder = FrameOrder::Haptics;
  Haptics();
  ~Haptics() override;

  // Plays the pattern on the current world's backend.
  static void Play(HapticPattern pattern);
  // Replaces the current world's backend; null goes back to the desktop one.
  static void Install(std::unique_ptr<HapticsBackend> backend);
  static HapticsBackend& Backend();

 private:
  static Haptics& Current();
  std::unique_ptr<HapticsBackend> backend_;
};

}  // namespace engine

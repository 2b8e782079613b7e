#pragma once
// A haptics backend for tests: remembers every pattern it is asked to play.
// Install() puts one into the current world and returns it for checking.
#include <memory>
#include <vector>

#include "engine/platform/Haptics.h"

class RecordingHaptics : public engine::HapticsBackend {
 public:
  std::vector<engine::HapticPattern> played;
  void Play(engine::HapticPattern pattern) override { played.push_back(pattern); }

  static RecordingHaptics* Install() {
    auto owned = std::make_unique<RecordingHaptics>();
    RecordingHaptics* raw = owned.get();
    engine::Haptics::Install(std::move(owned));
    return raw;
  }
};

#pragma once
// Desktop and headless runs have no haptics hardware: each pattern is
// remembered and written to the debug log, so scripts and players can see
// what a phone would have felt.
#include <vector>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class DesktopHaptics : public HapticsBackend {
 public:
  void Play(HapticPattern pattern) override;
  // Every pattern played so far, oldest first.
  const std::vector<HapticPattern>& played() const { return played_; }

 private:
  std::vector<HapticPattern> played_;
};

}  // namespace engine

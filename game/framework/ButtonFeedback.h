#pragma once
// What nearly every button handler ends with: the click sound, then a medium
// haptic impact. Either half is skipped when its manager is absent or
// switched off.
namespace game {

class ButtonFeedback {
 public:
  static void Play();
};

}  // namespace game

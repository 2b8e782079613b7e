#pragma once
// The ear of the world: one global pause and one master volume over every
// source. Pausing fades the mix out and holds every voice where it is;
// sources keep reporting isPlaying, and resume from the same place. Sounds
// started while paused wait for the pause to end.
namespace engine {

class AudioListener {
 public:
  static bool pause();
  static void pause(bool value);
  static float volume();
  static void volume(float value);  // 0..1
};

}  // namespace engine

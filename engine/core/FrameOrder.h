#pragma once
// The one table of where each subsystem runs in the frame step. In every
// phase (input, fixed step, after routines, render, end of frame) the world
// calls its subsystems in this order, whichever of them was made first; a
// subsystem takes part in the phases whose hooks it overrides. Subsystems
// not named here (a test's own) run after these, in the order they were made.
namespace engine {

enum class FrameOrder {
  InputState,       // input: the frame's touches, keys, pads and tilt
  AdSimulator,      // input: the ad SDKs' clock, before the game reads their reports
  Screen,           // window size and orientation (no hooks)
  Haptics,          // (no hooks)
  PhysicsWorld,     // fixed step: simulate, then deliver reports; after routines: interpolate poses
  TweenSystem,      // after routines: tweens move what the routines left
  AnimationSystem,  // after routines: animator poses, then particles (emitting where things now are)
  AudioMixer,       // end of frame: mixes what the frame played
  RenderSettings,   // (no hooks)
  VehicleSettings,  // (no hooks)
  RenderPipeline,   // render: the cameras
  EventSystem,      // input: pointer events from the input state; render: the canvas pass
  GlRenderer,       // input: the window's drawable size; render: the UI, over the cameras
  Unordered,        // every other subsystem, after all of the above
};

}  // namespace engine

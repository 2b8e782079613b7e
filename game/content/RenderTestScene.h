#pragma once
// A debug scene that shows off every part of the renderer at once: lit and
// shadowed props (boxes, ramps, pillars, balls), a textured ground and a
// road with scrolling stripes, a police car whose lamps blink red and blue
// (point lights), water and glass, fire, smoke and sparks, the sky, fog,
// and a UI of texts, panels, fill gauges and a picture. Start it with
// `--scene RenderTest`; the render benchmark builds a larger one.
#include <string>

namespace game {

class RenderTestScene {
 public:
  static constexpr const char* kName = "RenderTest";

  struct Options {
    int props = 120;        // lit, shadow-casting objects beside the road
    int pointLights = 8;    // lamps on the police car (half red, half blue)
    int widgets = 12;       // extra UI tiles beyond the fixed HUD
    bool motion = true;     // spinning props, blinking lamps, scrolling road
  };

  // Registers the scene with the current world: as kName with the default
  // options, or under `name`.
  static void Register();
  static void Register(const std::string& name, const Options& options);
  // Builds it into the scene being loaded.
  static void Build(const Options& options);
};

}  // namespace game

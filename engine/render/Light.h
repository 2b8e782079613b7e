#pragma once
// A light source: the sun (directional, lights along its forward axis) or a
// lamp (point, fading out at `range`). Switching `enabled` turns it on and
// off, as the police light bar does with its lamps.
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  Color color = Color::white;
  float intensity = 1.0f;
  float range = 10.0f;   // point lights
  bool shadows = false;  // casts shadows, where the quality allows them

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

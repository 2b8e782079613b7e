#pragma once
// An authoring marker: in the course editor it stands for a solid red sphere
// of radius gizmoseSize at its object's position. The running game draws
// nothing for it. Debug tools may still ask for the spheres (Spheres(), for
// an overlay), or set logSpheres to have each marker write its sphere to the
// debug log when it is switched on.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Gizmose : public engine::Component {
 public:
  struct Sphere {
    engine::Vector3 centre{0, 0, 0};
    float radius = 0;
    engine::Color color = engine::Color::red;
  };

  float gizmoseSize = 1;

  // In world units, at the object's current position.
  Sphere GizmoSphere() const;
  // The spheres of every active marker in the world.
  static std::vector<Sphere> Spheres();

  static inline bool logSpheres = false;

 protected:
  void OnEnable() override;
};

}  // namespace game

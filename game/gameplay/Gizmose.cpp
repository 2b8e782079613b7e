/*
 * Turns a marker's position and size into a sphere: Spheres() gathers them from the current world
 * on request, and OnEnable logs one if the shared logSpheres flag is already set by then.
 */
#include "game/gameplay/Gizmose.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

Gizmose::Sphere Gizmose::GizmoSphere() const { return Sphere{transform()->position(), gizmoseSize}; }

std::vector<Gizmose::Sphere> Gizmose::Spheres() {
  std::vector<Sphere> out;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return out;
  for (const Gizmose* g : world->FindObjectsOfType<Gizmose>()) out.push_back(g->GizmoSphere());
  return out;
}

void Gizmose::OnEnable() {
  if (!logSpheres) return;
  const Sphere s = GizmoSphere();
  // snprintf cuts the text at 159 characters, so a very long object name costs the figures after
  // it and never overruns the buffer.
  char line[160];
  std::snprintf(line, sizeof line, "Gizmose '%s': sphere at (%.2f, %.2f, %.2f), radius %.2f",
                gameObject()->name().c_str(), s.centre.x, s.centre.y, s.centre.z, s.radius);
  engine::Debug::LogDebug(line);
}

}  // namespace game

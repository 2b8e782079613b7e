#pragma once
// What one camera draws this frame, gathered by the RenderPipeline for the
// backend: the culled and ordered draws, the lights that are on and the
// particle systems with live particles. Pointers hold for the frame only.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshRenderer;
class ParticleSystem;

struct CameraFrame {
  struct Draw {
    const MeshRenderer* renderer = nullptr;  // null for a cell of merged static renderers
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    int subMesh = 0;
    Matrix4 localToWorld{1.0f};
    float distance = 0;  // camera to the renderer's box centre
    int queue = 0;
    // A ground-like box (lying flat and wide): its area across; 0 for the rest.
    float groundArea = 0;
  };

  const Camera* camera = nullptr;
  Matrix4 view{1.0f};
  Matrix4 projection{1.0f};
  // Background first, then opaque near to far with ground-like surfaces
  // after the rest (smaller first), then transparent far to near.
  std::vector<Draw> draws;
  std::vector<const Light*> lights;
  std::vector<const ParticleSystem*> particles;
  int particleCount = 0;
};

}  // namespace engine

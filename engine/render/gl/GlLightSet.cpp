/*
 * Picks the lights for one camera in a single pass over the list, keeping the strongest
 * directional light as the sun and scoring the others as lamps. The lamps are then sorted by score
 * and the best are copied into fixed arrays, whose unused slots stay zero.
 */
#include "engine/render/gl/GlLightSet.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Light.h"

namespace engine {

GlLightSet GlLightSet::Gather(const std::vector<const Light*>& lights, const Vector3& eye) {
  GlLightSet set;
  const Light* sun = nullptr;
  struct Candidate {
    const Light* light;
    Vector3 position;
    float score;
  };
  std::vector<Candidate> lamps;
  for (const Light* l : lights) {
    if (!l || !(l->intensity > 0)) continue;
    if (l->type == LightType::Directional) {
      if (!sun || l->intensity > sun->intensity) sun = l;
      continue;
    }
    if (!(l->range > 0)) continue;
    const Vector3 p = l->transform()->position();
    // Distance from the camera to the edge of the lamp's reach (0 inside it).
    const float gap = std::max(0.0f, glm::length(p - eye) - l->range);
    // Intensity 2 and range 10 seen from 30 away give a gap of 20 and a score of 20 / 21, about
    // 0.95; from inside the range the score would be 20.
    lamps.push_back({l, p, l->intensity * l->range / (1.0f + gap)});
  }
  if (sun) {
    set.hasSun = true;
    set.sunDirection = glm::normalize(sun->transform()->forward());
    set.sunColor = Vector3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    set.sunShadows = sun->shadows;
  }
  // Equal scores keep their list order, so ties fall the same way while that order holds.
  std::stable_sort(lamps.begin(), lamps.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  set.pointCount = std::min(static_cast<int>(lamps.size()), kMaxPointLights);
  for (int i = 0; i < set.pointCount; ++i) {
    const Candidate& c = lamps[static_cast<size_t>(i)];
    set.pointPositionRange[static_cast<size_t>(i)] = Vector4(c.position, c.light->range);
    set.pointColor[static_cast<size_t>(i)] =
        Vector4(c.light->color.r, c.light->color.g, c.light->color.b, 1.0f) * c.light->intensity;
  }
  return set;
}

}  // namespace engine

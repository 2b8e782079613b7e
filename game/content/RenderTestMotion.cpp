/*
 * Animates, once per Update, whatever the scene builder has put in its lists. Objects whose Ref
 * yields null are skipped. Scaled time drives the motion, unscaled time the frame-rate label.
 */
#include "game/content/RenderTestMotion.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

using namespace engine;

void RenderTestMotion::Update() {
  const float t = Time::time();
  const Quaternion turn = EulerDegrees(0, spinDegreesPerSecond * Time::deltaTime(), 0);
  for (const Ref<Transform>& s : spinners) {
    if (Transform* tr = s.Get()) tr->localRotation(tr->localRotation() * turn);
  }
  // Flips between 0 and 1 blinkHz times a second: at 2.5, t = 0.5 gives floor(1.25) = 1, so phase
  // 1 is lit.
  const int on = static_cast<int>(std::floor(t * blinkHz)) % 2;
  for (const Lamp& lamp : lamps) {
    const bool lit = lamp.phase == on;
    if (Light* l = lamp.light.Get()) l->enabled(lit);
    if (lamp.lens) lamp.lens->emissionColor = lit ? lamp.glow : lamp.glow * 0.08f;
  }
  // From the clock rather than summed, so it never drifts.
  for (const auto& m : scrolling) m->mainTextureOffset = Vector2(0, -t * scrollSpeed);
  for (size_t i = 0; i < gauges.size(); ++i) {
    if (Image* g = gauges[i].Get()) g->fillAmount(0.5f + 0.5f * std::sin(t * 0.9f + static_cast<float>(i)));
  }
  const double dt = Time::unscaledDeltaTime();
  // Each frame closes a tenth of the gap, so a 26.7 ms frame after a steady 16.7 moves the reading
  // only to 17.7 ms.
  smoothedFrame_ += (dt - smoothedFrame_) * 0.1;
  labelTimer_ -= static_cast<float>(dt);
  if (Text* label = frameLabel.Get(); label && labelTimer_ <= 0) {
    labelTimer_ = 0.5f;
    char line[64];
    std::snprintf(line, sizeof line, "%.1f ms  ·  %.0f fps", smoothedFrame_ * 1000.0,
                  smoothedFrame_ > 0 ? 1.0 / smoothedFrame_ : 0.0);
    label->text(line);
  }
}

}  // namespace game

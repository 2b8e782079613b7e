#pragma once
// What moves in the render test scene: spinning props, the police lamps
// blinking red and blue, the road's scrolling stripes, a pulsing gauge and
// the frame-time label. Set up by RenderTestScene.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Image;
class Light;
class Material;
class Text;
}  // namespace engine

namespace game {

class RenderTestMotion : public engine::Behaviour {
 public:
  struct Lamp {
    engine::Ref<engine::Light> light;
    std::shared_ptr<engine::Material> lens;  // glows while the lamp is on
    engine::Color glow;
    int phase = 0;  // lamps of phase 0 and 1 take turns
  };

  std::vector<engine::Ref<engine::Transform>> spinners;
  float spinDegreesPerSecond = 40;
  std::vector<Lamp> lamps;
  float blinkHz = 2.5f;
  std::vector<std::shared_ptr<engine::Material>> scrolling;  // main texture offset runs along v
  float scrollSpeed = 0.6f;
  std::vector<engine::Ref<engine::Image>> gauges;
  engine::Ref<engine::Text> frameLabel;

 protected:
  void Update() override;

 private:
  double smoothedFrame_ = 1.0 / 60.0;
  float labelTimer_ = 0;
};

}  // namespace game

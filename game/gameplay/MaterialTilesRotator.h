#pragma once
// A scrolling texture (conveyor belts, water, signs): every frame the main
// texture offset of the renderer's own material copy is set from the game
// clock, (T x scrollSpeed x offset_X, T x scrollSpeed x offset_Y). Set from
// the clock rather than added up, it never drifts with the frame rate and
// stands still with the time scale at 0. Other objects sharing the material
// are left alone.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class MaterialTilesRotator : public engine::Behaviour {
 public:
  float offset_X = 0;
  float offset_Y = 0;
  float scrollSpeed = 0.5f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::MeshRenderer> rend;
};

}  // namespace game

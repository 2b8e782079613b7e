/*
 * Start finds the renderer once and Update writes the offset to its material each frame; without a
 * renderer the component reports it and switches itself off.
 */
#include "game/gameplay/MaterialTilesRotator.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MaterialTilesRotator::Start() {
  rend = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
  if (!rend) {
    engine::Debug::LogError("MaterialTilesRotator on '" + gameObject()->name() +
                            "': the object has no MeshRenderer; nothing scrolls");
    enabled(false);
  }
}

void MaterialTilesRotator::Update() {
  engine::MeshRenderer* renderer = rend.Get();
  if (!renderer) return;
  // The double clock keeps the offset exact deep into a long session.
  const double t = engine::Time::timeAsDouble() * scrollSpeed;
  // Narrowed to float only after multiplying. At 10 s, scrollSpeed 0.5 and offset_X 0.2 give an
  // offset of 1.
  renderer->material()->mainTextureOffset = {static_cast<float>(t * offset_X), static_cast<float>(t * offset_Y)};
}

}  // namespace game

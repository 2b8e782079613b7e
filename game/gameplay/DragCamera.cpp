/*
 * A coroutine begun in Start fills cm late, and EnableDrag then writes canDrag on that camera.
 */
#include "game/gameplay/DragCamera.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/MoveCamera.h"

namespace game {

void DragCamera::Start() { StartCoroutine(FindCamera()); }

engine::Routine DragCamera::FindCamera() {
  // The orbit rig may be made later in the same frame.
  co_await engine::EndOfFrame();
  // A camera already assigned is kept; the search by name is only a fallback.
  if (!cm) {
    if (engine::GameObject* orbit = engine::GameObject::Find("Camera-4-Orbit")) {
      cm = engine::Ref<MoveCamera>(orbit->GetComponent<MoveCamera>());
    }
  }
  if (!cm) enabled(false);
}

// A call made before cm is filled is not remembered for later.
void DragCamera::EnableDrag(bool state) {
  MoveCamera* camera = cm.Get();
  if (!camera) {
    engine::Debug::LogError("DragCamera on '" + gameObject()->name() + "': no MoveCamera to switch dragging " +
                            (state ? "on" : "off"));
    return;
  }
  camera->canDrag = state;
}

}  // namespace game

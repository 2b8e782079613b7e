#include "game/content/GamePlayHud.h"

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutLibrary.h"
#include "game/content/GamePlayCameras.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/GameManager.h"

namespace game {

engine::GameObject* GamePlayHud::Build(engine::Transform* canvas, GameManager& run, const GamePlayCameras& cameras) {
  // What lies outside the layout: the level run's drag hint and the camera
  // the boost blurs. A rebuilt HUD (F5) is wired again the same way.
  const engine::Ref<GameManager> level(&run);
  const engine::Ref<engine::Camera> blurred(cameras.main);
  return engine::LayoutLibrary::Build(kLayout, canvas, [level, blurred](engine::GameObject* hud) {
    if (engine::Transform* hint = hud->transform()->Find("DragHand"); hint && level) {
      level->dragHand = engine::Ref<engine::Image>(hint->gameObject()->GetComponent<engine::Image>());
    }
    if (auto* booster = hud->GetComponentInChildren<Booster>(true)) booster->motionBlureCamera = blurred;
  });
}

}  // namespace game

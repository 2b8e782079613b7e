#include "game/content/GamePlayHud.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutLibrary.h"
#include "game/content/GamePlayCameras.h"
#include "game/gameplay/Booster.h"
#include "game/gameplay/GameManager.h"

namespace game {

engine::GameObject* GamePlayHud::Build(engine::Transform* canvas, GameManager& run, const GamePlayCameras& cameras) {
  engine::GameObject* hud = engine::LayoutLibrary::Build("GamePlay/Screen_GameplayHUD", canvas);
  if (!hud) return nullptr;
  if (engine::Transform* hint = hud->transform()->Find("DragHand")) {
    run.dragHand = engine::Ref<engine::Image>(hint->gameObject()->GetComponent<engine::Image>());
  }
  engine::Transform* boost = hud->transform()->Find("Button_Boost");
  if (Booster* booster = boost ? boost->gameObject()->GetComponent<Booster>() : nullptr) {
    booster->motionBlureCamera = engine::Ref<engine::Camera>(cameras.main);
    boost->gameObject()->AddComponent<engine::AudioSource>(engine::Resources::LoadAudioClip("sounds/nitro_whoosh"),
                                                           /*playOnAwake=*/false, /*loop=*/false);
  } else {
    engine::Debug::LogError("GamePlay/Screen_GameplayHUD: no Button_Boost with a Booster; the run has no boost");
  }
  return hud;
}

}  // namespace game

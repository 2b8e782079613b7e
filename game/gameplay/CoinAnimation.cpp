/*
 * Each activation starts one flight: OnEnable reads the target's position once, so a target that
 * moves later is not followed, and the tween's completion hands over to Arrived.
 */
#include "game/gameplay/CoinAnimation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/framework/KTVibrationsManager.h"

namespace game {

void CoinAnimation::OnEnable() {
  flight_.Kill();
  engine::GameObject* goal = target.Get();
  if (!goal) {
    engine::Debug::LogError("CoinAnimation on '" + gameObject()->name() + "': no target to fly to");
    return;
  }
  engine::Ref<CoinAnimation> self(this);
  flight_ = engine::Tween::Move(gameObject(), goal->transform()->position(), kFlightSeconds)
      .SetEase(easeType)
      .SetRealTime()
      .OnComplete([self] {
        // The callback looks the image up through a Ref, so one gone before landing is skipped.
        if (CoinAnimation* image = self.Get()) image->Arrived();
      });
}

void CoinAnimation::Arrived() {
  // The target is looked up again on landing; without it the tick and switch-off still happen.
  if (engine::GameObject* goal = target.Get()) {
    goal->SetActive(true);
    engine::Tween::Scale(goal, 1.4f, 0.1f);
    engine::Tween::Scale(goal, 1.0f, 0.2f);
  }
  KTVibrationsManager::MediumImpact();
  gameObject()->SetActive(false);
}

}  // namespace game

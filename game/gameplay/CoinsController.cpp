#include "game/gameplay/CoinsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/framework/KTSoundManager.h"
#include "game/gameplay/GameManager.h"

namespace game {

void CoinsController::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Vehicle")) return;
  // A second collider of the same car arriving during the rise must not
  // count the coin twice.
  if (picked_) return;
  picked_ = true;
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Play(SoundType::Coins);
  engine::Ref<CoinsController> self(this);
  engine::Tween::MoveY(gameObject(), kRiseHeight, kRiseSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (CoinsController* coin = self.Get()) coin->OnCompleteDestination();
      });
}

void CoinsController::OnCompleteDestination() {
  if (GameManager* run = GameManager::Instance()) run->CoinsPicked();
  gameObject()->SetActive(false);
}

}  // namespace game

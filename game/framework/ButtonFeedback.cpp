/*
 * Sends the click through the sound manager when there is one, then the haptic, which checks its
 * own switch.
 */
#include "game/framework/ButtonFeedback.h"

#include "game/framework/KTSoundManager.h"
#include "game/framework/KTVibrationsManager.h"

namespace game {

void ButtonFeedback::Play() {
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Play(SoundType::BUTTON);
  KTVibrationsManager::MediumImpact();
}

}  // namespace game

/*
 * Runs the count-in as a chain of delayed steps: Start schedules the set-up, which writes the
 * first number and launches a coroutine that launches itself again for each further step. At zero
 * that coroutine opens the HUD, whose OnEnable clears the pause flag held here.
 */
#include "game/screens/Screen_HudStart.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTSoundManager.h"
#include "game/gameplay/GameManager.h"
#include "game/screens/InGameBars.h"
#include "game/screens/InGameScreens.h"

namespace game {

namespace {

void HoldClock() {
  if (GameManager* run = GameManager::Instance()) run->isPaused = true;
}

}  // namespace

void Screen_HudStart::Awake() {
  // Held as soon as the screen exists: the run clock ticks once when it
  // starts, and that tick must not count the count-in.
  HoldClock();
}

void Screen_HudStart::OnEnable() { InGameBars::HideBars(); }

void Screen_HudStart::Start() {
  // Repeats Awake's hold, so the clock is stopped here even if the flag was cleared in between.
  HoldClock();
  Invoke([this] { SetCinemticCamera(); }, 1.0f);
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Stop(SoundType::Win);
}

void Screen_HudStart::SetCinemticCamera() {
  if (KTSoundManager* sound = KTSoundManager::Instance()) sound->Play(SoundType::GameStart);
  if (text_Counter) text_Counter->text("3");
  StartCoroutine(StarCounter());
}

engine::Routine Screen_HudStart::StarCounter() {
  co_await engine::WaitForSecondsRealtime(1);
  --counterNumber_;
  // From 3, the first step writes 2 and sets Anim2, the second writes 1 and sets Anim1, and the
  // third reaches 0 and starts the run.
  if (counterNumber_ == 0) {
    InGameScreens::CarSounds(true);
    if (driveCamera) driveCamera->SetActive(true);
    if (cinematicCamera) cinematicCamera->SetActive(false);
    if (text_Counter) text_Counter->text("Go");
    if (GUIManager* gui = GUIManager::Instance()) gui->OpenScreenExplicitly(KTScreenName::Hud);
  } else {
    if (text_Counter) text_Counter->text(std::to_string(counterNumber_));
    engine::Transform* rig = cinematicCamera ? cinematicCamera->transform() : nullptr;
    engine::Transform* shots = rig && rig->childCount() > 0 ? rig->GetChild(0) : nullptr;
    if (engine::Animator* flyBy = shots ? shots->gameObject()->GetComponent<engine::Animator>() : nullptr) {
      flyBy->SetBool("Anim" + std::to_string(counterNumber_), true);
    }
  }
  // Opening the HUD has hidden this screen by the time the count is 0, so the chain ends here.
  // Without the check it would go on to -1.
  if (isActiveAndEnabled()) StartCoroutine(StarCounter());
}

void Screen_HudStart::DeclareLayout(engine::LayoutBinding<Screen_HudStart>& layout) {
  layout.Field("text_Counter", &Screen_HudStart::text_Counter);
}

}  // namespace game

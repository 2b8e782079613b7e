#pragma once
// The HUD of a run (screen Hud): the level's label, the clock written once
// per real second, the start message hidden half a second after the HUD
// shows, the run's coins, the pause button, and under the same panel the
// driving controls of the stored steering method, the boost button over its
// nitro gauge, the brake and the drag area with its hint. Each time it shows
// it asks for the banner, puts the time scale at 1, hides the bars and lets
// the clock count; when it goes, the banner goes and the bars come back.
// The car's speed shows in whole km/h, the unit the star times are driven in.
// Esc, a controller's Start, and the app losing the foreground pause a run
// that is under way.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Level;

class Screen_GameplayHUD : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> text_levelNumber;
  engine::Ref<engine::Text> text_levelTimer;
  // The start message, hidden 0.5 s after the HUD is shown.
  engine::Ref<engine::Text> text_goRace;
  // Coins picked up in this run (optional).
  engine::Ref<engine::Text> text_coins;
  // The car's speed in km/h (optional).
  engine::Ref<engine::Text> text_speed;

  void Button_PauseClicked();
  void HidGoText();
  engine::Routine PrintTimer();

  // "LEVEL: 01" for a level of a ladder at that position, "Free Mode".
  static std::string LevelLabel(const Level* level, int index);
  // A speed in km/h as the readout shows it: whole km/h, halves up; a
  // reading that is not a speed shows 0.
  static int SpeedShown(float kmh);

  // What its layout file binds and fills.
  static void DeclareLayout(engine::LayoutBinding<Screen_GameplayHUD>& layout);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Pause(bool feedback);
  void ShowCoins();
  void ShowSpeed();

  int32_t coinsShown_ = -1;
  int speedShown_ = -1;
};

}  // namespace game

#pragma once
// The attract demo (--demo): the game plays itself from the menu through
// the real screens, run after run, as a shop display or a trailer shows it.
// The autopilot drives; every other step is a tap on the screen's button,
// sent as a finger through the input state like a player's, after the
// screen has been on show for a moment. It plays on from the next level,
// now and then pauses and resumes, watches a video for double coins, goes
// home, takes both roads after a crash (the free revive, or no thanks and a
// restart) and closes the adverts the way a player does.
//
// Long-lived: made once, kept across scene loads. Each run it starts logs
// "Demo: run N" with the process's resident memory when it is known.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace game {

class AttractDemo : public engine::Behaviour {
 public:
  // Makes the demo and engages the autopilot; once per session.
  static void Begin();

  // Real seconds a screen is shown before the demo taps on.
  float dwellSeconds = 1.5f;
  // A run the autopilot has not finished by then is restarted.
  float giveUpSeconds = 240;

  int runs() const { return runs_; }

 protected:
  void Update() override;

 private:
  // The button to tap on the screen in front now, or "".
  std::string Choose(const std::string& scene, int screen);
  bool Tap(const std::string& name);
  void NewScreen(const std::string& scene, int screen);

  std::string scene_;
  int screen_ = -1;
  double shownAt_ = 0;
  double lastTap_ = 0;
  int runs_ = 0;
  int wins_ = 0;
  int crashes_ = 0;
  int stepOnScreen_ = 0;
  bool pausedThisRun_ = false;
  int finger_ = 2000;
};

}  // namespace game

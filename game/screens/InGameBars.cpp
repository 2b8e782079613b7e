#include "game/screens/InGameBars.h"

namespace game {

void InGameBars::HideBars() {}

void InGameBars::ShowBars() {}

void InGameBars::Retitle(const std::string& title) { (void)title; }

}  // namespace game

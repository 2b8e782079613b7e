#pragma once
// The names of the game's screens.
#include <cstdint>
#include <string_view>

namespace game {

enum class KTScreenName : int32_t {
  Main = 0,
  Garage = 1,
  ModeSelect = 2,
  LevelSelect = 3,
  Settings = 4,
  Hud = 6,
  Revive = 7,
  Win = 8,
  Lose = 9,
  Pause = 10,
  HudStart = 12,
  Avatar = 13,
  RatingPopUp = 15,
  GameLoader = 16,
};

const char* KTScreenNameText(KTScreenName name);
// Accepts the names above ("Main", "LevelSelect", ...).
bool ParseKTScreenName(std::string_view text, KTScreenName& out);

}  // namespace game

#pragma once
// The game's sound effects. There is no value 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class SoundType : int32_t {
  BUTTON = 1,
  Coins = 2,
  GameStart = 3,
  Fail = 4,
  Win = 5,
  LetsGo = 6,
  Star = 7,
  WinFire = 8,
};

// Every type, in value order.
inline constexpr SoundType kAllSoundTypes[] = {SoundType::BUTTON, SoundType::Coins, SoundType::GameStart,
                                               SoundType::Fail,   SoundType::Win,   SoundType::LetsGo,
                                               SoundType::Star,   SoundType::WinFire};

const char* SoundTypeText(SoundType type);
// Accepts the names above ("BUTTON", "Coins", ...).
bool ParseSoundType(std::string_view text, SoundType& out);
// "BUTTON, Coins, ...", for messages.
std::string SoundTypeNames();

}  // namespace game

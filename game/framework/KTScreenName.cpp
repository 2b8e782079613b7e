#include "game/framework/KTScreenName.h"

#include <array>
#include <utility>

namespace game {
namespace {
constexpr std::array<std::pair<KTScreenName, const char*>, 14> kNames{{
    {KTScreenName::Main, "Main"},
    {KTScreenName::Garage, "Garage"},
    {KTScreenName::ModeSelect, "ModeSelect"},
    {KTScreenName::LevelSelect, "LevelSelect"},
    {KTScreenName::Settings, "Settings"},
    {KTScreenName::Hud, "Hud"},
    {KTScreenName::Revive, "Revive"},
    {KTScreenName::Win, "Win"},
    {KTScreenName::Lose, "Lose"},
    {KTScreenName::Pause, "Pause"},
    {KTScreenName::HudStart, "HudStart"},
    {KTScreenName::Avatar, "Avatar"},
    {KTScreenName::RatingPopUp, "RatingPopUp"},
    {KTScreenName::GameLoader, "GameLoader"},
}};
}  // namespace

const char* KTScreenNameText(KTScreenName name) {
  for (const auto& [value, text] : kNames) {
    if (value == name) return text;
  }
  return "?";
}

bool ParseKTScreenName(std::string_view text, KTScreenName& out) {
  for (const auto& [value, name] : kNames) {
    if (text == name) {
      out = value;
      return true;
    }
  }
  return false;
}

}  // namespace game

/*
 * Both conversions read one constant table, so a screen's text and its parsed value cannot drift
 * apart.
 */
#include "game/framework/KTScreenName.h"

#include "game/framework/EnumNames.h"

namespace game {
namespace {
// The count must equal the number of rows. More rows do not compile; fewer leave entries with a
// null name, which Parse and List would read as text.
constexpr EnumNames<KTScreenName, 14> kNames{{{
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
}}};
}  // namespace

const char* KTScreenNameText(KTScreenName name) { return kNames.Text(name); }

bool ParseKTScreenName(std::string_view text, KTScreenName& out) { return kNames.Parse(text, out); }

}  // namespace game

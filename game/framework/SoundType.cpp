/*
 * Converts sound types to and from text through one table, so the names written out, accepted and
 * listed all come from the same rows.
 */
#include "game/framework/SoundType.h"

#include "game/framework/EnumNames.h"

namespace game {
namespace {
// The 8 is the row count; a further row needs it raised.
constexpr EnumNames<SoundType, 8> kNames{{{
    {SoundType::BUTTON, "BUTTON"},
    {SoundType::Coins, "Coins"},
    {SoundType::GameStart, "GameStart"},
    {SoundType::Fail, "Fail"},
    {SoundType::Win, "Win"},
    {SoundType::LetsGo, "LetsGo"},
    {SoundType::Star, "Star"},
    {SoundType::WinFire, "WinFire"},
}}};
}  // namespace

const char* SoundTypeText(SoundType type) { return kNames.Text(type); }
bool ParseSoundType(std::string_view text, SoundType& out) { return kNames.Parse(text, out); }
std::string SoundTypeNames() { return kNames.List(); }

}  // namespace game

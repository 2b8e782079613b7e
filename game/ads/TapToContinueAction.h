#pragma once
// What to run after an interstitial, when the player taps continue on the
// game loader: in the game always a scene load. Empty means none.
#include <functional>

namespace game {

using TapToContinueAction = std::function<void()>;

}  // namespace game

#pragma once
// Fits its object's rectangle to the screen's safe area (clear of notches
// and rounded corners), so bars anchored inside it stay visible.
#include "engine/core/Behaviour.h"

namespace engine {

class SafeArea : public Behaviour {};

}  // namespace engine

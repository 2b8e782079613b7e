#pragma once
// Clips its object's children to its rectangle: the renderer cuts them off
// and pointers outside it reach none of them (the off-screen pages of a
// scroll view take no taps).
#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {};

}  // namespace engine

#pragma once
// One colour type for the whole engine.
#include "engine/core/Color.h"

#pragma once
// Marks the root of a panel built from a layout file, so a reload can find
// what to rebuild.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class LayoutPanel : public Component {
 public:
  std::string key;  // "<Scene>/<Panel>"
};

}  // namespace engine

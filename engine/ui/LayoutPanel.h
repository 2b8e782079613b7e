#pragma once
// Marks the root of a panel built from a layout file, so a reload can find
// what to rebuild.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class LayoutPanel : public Component {
 public:
  std::string key;  // "<Scene>/<Panel>"
  // What the scene builder set up beyond the file, run again on a rebuild.
  std::function<void(GameObject*)> wire;
};

}  // namespace engine

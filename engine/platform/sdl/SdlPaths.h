#pragma once
// Per-user folders from SDL, usable before (and without) a window.
#include <filesystem>

namespace engine {

class SdlPaths {
 public:
  // The per-user preference folder for this game ("" when SDL has none).
  static std::filesystem::path PreferencePath(const char* organisation, const char* application);
};

}  // namespace engine

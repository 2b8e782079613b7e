#pragma once
// Every layout of the game, read and checked at start-up from
// layouts/<Scene>/<Panel>.json under the asset root, with the theme
// (layouts/theme.json). Scene builders build panels from it by key
// ("<Scene>/<Panel>"); a windowed run's F5 reloads one scene's files, and a
// broken file then keeps the old layouts.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

class LayoutDocument;

class LayoutLibrary {
 public:
  // Registers the engine's widgets, reads the theme and every layout. False
  // with the first fault's message (file, element path, field); nothing of
  // what was loaded before changes then.
  static bool Load(const std::filesystem::path& assetsRoot, std::string& error);
  // The theme and the layouts of these scene folders again, all or nothing.
  static bool Reload(const std::filesystem::path& assetsRoot, const std::vector<std::string>& scenes,
                     std::string& error);

  static std::shared_ptr<const LayoutDocument> Find(std::string_view key);
  // Keys of one scene's layouts (all scenes' when empty), sorted.
  static std::vector<std::string> Keys(std::string_view scene = {});
  // Layout `key` built under `parent`, its root marked with a LayoutPanel;
  // null and one log line when there is no such layout. `wire` sets up what
  // lies outside the file (references to the scene's other objects); it
  // runs before any creation code, and again when the panel is rebuilt.
  static GameObject* Build(std::string_view key, Transform* parent,
                           std::function<void(GameObject*)> wire = nullptr);
  static void Clear();
};

}  // namespace engine

/*
 * Holds the process-wide map of checked layouts by key and builds panels from it. Load and Reload
 * read everything into local objects first, and touch the shared theme and map once the whole read
 * has succeeded. Access to the map goes through one mutex. Load also registers the widgets, a step
 * Reload does not repeat.
 */
#include "engine/ui/LayoutLibrary.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/LayoutPanel.h"
#include "engine/ui/LayoutTheme.h"
#include "engine/ui/LayoutWidgets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Documents = std::map<std::string, std::shared_ptr<const LayoutDocument>, std::less<>>;

// A function-local static is created at first use, so callers do not depend on the order in which
// globals are initialised.
std::mutex& LibraryMutex() {
  static std::mutex mutex;
  return mutex;
}
Documents& TheDocuments() {
  static Documents documents;
  return documents;
}

// The theme and the layouts of `scenes` (every scene when empty), read with
// that theme; false at the first fault.
bool ReadAll(const fs::path& assetsRoot, const std::vector<std::string>& scenes, LayoutTheme& theme, Documents& out,
             std::string& error) {
  const fs::path folder = assetsRoot / "layouts";
  // The theme comes first because every document is parsed against it; the one being read is used
  // here, not the current one.
  if (!LayoutTheme::Load((folder / "theme.json").string(), "layouts/theme.json", theme, error)) return false;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator sceneDir(folder, ec), end; !ec && sceneDir != end; sceneDir.increment(ec)) {
    if (!sceneDir->is_directory()) continue;
    const std::string scene = sceneDir->path().filename().string();
    if (!scenes.empty() && std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) continue;
    for (fs::directory_iterator file(sceneDir->path(), ec); !ec && file != end; file.increment(ec)) {
      if (file->path().extension() == ".json") files.push_back(file->path());
    }
  }
  if (ec) {
    error = "layouts: cannot be listed (" + ec.message() + ")";
    return false;
  }
  // Directory order is unspecified; sorting makes the first reported fault the same from run to
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // The folder and the stem form the key: layouts/MainMenu/Screen_Garage.json becomes
    // "MainMenu/Screen_Garage".
    const std::string key = file.parent_path().filename().string() + "/" + file.stem().string();
    auto doc = LayoutDocument::Load(file, key, "layouts/" + key + ".json", theme, error);
    if (!doc) return false;
    out[key] = std::move(doc);
  }
  return true;
}

}  // namespace

bool LayoutLibrary::Load(const fs::path& assetsRoot, std::string& error) {
  LayoutWidgets::Register();
  LayoutTheme theme;
  Documents documents;
  if (!ReadAll(assetsRoot, {}, theme, documents, error)) return false;
  LayoutTheme::Use(std::move(theme));
  std::lock_guard lock(LibraryMutex());
  TheDocuments() = std::move(documents);
  return true;
}

bool LayoutLibrary::Reload(const fs::path& assetsRoot, const std::vector<std::string>& scenes, std::string& error) {
  LayoutTheme theme;
  Documents documents;
  if (!ReadAll(assetsRoot, scenes, theme, documents, error)) return false;
  LayoutTheme::Use(std::move(theme));
  std::lock_guard lock(LibraryMutex());
  Documents& all = TheDocuments();
  // Drops the reloaded scenes' old entries before the new ones go in, so a layout whose file was
  // deleted disappears too. The scene is the part of the key before the slash.
  std::erase_if(all, [&](const auto& entry) {
    const std::string scene = entry.first.substr(0, entry.first.find('/'));
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
  });
  for (auto& [key, doc] : documents) all[key] = std::move(doc);
  return true;
}

std::shared_ptr<const LayoutDocument> LayoutLibrary::Find(std::string_view key) {
  std::lock_guard lock(LibraryMutex());
  // The map's transparent comparator allows this lookup by string_view without building a string.
  auto it = TheDocuments().find(key);
  // The caller gets shared ownership, so a document it holds outlives a later Reload or Clear.
  return it == TheDocuments().end() ? nullptr : it->second;
}

std::vector<std::string> LayoutLibrary::Keys(std::string_view scene) {
  std::lock_guard lock(LibraryMutex());
  std::vector<std::string> keys;
  // The slash keeps scene "Main" from matching "MainMenu/..."; an empty prefix matches every key.
  // The sorted result comes from the map's own order.
  const std::string prefix = scene.empty() ? "" : std::string(scene) + "/";
  for (const auto& [key, doc] : TheDocuments()) {
    if (key.starts_with(prefix)) keys.push_back(key);
  }
  return keys;
}

GameObject* LayoutLibrary::Build(std::string_view key, Transform* parent, std::function<void(GameObject*)> wire) {
  auto doc = Find(key);
  if (!doc) {
    Debug::LogError("Layout: there is no layout '" + std::string(key) + "'");
    return nullptr;
  }
  World& world = World::Current();
  // Building, marking and wiring all happen between BeginConstruction and EndConstruction, which
  // is how `wire` gets ahead of the creation code.
  world.BeginConstruction(parent ? parent->gameObject()->scene() : nullptr);
  GameObject* root = LayoutBuilder::Build(doc, parent);
  auto* panel = root->AddComponent<LayoutPanel>();
  panel->key = doc->key;
  panel->wire = std::move(wire);
  // Calls the panel's copy, because the parameter was moved from on the line before.
  if (panel->wire) panel->wire(root);
  world.EndConstruction();
  return root;
}

void LayoutLibrary::Clear() {
  std::lock_guard lock(LibraryMutex());
  TheDocuments().clear();
}

}  // namespace engine

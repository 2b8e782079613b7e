#pragma once
// One layout file, read and checked: a tree of named elements, each with
// its rectangle (anchors, pivot, position and size in the 1920x1080
// reference units), its active flag, whether it is a template, and its
// components with their authored values already turned into setters.
//
// File format (assets/layouts/<Scene>/<Panel>.json), one element:
//   { "name": "Window",                       // the root defaults to the file's name
//     "rect": { "anchor": "center", "size": [1100, 640], "position": [0, 40] },
//     "active": true, "template": false,
//     "components": { "Image": { "color": "panel" }, ... },
//     "children": [ ... ] }
// A missing rect covers the parent. Anchors are [x, y], or a name: center,
// top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight,
// stretch, stretchTop, stretchBottom, stretchLeft, stretchRight; or give
// anchorMin and anchorMax. A template element is built inactive; code makes
// copies of it through a Prefab field.
//
// Element paths (references and button arguments) start with an element's
// name, looked for first among the holder and its ancestors, then below the
// holder, then anywhere in the file (it must be unique where it is found);
// further segments name children ("Title/Text").
//
// Errors name the file, the element's path and the field:
//   "layouts/MainMenu/Screen_Garage.json: Garage/Button_Buy: Button.onClick: no handler 'Button_BuyClicked' on Screen_Garage"
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/ui/LayoutComponentType.h"

namespace engine {

class LayoutTheme;

class LayoutDocument {
 public:
  struct ElementRect {
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{0, 0};
  };
  struct ComponentSpec {
    const LayoutComponentType* type = nullptr;
    std::vector<LayoutSetter> setters;
  };
  struct Element {
    std::string name;
    std::string path;  // from the root, '/'-separated, the root's name first
    int parent = -1;
    std::vector<int> children;
    ElementRect rect;
    bool active = true;
    bool isTemplate = false;
    int templateRoot = -1;  // the template it is part of (itself included), or -1
    std::vector<ComponentSpec> components;
  };

  std::string key;   // "<Scene>/<Panel>"
  std::string file;  // as messages name it
  std::vector<Element> elements;  // pre-order; the root first

  // Reads and checks a file; null with the message on any fault.
  static std::shared_ptr<LayoutDocument> Load(const std::filesystem::path& path, const std::string& key,
                                              const std::string& displayName, const LayoutTheme& theme,
                                              std::string& error);
  // The same from text; `rootName` names a root without a name of its own.
  static std::shared_ptr<LayoutDocument> Parse(const std::string& text, const std::string& key,
                                               const std::string& displayName, const std::string& rootName,
                                               const LayoutTheme& theme, std::string& error);

  // Index of the element an authored path names from `from` (see above), or
  // -1 with the reason in `error`.
  int ResolvePath(const std::string& path, int from, std::string& error) const;
  // The nearest element from `from` upwards whose components include a
  // binding target (of type `typeName` when given), and that component's type.
  int FindBindingTarget(int from, const std::string& typeName, const LayoutComponentType** type) const;
  bool IsInside(int element, int ancestor) const;

 private:
  bool ReadElement(const nlohmann::ordered_json& json, int parent, const std::string& defaultName,
                   std::string& error);
  bool ReadComponents(const LayoutTheme& theme, std::string& error);
  std::string Where(int element) const { return file + ": " + elements[static_cast<size_t>(element)].path; }

  std::vector<const nlohmann::ordered_json*> componentJson_;  // per element, while parsing
};

}  // namespace engine

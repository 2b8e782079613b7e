#pragma once
// What a layout field's parser is given while a file is read: the field's
// place, for messages and for element paths (resolved from the element
// holding the field), and the theme; and what its setter is given when the
// layout is built: the built objects.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class LayoutDocument;
class LayoutTheme;

// The objects of one build, by element index (null where an element was not
// part of the build: outside the template being instantiated).
struct LayoutBuild {
  std::shared_ptr<const LayoutDocument> document;
  std::vector<GameObject*> objects;
};

using LayoutSetter = std::function<void(Component&, const LayoutBuild&)>;

// What a field's parser is given: the value's place (for messages and for
// element paths, which are resolved from the element holding the field).
class LayoutFieldContext {
 public:
  LayoutFieldContext(const LayoutDocument& document, const LayoutTheme& theme, int element, std::string field,
                     const nlohmann::ordered_json& components)
      : document(document), theme(theme), element(element), field(std::move(field)), components(components) {}
  const LayoutDocument& document;
  const LayoutTheme& theme;
  const int element;
  const std::string field;  // "Component.field"
  // The element's authored components, for fields that depend on others
  // (a style fills only what the file leaves out).
  const nlohmann::ordered_json& components;

  // Whether the element's file sets `component.field` itself.
  bool Authored(const std::string& component, const std::string& fieldName) const;

  // Records the message for this field; always false.
  bool Fail(const std::string& message);
  const std::string& error() const { return error_; }
  // The element an authored path names, or -1 with the message recorded.
  // Paths from inside a template stay inside it; other paths may not reach
  // into one.
  int Resolve(const nlohmann::ordered_json& value);
  // The same for a path that must name a template element.
  int ResolveTemplate(const nlohmann::ordered_json& value);
  // Whether the element carries a component that is a `type`.
  bool ElementProvides(int target, std::type_index type) const;

 private:
  std::string error_;
};

}  // namespace engine

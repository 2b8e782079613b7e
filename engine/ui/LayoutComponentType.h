#pragma once
// How layouts know components: each component type a layout file may name
// ("Image", "Button", "Screen_RatingPopUp", ...) is registered once under
// that name with the fields a file may set and, for screens and bars, the
// handlers its buttons may call by name. The engine registers its widgets;
// the game registers its screens (see LayoutBinding for the small table a
// screen class writes).
//
// A field's parser reads the authored value when the file is loaded, checks
// it (types, theme names, sprites, element paths) and returns the setter
// that applies it to a built component. So a broken file is refused whole at
// load, and building is only applying.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutFieldContext.h"

namespace engine {

using LayoutFieldParser =
    std::function<bool(const nlohmann::ordered_json& value, LayoutFieldContext& context, LayoutSetter& setter)>;

// The one argument a button's binding passes.
enum class LayoutArgType { None, Int, Float, Element };
const char* LayoutArgTypeName(LayoutArgType type);

struct LayoutArg {
  LayoutArgType type = LayoutArgType::None;
  int i = 0;
  float f = 0;
  GameObject* element = nullptr;
};

struct LayoutHandler {
  LayoutArgType arg = LayoutArgType::None;
  std::function<void(Component&, const LayoutArg&)> call;
};

class LayoutComponentType {
 public:
  std::string name;
  std::function<Component*(GameObject&)> add;
  std::function<Component*(const GameObject&)> find;
  // The classes its components are (itself and the bases that references
  // may ask for: a Ref<Graphic> may name an element with an Image).
  std::vector<std::type_index> provides;
  std::map<std::string, LayoutFieldParser, std::less<>> fields;
  std::map<std::string, LayoutHandler, std::less<>> handlers;

  bool Provides(std::type_index type) const;
  // Buttons below it bind to it: it declares handlers.
  bool isBindingTarget() const { return !handlers.empty(); }

  // A new type under `name`, replacing one registered before.
  static LayoutComponentType& Register(std::string name);
  static const LayoutComponentType* Find(std::string_view name);
  static std::vector<const LayoutComponentType*> All();
};

}  // namespace engine

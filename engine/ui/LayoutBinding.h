#pragma once
// The table a screen or bar class writes once so layouts can fill its
// fields and bind its buttons by name:
//
//   void Screen_RatingPopUp::DeclareLayout(engine::LayoutBinding<Screen_RatingPopUp>& layout) {
//     layout.Handler("Button_StarClicked", &Screen_RatingPopUp::Button_StarClicked);  // takes an int
//     layout.Handler("Button_SubmitClicked", &Screen_RatingPopUp::Button_SubmitClicked);
//     layout.Field("stars", &Screen_RatingPopUp::stars);  // element paths
//   }
//
// and registers the class under its name: RegisterLayoutComponent<Screen_RatingPopUp>("Screen_RatingPopUp").
// A handler's argument type comes from its signature: none, int, float or
// GameObject* (an element path). A field's kind comes from its type: bool,
// int, float, std::string, Color, Vector2, shared_ptr<Sprite> (a sprite
// name), shared_ptr<Font>, Ref<GameObject>, Ref<Transform>,
// Ref<RectTransform> or Ref<Component type> (an element path), Prefab (the
// path of a template element), or a std::vector of any of them (a list).
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutComponentType.h"
#include "engine/ui/LayoutTheme.h"
#include "engine/ui/LayoutValues.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Applies a parsed value to a member at build time.
template <typename M>
using LayoutAssign = std::function<void(M&, const LayoutBuild&)>;

template <typename M>
struct LayoutValue;

template <typename M>
  requires std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, float> ||
           std::is_same_v<M, std::string> || std::is_same_v<M, Color> || std::is_same_v<M, Vector2> ||
           std::is_same_v<M, std::shared_ptr<Sprite>> || std::is_same_v<M, std::shared_ptr<Font>>
struct LayoutValue<M> {
  static bool Parse(const nlohmann::ordered_json& v, LayoutFieldContext& c, LayoutAssign<M>& out) {
    M value{};
    bool ok = false;
    if constexpr (std::is_same_v<M, bool>) ok = LayoutValues::Bool(v, c, value);
    if constexpr (std::is_same_v<M, int>) ok = LayoutValues::Int(v, c, value);
    if constexpr (std::is_same_v<M, float>) ok = LayoutValues::Float(v, c, value);
    if constexpr (std::is_same_v<M, std::string>) ok = LayoutValues::String(v, c, value);
    if constexpr (std::is_same_v<M, Color>) ok = LayoutValues::Colour(v, c, value);
    if constexpr (std::is_same_v<M, Vector2>) ok = LayoutValues::Vec2(v, c, value);
    if constexpr (std::is_same_v<M, std::shared_ptr<Sprite>>) ok = LayoutValues::SpriteNamed(v, c, value);
    if constexpr (std::is_same_v<M, std::shared_ptr<Font>>) ok = LayoutValues::FontNamed(v, c, value);
    if (!ok) return false;
    out = [value](M& member, const LayoutBuild&) { member = value; };
    return true;
  }
};

// A reference by element path: the object, its transform, or a component on it.
template <typename T>
struct LayoutValue<Ref<T>> {
  static bool Parse(const nlohmann::ordered_json& v, LayoutFieldContext& c, LayoutAssign<Ref<T>>& out) {
    const int index = c.Resolve(v);
    if (index < 0) return false;
    if constexpr (!std::is_same_v<T, GameObject> && !std::is_base_of_v<Transform, T>) {
      if (!c.ElementProvides(index, std::type_index(typeid(T)))) {
        return c.Fail("'" + v.get<std::string>() + "' has no component of the type this field needs");
      }
    }
    out = [index](Ref<T>& member, const LayoutBuild& build) {
      GameObject* go = build.objects[static_cast<size_t>(index)];
      if (!go) return;
      if constexpr (std::is_same_v<T, GameObject>) {
        member = Ref<T>(go);
      } else if constexpr (std::is_base_of_v<Transform, T>) {
        member = Ref<T>(dynamic_cast<T*>(go->transform()));
      } else {
        member = Ref<T>(go->GetComponent<T>());
      }
    };
    return true;
  }
};

template <>
struct LayoutValue<Prefab> {
  static bool Parse(const nlohmann::ordered_json& v, LayoutFieldContext& c, LayoutAssign<Prefab>& out) {
    const int index = c.ResolveTemplate(v);
    if (index < 0) return false;
    out = [index](Prefab& member, const LayoutBuild& build) {
      member = LayoutValues::TemplatePrefab(build.document, index);
    };
    return true;
  }
};

template <typename M>
struct LayoutValue<std::vector<M>> {
  static bool Parse(const nlohmann::ordered_json& v, LayoutFieldContext& c, LayoutAssign<std::vector<M>>& out) {
    if (!v.is_array()) return c.Fail("expected a list");
    std::vector<LayoutAssign<M>> items;
    for (const auto& item : v) {
      LayoutAssign<M> one;
      if (!LayoutValue<M>::Parse(item, c, one)) return false;
      items.push_back(std::move(one));
    }
    out = [items](std::vector<M>& member, const LayoutBuild& build) {
      member.assign(items.size(), M{});
      for (size_t i = 0; i < items.size(); ++i) items[i](member[i], build);
    };
    return true;
  }
};

template <typename T>
class LayoutBinding {
 public:
  using Target = T;
  explicit LayoutBinding(LayoutComponentType& type) : type_(type) {}

  LayoutBinding& Handler(const std::string& name, void (T::*fn)()) {
    return Add(name, LayoutArgType::None, [fn](T& t, const LayoutArg&) { (t.*fn)(); });
  }
  LayoutBinding& Handler(const std::string& name, void (T::*fn)(int)) {
    return Add(name, LayoutArgType::Int, [fn](T& t, const LayoutArg& a) { (t.*fn)(a.i); });
  }
  LayoutBinding& Handler(const std::string& name, void (T::*fn)(float)) {
    return Add(name, LayoutArgType::Float, [fn](T& t, const LayoutArg& a) { (t.*fn)(a.f); });
  }
  LayoutBinding& Handler(const std::string& name, void (T::*fn)(GameObject*)) {
    return Add(name, LayoutArgType::Element, [fn](T& t, const LayoutArg& a) { (t.*fn)(a.element); });
  }

  // A field filled from the file by its type (see the top of this file).
  template <typename M, typename C>
    requires std::is_base_of_v<C, T>
  LayoutBinding& Field(const std::string& name, M C::*member) {
    type_.fields[name] = [member](const nlohmann::ordered_json& v, LayoutFieldContext& c, LayoutSetter& setter) {
      LayoutAssign<M> assign;
      if (!LayoutValue<M>::Parse(v, c, assign)) return false;
      setter = [member, assign](Component& component, const LayoutBuild& build) {
        assign(static_cast<C&>(static_cast<T&>(component)).*member, build);
      };
      return true;
    };
    return *this;
  }

  // A field read by the class's own parser (an enumeration of the game's,
  // a property): `parse(value, context, assign)` checks the value and sets
  // `assign` to what applies it.
  LayoutBinding& Custom(const std::string& name,
                        std::function<bool(const nlohmann::ordered_json&, LayoutFieldContext&,
                                           std::function<void(T&, const LayoutBuild&)>&)>
                            parse) {
    type_.fields[name] = [parse](const nlohmann::ordered_json& v, LayoutFieldContext& c, LayoutSetter& setter) {
      std::function<void(T&, const LayoutBuild&)> apply;
      if (!parse(v, c, apply)) return false;
      setter = [apply](Component& component, const LayoutBuild& build) { apply(static_cast<T&>(component), build); };
      return true;
    };
    return *this;
  }

  LayoutComponentType& type() { return type_; }

  // Other classes a reference to this component may be declared as.
  template <typename Base>
  LayoutBinding& Is() {
    static_assert(std::is_base_of_v<Base, T>);
    type_.provides.emplace_back(typeid(Base));
    return *this;
  }

 private:
  template <typename Fn>
  LayoutBinding& Add(const std::string& name, LayoutArgType arg, Fn fn) {
    type_.handlers[name] = {arg, [fn](Component& c, const LayoutArg& a) { fn(static_cast<T&>(c), a); }};
    return *this;
  }

  LayoutComponentType& type_;
};

// Registers T under `name`: layouts may add it to an element, and fill and
// bind what its static DeclareLayout(LayoutBinding<T>&) declares, if it has one.
template <typename T>
LayoutBinding<T> RegisterLayoutComponent(const std::string& name) {
  LayoutComponentType& type = LayoutComponentType::Register(name);
  type.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
  type.find = [](const GameObject& go) -> Component* { return go.GetComponent<T>(); };
  type.provides = {std::type_index(typeid(T))};
  LayoutBinding<T> binding(type);
  if constexpr (requires { T::DeclareLayout(binding); }) T::DeclareLayout(binding);
  return binding;
}

}  // namespace engine

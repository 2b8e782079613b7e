/*
 * Declares the UI components a layout may use, with the fields each one accepts. Every field has
 * two phases: its parser runs while the document is read, checks the JSON and resolves names, and
 * leaves a closure holding the finished value; that closure runs when the component is built.
 * Values that depend on other fields are looked up in the element's JSON, so the order in which
 * fields are written does not matter for them. Event bindings are checked against the document at
 * load, but find their target by walking up the live objects each time the event fires.
 */
#include "engine/layout/LayoutWidgets.h"

#include <algorithm>
#include <regex>
#include <string>

#include "engine/core/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ReferenceFit.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;
using V = LayoutValues;

// The second phase of a field: sets an already checked value on the built component. LayoutBuild
// gives access to the built objects by element index.
template <typename T>
using Apply = std::function<void(T&, const LayoutBuild&)>;

// A field read by `read` into a value of type M, then handed to `set`.
template <typename T, typename M, typename Read, typename Set>
void Prop(LayoutBinding<T>& b, const std::string& name, Read read, Set set) {
  // Only set and the parsed value are copied into the closure. The JSON, the context and read are
  // needed just for the parsing phase.
  b.Custom(name, [read, set](const Json& v, LayoutFieldContext& c, Apply<T>& out) {
    M value{};
    if (!read(v, c, value)) return false;
    out = [set, value](T& t, const LayoutBuild&) { set(t, value); };
    return true;
  });
}

// The setter receives an int that callers cast straight to an enum, so the list of names has to
// follow the order of that enum's values.
template <typename T, typename Set>
void Choice(LayoutBinding<T>& b, const std::string& name, std::vector<const char*> names, Set set) {
  Prop<T, int>(
      b, name, [names](const Json& v, LayoutFieldContext& c, int& out) { return V::Choice(v, c, names, out); }, set);
}

// Shared by texts and layout groups, both of which cast the choice to TextAnchor. Reordering this
// list would change the meaning of existing layouts.
const std::vector<const char*> kAlignments = {"upperLeft",  "upperCenter",  "upperRight", "middleLeft", "middleCenter",
                                              "middleRight", "lowerLeft", "lowerCenter", "lowerRight"};

// ---- bindings -----------------------------------------------------------------

struct Binding {
  std::string handler;
  // Judged from the way the literal is written alone; whether the handler accepts it is decided in
  // ResolveBinding.
  LayoutArgType given = LayoutArgType::None;
  // The text between the parentheses without surrounding spaces. It is empty for both "Handler"
  // and "Handler()".
  std::string literal;
};

// Splits the text into a handler name and an optional argument. " Open( 3 ) " gives the handler
// Open and the Int literal "3", "Zoom(1.5)" a Float, and "Show(Panel/Icon)" an Element. No
// document lookup takes place yet.
bool ParseBinding(const Json& v, LayoutFieldContext& c, Binding& out) {
  // The argument may not contain parentheses, and the lazy group leaves trailing spaces outside
  // the capture. The patterns are static so that each is compiled once.
  static const std::regex form(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:\(\s*([^()]*?)\s*\))?\s*$)");
  static const std::regex integer(R"(^-?[0-9]+$)");
  // Needs a decimal point or an exponent, so "2.", ".5" and "1e3" are Float while "3" stays an
  // Int.
  static const std::regex real(R"(^-?([0-9]+\.[0-9]*|\.[0-9]+|[0-9]+(\.[0-9]*)?[eE][-+]?[0-9]+)$)");
  if (!v.is_string()) return c.Fail("expected a binding: \"Handler\" or \"Handler(argument)\"");
  std::smatch m;
  const std::string text = v.get<std::string>();
  if (!std::regex_match(text, m, form)) return c.Fail("'" + text + "' is not a binding: \"Handler\" or \"Handler(argument)\"");
  out.handler = m[1].str();
  out.literal = m[2].str();
  // Whatever is not written as a number is taken for an element path; a wrong one is noticed only
  // when it is resolved.
  out.given = out.literal.empty()                      ? LayoutArgType::None
              : std::regex_match(out.literal, integer) ? LayoutArgType::Int
              : std::regex_match(out.literal, real)    ? LayoutArgType::Float
                                                       : LayoutArgType::Element;
  return true;
}

// The component type the binding calls, checked against the handler's
// argument; `fromWidget`: the widget passes the argument itself (a slider's value).
bool ResolveBinding(LayoutFieldContext& c, const std::string& targetType, const Binding& b, LayoutArgType fromWidget,
                    const LayoutComponentType*& type, const LayoutHandler*& handler, LayoutArg& arg, int& argElement) {
  // Checked first so that a misspelt type gets its own message instead of being reported as not
  // found above the element.
  if (!targetType.empty() && !LayoutComponentType::Find(targetType)) {
    return c.Fail("no component type '" + targetType + "' to bind to");
  }
  // The search begins at the element itself and fills in type. It sees the components of all
  // elements, because their types are recorded before any field is parsed.
  if (c.document.FindBindingTarget(c.element, targetType, &type) < 0) {
    return c.Fail(targetType.empty() ? "no screen or bar above the element declares handlers"
                                     : "no " + targetType + " on the element or above it");
  }
  auto it = type->handlers.find(b.handler);
  if (it == type->handlers.end()) return c.Fail("no handler '" + b.handler + "' on " + type->name);
  if (fromWidget != LayoutArgType::None && b.given != LayoutArgType::None) {
    return c.Fail("the widget passes its own value; write the handler's name alone");
  }
  handler = &it->second;
  // A widget that sends its own value decides the argument type, so a slider binding counts as
  // Float although nothing is written in it.
  const LayoutArgType given = fromWidget != LayoutArgType::None && b.given == LayoutArgType::None ? fromWidget : b.given;
  // An Int literal may serve a Float handler: "Zoom(2)" passes 2.0. The reverse is refused, so
  // "Page(2.5)" fails if Page takes an Int.
  const bool widens = handler->arg == LayoutArgType::Float && given == LayoutArgType::Int;
  if (handler->arg != given && !widens) {
    return c.Fail(b.handler + " takes " + LayoutArgTypeName(handler->arg) + ", the binding gives " +
                  (b.literal.empty() ? std::string(LayoutArgTypeName(given)) : "'" + b.literal + "'"));
  }
  arg.type = handler->arg;
  argElement = -1;
  if (given == LayoutArgType::Int) {
    arg.i = std::stoi(b.literal);
    // Both members are filled, so the widened case finds its value in f.
    arg.f = static_cast<float>(arg.i);
  } else if (given == LayoutArgType::Float && fromWidget == LayoutArgType::None) {
    arg.f = std::stof(b.literal);
  } else if (given == LayoutArgType::Element) {
    argElement = c.Resolve(Json(b.literal));
    if (argElement < 0) return false;
  }
  return true;
}

// Calls the handler on the nearest component of `type` from `from` upwards.
// Looked up at the call, so a template's copy finds the screen it was put under.
void Call(const LayoutComponentType* type, const LayoutHandler& handler, const std::string& name, GameObject* from,
          LayoutArg arg) {
  // Starts with the object itself, matching the order used by FindBindingTarget at load time.
  for (Transform* t = from->transform(); t; t = t->parent()) {
    if (Component* target = type->find(*t->gameObject())) {
      handler.call(*target, arg);
      return;
    }
  }
  // Reached when no object on the way up carries the type, for instance because the widget now
  // sits under another parent. The event is then dropped.
  Debug::LogError("Layout: " + from->name() + " has no " + type->name + " above it for " + name);
}

// A binding field of a widget whose event fires with `Args`.
template <typename T, typename... Args>
void BindingField(LayoutBinding<T>& b, const std::string& name, UiEvent<Args...> T::*event, LayoutArgType fromWidget,
                  bool checkName) {
  b.Custom(name, [event, fromWidget, checkName, name](const Json& v, LayoutFieldContext& c, Apply<T>& out) {
    Binding binding;
    if (!ParseBinding(v, c, binding)) return false;
    std::string targetType;
    // Cuts "Button.onClick" down to "Button", the key under which the widget's other fields stand
    // in the element's components.
    const std::string widget = c.field.substr(0, c.field.find('.'));
    // The target is read straight from the JSON rather than from a parsed field, so it may be
    // written before or after the binding.
    if (const auto it = c.components.find(widget); it != c.components.end() && it->contains("target")) {
      if (!(*it)["target"].is_string()) return c.Fail("target: expected a component type name");
      targetType = (*it)["target"].get<std::string>();
    }
    const LayoutComponentType* type = nullptr;
    const LayoutHandler* handler = nullptr;
    LayoutArg arg;
    int argElement = -1;
    if (!ResolveBinding(c, targetType, binding, fromWidget, type, handler, arg, argElement)) return false;
    const std::string& element = c.document.elements[static_cast<size_t>(c.element)].name;
    const std::string suffix = "Clicked";
    // With checkName, a handler called PlayClicked requires the element to be called Play. A
    // handler named just Clicked has nothing before the suffix and is exempt, as are names with
    // another ending.
    if (checkName && binding.handler.size() > suffix.size() && binding.handler.ends_with(suffix) &&
        element != binding.handler.substr(0, binding.handler.size() - suffix.size())) {
      return c.Fail("a button bound to " + binding.handler + " is named " +
                    binding.handler.substr(0, binding.handler.size() - suffix.size()) + ", not " + element);
    }
    const std::string handlerName = binding.handler;
    // A copy: a type registered again (a second load) rebuilds its table.
    const LayoutHandler call = *handler;
    // Runs once for each built widget. Everything it needs is captured by value, since the parsing
    // context no longer exists by then.
    out = [event, type, call, handlerName, arg, argElement](T& widgetRef, const LayoutBuild& build) {
      GameObject* self = widgetRef.gameObject();
      // The argument was resolved to an index in the document, and only the build knows which
      // object was made for it. Without an element argument this stays null.
      Ref<GameObject> argObject(argElement >= 0 ? build.objects[static_cast<size_t>(argElement)] : nullptr);
      (widgetRef.*event)
          .AddListener(
              [type, call, handlerName, arg, argObject, self](Args... values) {
                // Each event works on a fresh copy, so the prepared argument keeps its literal.
                // Events with a value overwrite f with it; those without arguments leave f alone.
                LayoutArg a = arg;
                a.element = argObject.Get();
                ((a.f = static_cast<float>(values)), ...);
                Call(type, call, handlerName, self, a);
              },
              &widgetRef);
    };
    return true;
  });
}

// ---- widgets ------------------------------------------------------------------

void GraphicFields(auto& b) {
  using T = typename std::remove_reference_t<decltype(b)>::Target;
  // T comes from the binding, so the same registrations serve both images and texts.
  Prop<T, Color>(b, "color", V::Colour, [](T& t, Color v) { t.color = v; });
  Prop<T, bool>(b, "raycastTarget", V::Bool, [](T& t, bool v) { t.raycastTarget = v; });
}

// The three choice lists in here are cast to Image enums by position, so a new entry has to match
// the enum's order.
void RegisterImage() {
  auto b = RegisterLayoutComponent<Image>("Image").Is<Graphic>();
  GraphicFields(b);
  Prop<Image, std::shared_ptr<Sprite>>(b, "sprite", V::SpriteNamed, [](Image& t, const std::shared_ptr<Sprite>& v) {
    t.sprite(v);
  });
  Choice(b, "type", {"simple", "sliced", "filled"}, [](Image& t, int v) { t.type = static_cast<Image::Type>(v); });
  Choice(b, "fillMethod", {"horizontal", "vertical", "radial90", "radial180", "radial360"},
         [](Image& t, int v) { t.fillMethod = static_cast<Image::FillMethod>(v); });
  Prop<Image, int>(b, "fillOrigin", V::Int, [](Image& t, int v) { t.fillOrigin = v; });
  Prop<Image, bool>(b, "fillClockwise", V::Bool, [](Image& t, bool v) { t.fillClockwise = v; });
  Prop<Image, float>(b, "fillAmount", V::Float, [](Image& t, float v) { t.fillAmount(v); });
  Prop<Image, bool>(b, "fillCenter", V::Bool, [](Image& t, bool v) { t.fillCenter = v; });
  Prop<Image, bool>(b, "preserveAspect", V::Bool, [](Image& t, bool v) { t.preserveAspect = v; });
  Prop<Image, float>(b, "pixelsPerUnitMultiplier", V::Float, [](Image& t, float v) { t.pixelsPerUnitMultiplier = v; });
  // The sprite's left border is its corner; drawn at `radius` units.
  b.Custom("radius", [](const Json& v, LayoutFieldContext& c, Apply<Image>& out) {
    // Turns a corner radius into a pixelsPerUnitMultiplier. It writes the same property as the
    // field of that name, so if an image has both, the setter applied last decides.
    float radius = 0;
    std::string why;
    if (!c.theme.ParseRadius(v, radius, why)) return c.Fail(why);
    if (radius <= 0) return c.Fail("expected a radius above 0");
    // The key is sure to exist, because this parser runs only for a field inside the element's
    // Image entry.
    const Json& image = c.components["Image"];
    std::shared_ptr<Sprite> sprite;
    if (!image.contains("sprite")) return c.Fail("a radius needs the image's sprite");
    // The sprite is read from the JSON a second time, because the "sprite" field may stand after
    // "radius" and its setter has not run yet in any case.
    if (!V::SpriteNamed(image["sprite"], c, sprite)) return false;
    if (sprite->border.x <= 0) return c.Fail("the sprite has no border to round");
    // A left border of 24 drawn at a radius of 12 gives 2. The checks above rule out a zero radius
    // and a sprite without a left border.
    const float multiplier = sprite->border.x / radius;
    out = [multiplier](Image& t, const LayoutBuild&) { t.pixelsPerUnitMultiplier = multiplier; };
    return true;
  });
}

void RegisterText() {
  auto b = RegisterLayoutComponent<Text>("Text").Is<Graphic>();
  GraphicFields(b);
  // Labels let touches through to the button beneath unless told otherwise.
  b.type().add = [](GameObject& go) -> Component* {
    // Set as the component is created, before any field setter, so an authored raycastTarget still
    // overrides it.
    auto* text = go.AddComponent<Text>();
    text->raycastTarget = false;
    return text;
  };
  Prop<Text, std::string>(b, "text", V::String, [](Text& t, const std::string& v) { t.text(v); });
  Prop<Text, std::shared_ptr<Font>>(b, "font", V::FontNamed, [](Text& t, const std::shared_ptr<Font>& v) {
    t.font = v;
  });
  b.Custom("fontSize", [](const Json& v, LayoutFieldContext& c, Apply<Text>& out) {
    float size = 0;
    std::string why;
    if (!c.theme.ParseSize(v, size, why)) return c.Fail(why);
    if (size < 1) return c.Fail("expected a size of 1 or more");
    // Adding a half before the cast rounds to the nearest whole size: 17.6 becomes 18 and 17.4
    // becomes 17.
    out = [size](Text& t, const LayoutBuild&) { t.fontSize = static_cast<int>(size + 0.5f); };
    return true;
  });
  Choice(b, "alignment", kAlignments, [](Text& t, int v) { t.alignment = static_cast<TextAnchor>(v); });
  Prop<Text, float>(b, "lineSpacing", V::Float, [](Text& t, float v) { t.lineSpacing = v; });
  Prop<Text, bool>(b, "wrap", V::Bool, [](Text& t, bool v) {
    t.horizontalOverflow = v ? Text::HorizontalWrapMode::Wrap : Text::HorizontalWrapMode::Overflow;
  });
  Choice(b, "effect", {"none", "outline", "shadow"}, [](Text& t, int v) { t.effect = static_cast<Text::TextEffect>(v); });
  Prop<Text, Color>(b, "effectColor", V::Colour, [](Text& t, Color v) { t.effectColor = v; });
  Prop<Text, Vector2>(b, "effectDistance", V::Vec2, [](Text& t, Vector2 v) { t.effectDistance = v; });
  // A style fills what the text's own fields leave out, whatever their order.
  b.Custom("style", [](const Json& v, LayoutFieldContext& c, Apply<Text>& out) {
    if (!v.is_string()) return c.Fail("expected a text style name");
    auto it = c.theme.textStyles.find(v.get<std::string>());
    if (it == c.theme.textStyles.end()) return c.Fail("no text style '" + v.get<std::string>() + "' in the theme");
    // Copied, so the setter does not depend on the theme still holding this style when the text is
    // built.
    const LayoutTheme::TextStyle style = it->second;
    std::shared_ptr<Font> font;
    std::string why;
    // Loads the style's font now, so that a bad one fails the document rather than the build. A
    // style that names no font leaves the text's font alone.
    if (!style.font.empty() && !(font = c.theme.LoadFont(style.font, why))) return c.Fail(why);
    // Asks which fields the JSON contains, not which have been applied, so an authored colour
    // survives even if this setter runs after it.
    const bool setFont = !c.Authored("Text", "font"), setSize = !c.Authored("Text", "fontSize"),
               setColor = !c.Authored("Text", "color"), setEffect = !c.Authored("Text", "effect"),
               setEffectColor = !c.Authored("Text", "effectColor"),
               setEffectDistance = !c.Authored("Text", "effectDistance");
    out = [=](Text& t, const LayoutBuild&) {
      if (setFont && font) t.font = font;
      if (setSize) t.fontSize = static_cast<int>(style.fontSize + 0.5f);
      if (setColor) t.color = style.color;
      if (setEffect) t.effect = style.effect;
      if (setEffectColor) t.effectColor = style.effectColor;
      if (setEffectDistance) t.effectDistance = style.effectDistance;
    };
    return true;
  });
}

// Shared by buttons and sliders. "target" names the component type whose handlers the widget's
// bindings use; without it the nearest binding target is taken.
void SelectableFields(auto& b) {
  using T = typename std::remove_reference_t<decltype(b)>::Target;
  Prop<T, bool>(b, "interactable", V::Bool, [](T& t, bool v) { t.interactable(v); });
  // Read by the bindings of the same widget.
  b.Custom("target", [](const Json& v, LayoutFieldContext& c, Apply<T>&) {
    if (!v.is_string()) return c.Fail("expected a component type name");
    // Only checks that the type exists and sets nothing on the widget. Fail stands on the right of
    // the || so that it runs just for an unknown type.
    return LayoutComponentType::Find(v.get<std::string>()) != nullptr ||
           c.Fail("no component type '" + v.get<std::string>() + "'");
  });
}

void RegisterButton() {
  auto b = RegisterLayoutComponent<Button>("Button").Is<Selectable>();
  SelectableFields(b);
  // The one binding that ties the element's name to its handler. The pointer events below may use
  // any handler name.
  BindingField(b, "onClick", &Button::onClick, LayoutArgType::None, true);
  BindingField(b, "onPointerDown", &Button::onPointerDown, LayoutArgType::None, false);
  BindingField(b, "onPointerUp", &Button::onPointerUp, LayoutArgType::None, false);
  Prop<Button, float>(b, "pressedScale", V::Float, [](Button& t, float v) { t.pressedScale = v; });
  Prop<Button, Color>(b, "normalColor", V::Colour, [](Button& t, Color v) { t.colors.normalColor = v; });
  Prop<Button, Color>(b, "pressedColor", V::Colour, [](Button& t, Color v) { t.colors.pressedColor = v; });
  Prop<Button, Color>(b, "disabledColor", V::Colour, [](Button& t, Color v) { t.colors.disabledColor = v; });
  Prop<Button, float>(b, "fadeDuration", V::Float, [](Button& t, float v) { t.colors.fadeDuration = v; });
  // The style's look goes to the element's Image (what the image's own
  // fields leave out) and its pressed and disabled tints to the button.
  b.Custom("style", [](const Json& v, LayoutFieldContext& c, Apply<Button>& out) {
    if (!v.is_string()) return c.Fail("expected a button style name");
    auto it = c.theme.buttonStyles.find(v.get<std::string>());
    if (it == c.theme.buttonStyles.end()) return c.Fail("no button style '" + v.get<std::string>() + "' in the theme");
    const LayoutTheme::ButtonStyle style = it->second;
    // Most of the style is applied to the Image, so its absence is reported at load instead of
    // leaving the button half styled.
    if (!c.ElementProvides(c.element, typeid(Image))) return c.Fail("a button style needs an Image on the element");
    std::shared_ptr<Sprite> sprite;
    std::string why;
    // An empty sprite name in the style means no sprite, and the image then keeps its own.
    if (!style.sprite.empty() && !(sprite = c.theme.LoadSprite(style.sprite, why))) return c.Fail(why);
    // Fields written in the layout win over the style. The radius is held back if either "radius"
    // or "pixelsPerUnitMultiplier" is written, since both end up in the same property.
    const bool setSprite = !c.Authored("Image", "sprite"), setColor = !c.Authored("Image", "color"),
               setType = !c.Authored("Image", "type"), setRadius = !c.Authored("Image", "radius") &&
                                                                  !c.Authored("Image", "pixelsPerUnitMultiplier"),
               setPressed = !c.Authored("Button", "pressedColor"), setDisabled = !c.Authored("Button", "disabledColor"),
               setScale = !c.Authored("Button", "pressedScale");
    out = [=](Button& t, const LayoutBuild&) {
      if (Image* image = t.gameObject()->GetComponent<Image>()) {
        if (setSprite && sprite) image->sprite(sprite);
        // Slicing makes sense only with a border, so a sprite without one keeps the image's
        // current type.
        if (setType && sprite && sprite->border != Vector4(0)) image->type = Image::Type::Sliced;
        if (setColor) image->color = style.color;
        if (setRadius && sprite && style.radius > 0 && sprite->border.x > 0) {
          // The same sum as the image's own radius field: a border of 20 and a radius of 10 give
          // 2. Here a missing border or radius just skips the step, because the author did not ask
          // for a radius on this image.
          image->pixelsPerUnitMultiplier = sprite->border.x / style.radius;
        }
      }
      if (setPressed) t.colors.pressedColor = style.pressedColor;
      if (setDisabled) t.colors.disabledColor = style.disabledColor;
      if (setScale) t.pressedScale = style.pressedScale;
    };
    return true;
  });
}

void RegisterSlider() {
  auto b = RegisterLayoutComponent<Slider>("Slider").Is<Selectable>();
  SelectableFields(b);
  Prop<Slider, float>(b, "minValue", V::Float, [](Slider& t, float v) { t.minValue(v); });
  Prop<Slider, float>(b, "maxValue", V::Float, [](Slider& t, float v) { t.maxValue(v); });
  Prop<Slider, bool>(b, "wholeNumbers", V::Bool, [](Slider& t, bool v) { t.wholeNumbers(v); });
  Prop<Slider, float>(b, "value", V::Float, [](Slider& t, float v) { t.SetValueWithoutNotify(v); });
  Choice(b, "direction", {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"},
         [](Slider& t, int v) { t.direction = static_cast<Slider::Direction>(v); });
  b.Field("fillRect", &Slider::fillRect);
  b.Field("handleRect", &Slider::handleRect);
  // The slider supplies its own value, so the layout writes the handler's name alone and the
  // handler has to take a Float.
  BindingField(b, "onValueChanged", &Slider::onValueChanged, LayoutArgType::Float, false);
}

// Shared by rows, columns and grids. Spacing is left to each of them, since it is registered
// against the concrete class.
void LayoutGroupFields(auto& b) {
  using T = typename std::remove_reference_t<decltype(b)>::Target;
  b.Custom("padding", [](const Json& v, LayoutFieldContext& c, Apply<T>& out) {
    RectOffset p;
    if (v.is_number()) {
      // One number pads all four sides alike.
      p.left = p.right = p.top = p.bottom = v.get<float>();
    } else if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); })) {
      // The order is left, right, top, bottom, unlike sprite borders, which go left, bottom,
      // right, top.
      p = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    } else {
      return c.Fail("expected a number or [left, right, top, bottom]");
    }
    out = [p](T& t, const LayoutBuild&) { t.padding = p; };
    return true;
  });
  Choice(b, "childAlignment", kAlignments, [](T& t, int v) { t.childAlignment = static_cast<TextAnchor>(v); });
}

// Rows and columns accept the same fields, so T can be any group class that has the members named
// below.
template <typename T>
void RegisterRowOrColumn(const char* name) {
  // The word template is required because the type of the expression depends on T; without it the
  // < would be parsed as a comparison.
  auto b = RegisterLayoutComponent<T>(name).template Is<LayoutGroup>();
  LayoutGroupFields(b);
  b.Field("spacing", &T::spacing);
  b.Field("childControlWidth", &T::childControlWidth);
  b.Field("childControlHeight", &T::childControlHeight);
  b.Field("childForceExpandWidth", &T::childForceExpandWidth);
  b.Field("childForceExpandHeight", &T::childForceExpandHeight);
  b.Field("reverseArrangement", &T::reverseArrangement);
}

void RegisterGrid() {
  auto b = RegisterLayoutComponent<GridLayoutGroup>("GridLayoutGroup").Is<LayoutGroup>();
  LayoutGroupFields(b);
  b.Field("cellSize", &GridLayoutGroup::cellSize);
  b.Field("spacing", &GridLayoutGroup::spacing);
  using G = GridLayoutGroup;
  Choice(b, "startCorner", {"upperLeft", "upperRight", "lowerLeft", "lowerRight"},
         [](G& t, int v) { t.startCorner = static_cast<G::Corner>(v); });
  Choice(b, "startAxis", {"horizontal", "vertical"}, [](G& t, int v) { t.startAxis = static_cast<G::Axis>(v); });
  Choice(b, "constraint", {"flexible", "fixedColumnCount", "fixedRowCount"},
         [](G& t, int v) { t.constraint = static_cast<G::Constraint>(v); });
  // A count below 1 is refused while the document is read, so the grid never receives zero or a
  // negative number from a layout.
  b.Custom("constraintCount", [](const Json& v, LayoutFieldContext& c, Apply<G>& out) {
    int n = 0;
    if (!V::Int(v, c, n)) return false;
    if (n < 1) return c.Fail("expected 1 or more");
    out = [n](G& t, const LayoutBuild&) { t.constraintCount = n; };
    return true;
  });
}

void RegisterScrollSnap() {
  auto b = RegisterLayoutComponent<ScrollSnap>("ScrollSnap");
  b.Field("content", &ScrollSnap::content);
  b.Field("horizontal", &ScrollSnap::horizontal);
  b.Field("pageSpacing", &ScrollSnap::pageSpacing);
  b.Field("flickVelocity", &ScrollSnap::flickVelocity);
  b.Field("snapSpeed", &ScrollSnap::snapSpeed);
  b.Field("startingPage", &ScrollSnap::startingPage);
}

}  // namespace

// Has to run before a document that uses these components is parsed, because ReadComponents
// rejects type names it cannot find. It also has to precede bindings that name one of these types
// as their target.
void LayoutWidgets::Register() {
  RegisterImage();
  RegisterText();
  RegisterButton();
  RegisterSlider();
  RegisterRowOrColumn<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  RegisterRowOrColumn<VerticalLayoutGroup>("VerticalLayoutGroup");
  RegisterGrid();
  RegisterScrollSnap();
  // This type and the next add no fields here. A layout still has to give them an object, which
  // can be empty, as in "SafeArea": {}.
  RegisterLayoutComponent<RectMask2D>("RectMask2D");
  RegisterLayoutComponent<SafeArea>("SafeArea");
  RegisterLayoutComponent<ReferenceFit>("ReferenceFit").Field("minimumSize", &ReferenceFit::minimumSize);
  auto canvas = RegisterLayoutComponent<Canvas>("Canvas");
  canvas.Field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine

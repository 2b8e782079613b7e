/*
 * Converts authored JSON into typed values for the field parsers, and a template element into a
 * Prefab. A reader returns true with `out` set, or false with a message recorded on the context.
 * Fail always returns false, so its result can be returned directly or stand to the right of ||.
 * After a false result `out` must not be used, since some readers write it before they reject the
 * value.
 */
#include "engine/ui/LayoutValues.h"

#include <cmath>

#include "engine/ui/LayoutBuilder.h"
#include "engine/ui/LayoutDocument.h"
#include "engine/ui/LayoutTheme.h"

namespace engine {

using Json = nlohmann::ordered_json;

bool LayoutValues::Bool(const Json& v, LayoutFieldContext& c, bool& out) {
  if (!v.is_boolean()) return c.Fail("expected true or false");
  out = v.get<bool>();
  return true;
}

bool LayoutValues::Int(const Json& v, LayoutFieldContext& c, int& out) {
  // The JSON type decides, not the value: 3 is accepted, 3.0 is refused.
  if (!v.is_number_integer()) return c.Fail("expected a whole number");
  out = v.get<int>();
  return true;
}

bool LayoutValues::Float(const Json& v, LayoutFieldContext& c, float& out) {
  if (!v.is_number()) return c.Fail("expected a number");
  out = v.get<float>();
  // Checked after the narrowing, since a valid double such as 1e300 does not fit a float and ends
  // up infinite.
  if (!std::isfinite(out)) return c.Fail("expected a finite number");
  return true;
}

bool LayoutValues::String(const Json& v, LayoutFieldContext& c, std::string& out) {
  if (!v.is_string()) return c.Fail("expected a text");
  out = v.get<std::string>();
  return true;
}

bool LayoutValues::Vec2(const Json& v, LayoutFieldContext& c, Vector2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return c.Fail("expected [x, y]");
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

bool LayoutValues::Colour(const Json& v, LayoutFieldContext& c, Color& out) {
  std::string why;
  return c.theme.ParseColor(v, out, why) || c.Fail(why);
}

bool LayoutValues::SpriteNamed(const Json& v, LayoutFieldContext& c, std::shared_ptr<Sprite>& out) {
  if (!v.is_string()) return c.Fail("expected a sprite name");
  std::string why;
  out = c.theme.LoadSprite(v.get<std::string>(), why);
  // A null result from the theme means failure, and `why` then holds the reason.
  return out || c.Fail(why);
}

bool LayoutValues::FontNamed(const Json& v, LayoutFieldContext& c, std::shared_ptr<Font>& out) {
  if (!v.is_string()) return c.Fail("expected a font name");
  std::string why;
  out = c.theme.LoadFont(v.get<std::string>(), why);
  return out || c.Fail(why);
}

bool LayoutValues::Choice(const Json& v, LayoutFieldContext& c, const std::vector<const char*>& names, int& out) {
  std::string list;
  // Built up front because both failure messages quote it.
  for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  if (!v.is_string()) return c.Fail("expected one of " + list);
  for (size_t i = 0; i < names.size(); ++i) {
    if (v.get<std::string>() == names[i]) {
      // The result is the position in `names`, so a caller mapping it to an enumeration must list
      // the names in the enumeration's order.
      out = static_cast<int>(i);
      return true;
    }
  }
  return c.Fail("'" + v.get<std::string>() + "' is not one of " + list);
}

Prefab LayoutValues::TemplatePrefab(const std::shared_ptr<const LayoutDocument>& document, int index) {
  const std::string name = document->key + ":" + document->elements[static_cast<size_t>(index)].path;
  // The lambda holds its own shared_ptr, so the prefab keeps its document, and with it the meaning
  // of `index`, even after a reload.
  return Prefab(name, [document, index] { return LayoutBuilder::BuildTemplate(document, index, nullptr); });
}

}  // namespace engine

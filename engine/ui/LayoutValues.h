#pragma once
// Readers of the authored values layout fields share: each checks the value
// against its kind and the theme and records the message on the context.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutFieldContext.h"

namespace engine {

class LayoutValues {
 public:
  static bool Bool(const nlohmann::ordered_json& v, LayoutFieldContext& c, bool& out);
  static bool Int(const nlohmann::ordered_json& v, LayoutFieldContext& c, int& out);
  static bool Float(const nlohmann::ordered_json& v, LayoutFieldContext& c, float& out);
  static bool String(const nlohmann::ordered_json& v, LayoutFieldContext& c, std::string& out);
  static bool Vec2(const nlohmann::ordered_json& v, LayoutFieldContext& c, Vector2& out);
  static bool Colour(const nlohmann::ordered_json& v, LayoutFieldContext& c, Color& out);
  static bool SpriteNamed(const nlohmann::ordered_json& v, LayoutFieldContext& c, std::shared_ptr<Sprite>& out);
  static bool FontNamed(const nlohmann::ordered_json& v, LayoutFieldContext& c, std::shared_ptr<Font>& out);
  // The prefab that builds the template element `index` of the document.
  static Prefab TemplatePrefab(const std::shared_ptr<const LayoutDocument>& document, int index);
  // One of `names` (an enumeration written by name): its position.
  static bool Choice(const nlohmann::ordered_json& v, LayoutFieldContext& c, const std::vector<const char*>& names,
                     int& out);
};

}  // namespace engine

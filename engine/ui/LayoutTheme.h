#pragma once
// The look every layout refers to by name (assets/layouts/theme.json): the
// palette, the fonts, the text sizes, the corner radii, and the styles of
// buttons and texts. A layout writes "accent" where it means the accent
// colour and "primary" for the primary button's look, so changing the theme
// restyles every screen at once.
//
// Sprites are PNGs under ui/ of the asset root; their nine-slice borders
// come from ui/sprites.json ({"name": [left, bottom, right, top], ...}).
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine {

class LayoutTheme {
 public:
  struct ButtonStyle {
    std::string sprite;  // empty: a plain colour
    Color color = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float pressedScale = 1;
    float radius = 0;  // 0: the sprite's own corners
  };
  struct TextStyle {
    std::string font;  // a theme font name; empty: the default font
    float fontSize = 36;
    Color color = Color::white;
    Text::TextEffect effect = Text::TextEffect::None;
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{2, -2};
  };

  std::map<std::string, Color> colors;
  std::map<std::string, std::string> fonts;  // name -> font path
  std::map<std::string, float> sizes;
  std::map<std::string, float> radii;
  std::map<std::string, ButtonStyle> buttonStyles;
  std::map<std::string, TextStyle> textStyles;
  std::map<std::string, Vector4> spriteBorders;  // from ui/sprites.json

  // Reads `file` (named `displayName` in messages) and the sprites' borders;
  // false with a message naming the file and the entry.
  static bool Load(const std::string& file, const std::string& displayName, LayoutTheme& out, std::string& error);

  // A palette name, "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
  bool ParseColor(const nlohmann::ordered_json& value, Color& out, std::string& error) const;
  // A number, or a name of `sizes` (or of `radii`).
  bool ParseSize(const nlohmann::ordered_json& value, float& out, std::string& error) const;
  bool ParseRadius(const nlohmann::ordered_json& value, float& out, std::string& error) const;
  // A theme font name, or a font path under the asset root ("fonts/DejaVuSans").
  std::shared_ptr<Font> LoadFont(const std::string& name, std::string& error) const;
  // ui/<name>.png with its borders.
  std::shared_ptr<Sprite> LoadSprite(const std::string& name, std::string& error) const;

  // The theme in use, for the layouts built from now on.
  static const LayoutTheme& Current();
  static void Use(LayoutTheme theme);
};

}  // namespace engine

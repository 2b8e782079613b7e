#pragma once
// A text label: UTF-8 string, font, size in canvas units, colour and
// alignment in its rectangle. The text is kept as data; the renderer lays the
// glyphs out. Measuring uses the font's own advances when a font is loaded
// (a text without one is measured in the default font, which the renderer
// draws it in), and an estimate of half the font size per character when
// there is none (headless runs).
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class HorizontalWrapMode { Overflow, Wrap };
  enum class TextEffect { None, Outline, Shadow };

  std::shared_ptr<Font> font;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Overflow;
  TextEffect effect = TextEffect::None;
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{2, -2};

  const std::string& text() const { return text_; }
  void text(std::string value) { text_ = std::move(value); }

  // Size of the text without wrapping (lines split at '\n'), canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  // The font texts without one of their own are drawn, and so measured, in;
  // null: none (measuring estimates).
  static void SetDefaultFont(std::shared_ptr<Font> defaultFont);
  static const std::shared_ptr<Font>& DefaultFont();

 private:
  std::string text_;
};

}  // namespace engine

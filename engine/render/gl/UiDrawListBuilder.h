#pragma once
// Walks the canvases in draw order and turns their graphics into a
// UiDrawList: images (sprite or plain colour, with their fill, preserved
// aspect or nine slices) and texts (glyphs from the atlas, with their
// outline or shadow under them), each coloured colour x tint,
// children over parents, later siblings over earlier ones, and everything
// under a RectMask2D clipped to its rectangle. Texts without a font of
// their own, or whose font cannot be read, use the default font.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/render/gl/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"

namespace engine {

class Image;
class Sprite;
class Text;
class Transform;

class UiDrawListBuilder {
 public:
  UiDrawListBuilder(GlyphAtlas& atlas, std::shared_ptr<Font> defaultFont);

  // Rebuilds `out` for the canvases of the current world. Glyph quads carry
  // atlas pixel coordinates; the atlas may be reset on the way when it
  // fills up, so upload it after this returns.
  void Build(UiDrawList& out);

  const std::shared_ptr<Font>& defaultFont() const { return defaultFont_; }

 private:
  void Walk(const Transform* t, const Rect& rect, const Matrix4& toScreen, UiClip clip, UiDrawList& out);
  void AddImage(const Image& image, const Rect& rect, const Matrix4& toScreen, const UiClip& clip, UiDrawList& out);
  void AddSliced(const Image& image, const Sprite& sprite, const Rect& rect, const Matrix4& toScreen, const Color& color,
                 const UiClip& clip, UiDrawList& out);
  void AddText(const Text& text, const Rect& rect, const Matrix4& toScreen, const UiClip& clip, UiDrawList& out);
  // The laid-out quads_ once, moved by `offset` (the text's units).
  void AddGlyphs(const Matrix4& toScreen, Vector2 offset, const Color& color, const UiClip& clip, UiDrawList& out);
  const GlyphAtlas::Face* FaceFor(const Text& text);
  void WarnOnce(const std::string& key, const std::string& message);

  GlyphAtlas& atlas_;
  std::shared_ptr<Font> defaultFont_;
  bool atlasFull_ = false;
  // At the atlas's largest size, after a reset: nothing more to make room.
  bool lastTry_ = false;
  std::vector<TextLayout::Quad> quads_;
  std::vector<UiVertex> polygon_;
  std::unordered_set<std::string> warned_;
};

}  // namespace engine

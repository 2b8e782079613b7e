/*
 * Walks the canvases' object trees and turns their images and texts into triangles in screen
 * pixels. Each object adds its own components before its children, so children are drawn over it,
 * and the matrix, rectangle and clip are passed down the recursion. Textured images carry
 * normalised texture coordinates, while glyphs and plain colours carry atlas pixels. If a text
 * finds the atlas full, Build throws the list away and repeats the walk with an emptied or larger
 * atlas.
 */
#include "engine/render/gl/UiDrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Half a texel past the index is the texel's centre, which lies in the middle of the white patch,
// so filtering picks up only white.
constexpr Vector2 kWhiteUv{GlyphAtlas::kWhiteTexel + 0.5f, GlyphAtlas::kWhiteTexel + 0.5f};

Vector2 ToScreen(const Matrix4& m, Vector2 p) { return Vector2(m * Vector4(p, 0.0f, 1.0f)); }

Color Tinted(const Color& color, const Color& tint) { return color * tint; }

UiClip ScreenClip(const Matrix4& m, const Rect& r) {
  Vector2 lo(1e30f), hi(-1e30f);
  // All four corners are taken because a rotation can make any of them the extreme; a rotated mask
  // therefore clips to its upright bounding box.
  for (const Vector2 c : {r.min(), Vector2(r.xMin(), r.yMax()), r.max(), Vector2(r.xMax(), r.yMin())}) {
    const Vector2 p = ToScreen(m, c);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  UiClip clip;
  clip.enabled = true;
  clip.x = static_cast<int>(std::floor(lo.x + 0.5f));
  clip.y = static_cast<int>(std::floor(lo.y + 0.5f));
  // The edges are rounded, not the width, so rectangles that share an edge still meet: 10.4 to
  // 20.6 becomes 10 to 21, width 11.
  clip.width = static_cast<int>(std::floor(hi.x + 0.5f)) - clip.x;
  clip.height = static_cast<int>(std::floor(hi.y + 0.5f)) - clip.y;
  return clip;
}

// The part of `r` a sprite of `size` covers when its proportions are kept.
Rect Fitted(const Rect& r, Vector2 size) {
  // Written as negated comparisons so that NaN is caught along with zero and negative sizes.
  if (!(size.x > 0) || !(size.y > 0) || !(r.width > 0) || !(r.height > 0)) return r;
  const float aspect = size.x / size.y;
  // A rectangle of 200 by 100 is too wide for a square sprite, so the sprite gets 100 by 100,
  // moved in by 50.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Texture coordinates of a point given in sprite pixels from the sprite's
// bottom-left. Sprite rectangles count rows from the top; textures are
// uploaded bottom row first.
Vector2 SpriteUv(const Sprite& sprite, Vector2 pixel) {
  const Texture& tex = *sprite.texture;
  const float tx = sprite.rect.x + pixel.x;
  // For a sprite at row 16, 16 high, in a texture 64 high, the bottom edge is row 32 and v is 0.5;
  // the top edge is row 16 and v is 0.75.
  const float ty = sprite.rect.y + sprite.rect.w - pixel.y;
  return {tx / static_cast<float>(tex.width), 1 - ty / static_cast<float>(tex.height)};
}

// Where the copies of an effect go, in the text's units.
std::vector<Vector2> EffectOffsets(TextEffect effect, Vector2 d) {
  switch (effect) {
    case TextEffect::None: return {};
    case TextEffect::Shadow: return {d};
    case TextEffect::Outline: {
      // Eight directions keep the outline as thick on the diagonals as along the axes.
      constexpr float k = 0.70710678f;
      // The outline goes both ways on each axis, so the sign of the distance is dropped; a shadow
      // keeps it as its direction.
      const float x = std::fabs(d.x), y = std::fabs(d.y);
      return {{x, 0}, {-x, 0}, {0, y}, {0, -y}, {x * k, y * k}, {-x * k, y * k}, {x * k, -y * k}, {-x * k, -y * k}};
    }
  }
  return {};
}

}  // namespace

UiDrawListBuilder::UiDrawListBuilder(GlyphAtlas& atlas, std::shared_ptr<Font> defaultFont)
    : atlas_(atlas), defaultFont_(std::move(defaultFont)) {}

void UiDrawListBuilder::WarnOnce(const std::string& key, const std::string& message) {
  // insert reports true only for a new key, so repeating the same problem every frame logs one
  // message.
  if (warned_.insert(key).second) Debug::LogWarning(message);
}

void UiDrawListBuilder::Build(UiDrawList& out) {
  for (int attempt = 0;; ++attempt) {
    out.Clear();
    atlasFull_ = false;
    // With sides of 1024 growing to 2048, the tries are: as is, emptied, then grown, and the third
    // is the last. An atlas that cannot grow still gets its second, emptied try.
    lastTry_ = attempt > 0 && !atlas_.CanGrow();
    for (Canvas* canvas : Canvas::InDrawOrder()) {
      // Each canvas starts with no clip, so a mask in one canvas does not reach another.
      const Transform* root = canvas->transform();
      Walk(root, RectTransform::RootRect(root), RectTransform::RootMatrix(root), UiClip{}, out);
    }
    if (!atlasFull_) return;
    if (lastTry_) break;
    // Start over with only this frame's glyphs in the atlas, and when even
    // they do not fit, in a larger one.
    if (attempt == 0) {
      atlas_.Reset();
    } else {
      atlas_.Grow();
    }
  }
  WarnOnce("atlas", "UI: the texts on screen need more glyphs than the glyph atlas holds; some are not drawn");
}

void UiDrawListBuilder::Walk(const Transform* t, const Rect& rect, const Matrix4& toScreen, UiClip clip,
                             UiDrawList& out) {
  const GameObject* go = t->gameObject();
  if (const RectMask2D* mask = go->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
    // clip is this call's own copy, so the mask narrows this object and its descendants but not
    // its siblings.
    clip = clip.Intersect(ScreenClip(toScreen, rect));
  }
  for (const auto& component : go->components()) {
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      if (image->isActiveAndEnabled()) AddImage(*image, rect, toScreen, clip, out);
    } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
      if (text->isActiveAndEnabled()) AddText(*text, rect, toScreen, clip, out);
    }
  }
  for (const Transform* child : t->children()) {
    const GameObject* c = child->gameObject();
    if (!c->activeInHierarchy()) continue;
    // A switched-off canvas below this one hides its part.
    if (const Canvas* nested = c->GetComponent<Canvas>(); nested && !nested->enabled()) continue;
    const auto* rt = dynamic_cast<const RectTransform*>(child);
    // A child without a RectTransform passes its parent's rectangle on, so rectangles below it
    // still have something to be laid out in.
    const Rect childRect = rt ? rt->RectIn(rect) : rect;
    Walk(child, childRect, toScreen * RectTransform::LocalMatrix(child), clip, out);
  }
}

void UiDrawListBuilder::AddImage(const Image& image, const Rect& rect, const Matrix4& toScreen, const UiClip& clip,
                                 UiDrawList& out) {
  const Color color = Tinted(image.color, image.tint());
  if (color.a <= 0) return;
  const std::shared_ptr<Sprite>& sprite = image.sprite();
  // Without a usable sprite the image, sliced ones included, becomes a plain shape drawn from the
  // atlas's white patch, which lets it share a command with neighbouring text.
  const bool textured = sprite && sprite->texture && sprite->texture->valid();
  if (image.type == Image::Type::Sliced && textured) {
    AddSliced(image, *sprite, rect, toScreen, color, clip, out);
    return;
  }
  const Rect r = textured && image.preserveAspect ? Fitted(rect, sprite->size()) : rect;
  const std::vector<Vector2> polygon =
      image.type == Image::Type::Filled
          ? Image::FillPolygon(r, image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount())
          : Image::FillPolygon(r, Image::FillMethod::Horizontal, 0, true, 1);
  if (polygon.size() < 3) return;
  polygon_.clear();
  for (const Vector2 p : polygon) {
    Vector2 uv = kWhiteUv;
    if (textured) {
      // The position within the whole rectangle picks the sprite pixel, so a partial fill reveals
      // part of the picture instead of squeezing it: halfway across a sprite 40 wide is pixel 20.
      const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0;
      const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
      uv = SpriteUv(*sprite, {fx * sprite->rect.z, fy * sprite->rect.w});
    }
    polygon_.push_back(UiDrawList::Vertex(ToScreen(toScreen, p), uv, color, !textured));
  }
  if (textured) out.AddFan(polygon_, sprite->texture, false, clip);
  else out.AddFan(polygon_, nullptr, true, clip);
}

void UiDrawListBuilder::AddSliced(const Image& image, const Sprite& sprite, const Rect& rect, const Matrix4& toScreen,
                                  const Color& color, const UiClip& clip, UiDrawList& out) {
  // Each slice pairs a place in the rectangle with a part of the sprite in sprite pixels. The
  // slices share texture and clip, so they join into one command.
  for (const Image::Slice& s : Image::SlicedQuads(rect, sprite.size(), sprite.border, image.pixelsPerUnitMultiplier,
                                                  image.fillCenter)) {
    const Rect& p = s.position;
    const Rect& q = s.source;
    out.AddQuad(UiDrawList::Vertex(ToScreen(toScreen, p.min()), SpriteUv(sprite, q.min()), color, false),
                UiDrawList::Vertex(ToScreen(toScreen, {p.xMax(), p.yMin()}), SpriteUv(sprite, {q.xMax(), q.yMin()}),
                                   color, false),
                UiDrawList::Vertex(ToScreen(toScreen, p.max()), SpriteUv(sprite, q.max()), color, false),
                UiDrawList::Vertex(ToScreen(toScreen, {p.xMin(), p.yMax()}), SpriteUv(sprite, {q.xMin(), q.yMax()}),
                                   color, false),
                sprite.texture, false, clip);
  }
}

const GlyphAtlas::Face* UiDrawListBuilder::FaceFor(const Text& text) {
  if (text.font) {
    if (const GlyphAtlas::Face* face = atlas_.FaceFor(text.font)) return face;
    // The key holds the font's name, so each unreadable font is reported, but not each text using
    // it.
    WarnOnce("font:" + text.font->name, "UI: font '" + text.font->name + "' cannot be read (" + text.font->error() +
                                            "); its texts use the default font");
  }
  if (const GlyphAtlas::Face* face = atlas_.FaceFor(defaultFont_)) return face;
  WarnOnce("default-font", "UI: no readable default font (assets/fonts); texts are not drawn");
  return nullptr;
}

void UiDrawListBuilder::AddText(const Text& text, const Rect& rect, const Matrix4& toScreen, const UiClip& clip,
                                UiDrawList& out) {
  // Once the atlas is full this list will be discarded, so laying out more texts is wasted work,
  // except on the last try, whose list is kept.
  if (text.text().empty() || (atlasFull_ && !lastTry_)) return;
  const Color color = Tinted(text.color, text.tint());
  if (color.a <= 0) return;
  const GlyphAtlas::Face* face = FaceFor(text);
  if (!face) return;
  TextLayout::Settings s;
  s.fontSize = text.fontSize;
  // The length of the transformed x axis is the scale without the rotation: at scale 2, a text of
  // size 14 is rasterised at 28 pixels.
  s.pixelsPerUnit = glm::length(Vector2(toScreen[0]));
  s.alignment = text.alignment;
  s.lineSpacing = text.lineSpacing;
  s.rect = rect;
  s.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
  quads_.clear();
  if (!TextLayout::Layout(atlas_, *face, text.text(), s, quads_)) {
    // The last try draws the texts that fit and goes on.
    atlasFull_ = true;
    return;
  }
  Color effectColor = text.effectColor;
  // The effect fades with its text: 0.5 on a text at 0.5 gives 0.25.
  effectColor.a *= color.a;
  if (effectColor.a > 0) {
    // The copies go in before the text itself, so the text covers them; all reuse the one layout
    // in quads_.
    for (const Vector2 offset : EffectOffsets(text.effect, text.effectDistance)) AddGlyphs(toScreen, offset, effectColor, clip, out);
  }
  AddGlyphs(toScreen, {0, 0}, color, clip, out);
}

void UiDrawListBuilder::AddGlyphs(const Matrix4& toScreen, Vector2 offset, const Color& color, const UiClip& clip,
                                  UiDrawList& out) {
  // Whole pixels keep upright glyphs as sharp as they were rasterised.
  const bool upright = std::fabs(toScreen[0][1]) < 1e-4f && std::fabs(toScreen[1][0]) < 1e-4f;
  for (const TextLayout::Quad& q : quads_) {
    const Vector2 lo = q.min + offset, hi = q.max + offset;
    Vector2 c00 = ToScreen(toScreen, lo), c11 = ToScreen(toScreen, hi);
    Vector2 c10 = ToScreen(toScreen, {hi.x, lo.y}), c01 = ToScreen(toScreen, {lo.x, hi.y});
    if (upright) {
      // One shift moves all four corners, so the glyph keeps its size: a corner at (10.3, 5.8)
      // moves by (-0.3, 0.2) to (10, 6).
      const Vector2 shift = glm::round(c00) - c00;
      c00 += shift;
      c10 += shift;
      c11 += shift;
      c01 += shift;
    }
    const GlyphAtlas::Glyph& g = *q.glyph;
    const float u0 = static_cast<float>(g.x), u1 = static_cast<float>(g.x + g.width);
    // Atlas rows run from the top of the glyph down.
    const float vTop = static_cast<float>(g.y), vBottom = static_cast<float>(g.y + g.height);
    // The lower corners take the larger v: a glyph 12 high at atlas row 40 has 52 at its bottom
    // and 40 at its top.
    out.AddQuad(UiDrawList::Vertex(c00, {u0, vBottom}, color, true), UiDrawList::Vertex(c10, {u1, vBottom}, color, true),
                UiDrawList::Vertex(c11, {u1, vTop}, color, true), UiDrawList::Vertex(c01, {u0, vTop}, color, true),
                nullptr, true, clip);
  }
}

}  // namespace engine

#pragma once
// A picture on a canvas: a sprite, or a plain colour when it has none. A
// filled image shows only part of its rectangle, fillAmount (0..1) of it,
// cut horizontally, vertically or as a pie (90, 180 or 360 degrees) from a
// chosen origin; FilledPolygon gives that part for the renderer, which maps
// the sprite by position within the rectangle. Pointers hit the whole
// rectangle whatever the fill.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values, by method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum Origin180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
  enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills, as seen on the screen
  bool preserveAspect = false;
  // Sliced images: sprite pixels per canvas unit of the borders, and whether
  // the middle is drawn.
  float pixelsPerUnitMultiplier = 1;
  bool fillCenter = true;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void sprite(std::shared_ptr<Sprite> value) { sprite_ = std::move(value); }
  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1; a value that is not a number reads as 0.
  void fillAmount(float value);

  // Sizes the rectangle to the sprite's pixels (anchors drawn together, as
  // a stretched rectangle has no size of its own). Nothing without a sprite.
  void SetNativeSize();

  // The visible part of the rectangle in its own units, counter-clockwise;
  // empty when nothing shows. A simple image gives the whole rectangle.
  std::vector<Vector2> FilledPolygon() const;
  static std::vector<Vector2> FillPolygon(const Rect& rect, FillMethod method, int origin, bool clockwise,
                                          float amount);

 private:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1;
};

}  // namespace engine

/*
 * Works out the shapes an image is drawn with: a polygon for the filled part, or up to nine quads
 * for a sliced sprite. Straight fills cut the rectangle directly, while radial fills turn method,
 * origin and direction into a centre, a start angle and a signed sweep for a pie clipped to the
 * rectangle. Angles are radians, counter-clockwise from the +x axis with y upwards. The polygon
 * and quad functions use only their arguments, so they can be called without an image.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vector2 Direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Where the ray from `c` (inside or on the edge of `r`) leaves the rectangle.
Vector2 RayExit(const Rect& r, Vector2 c, float angle) {
  const Vector2 d = Direction(angle);
  // The nearest side the ray heads for decides the exit. Directions almost parallel to a side skip
  // it, which avoids dividing by nearly zero, and the final clamp removes rounding overshoot.
  float t = 1e30f;
  if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
  const Vector2 p = c + d * std::max(t, 0.0f);
  return {std::clamp(p.x, r.xMin(), r.xMax()), std::clamp(p.y, r.yMin(), r.yMax())};
}

// A pie from `c` starting at angle `start` and sweeping `sweep` radians
// (negative: clockwise), clipped to the rectangle.
std::vector<Vector2> Pie(const Rect& r, Vector2 c, float start, float sweep) {
  std::vector<Vector2> out{c, RayExit(r, c, start)};
  struct Corner {
    float along;
    Vector2 p;
  };
  std::vector<Corner> corners;
  for (const Vector2 p : {r.min(), Vector2(r.xMax(), r.yMin()), r.max(), Vector2(r.xMin(), r.yMax())}) {
    const Vector2 d = p - c;
    if (glm::dot(d, d) < 1e-10f) continue;  // the pie's own centre
    // Measures the corner from the start ray in the direction of the sweep, wrapped to 0..2 pi.
    // For a start of 270 degrees and a sweep of -180, the bottom-left corner of a square, at -135,
    // gives 405 and wraps to 45, so it is kept; the bottom-right one gives 315 and is dropped.
    float a = std::atan2(d.y, d.x) - start;
    if (sweep < 0) a = -a;
    a = std::fmod(a, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    // Corners lying on either end ray are left out because RayExit already supplies those points.
    if (a > 1e-5f && a < std::fabs(sweep) - 1e-5f) corners.push_back({a, p});
  }
  std::sort(corners.begin(), corners.end(), [](const Corner& x, const Corner& y) { return x.along < y.along; });
  for (const Corner& k : corners) out.push_back(k.p);
  out.push_back(RayExit(r, c, start + sweep));
  // The centre stays first; only the outline after it is reversed.
  if (sweep < 0) std::reverse(out.begin() + 1, out.end());  // keep counter-clockwise order
  return out;
}

}  // namespace

// NaN needs its own test, as it fails every comparison and would pass through the clamp.
void Image::fillAmount(float value) { fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) return;
  rt->anchorMax(rt->anchorMin());
  rt->sizeDelta(sprite_->size());
}

std::vector<Vector2> Image::FilledPolygon() const {
  const Rect r = RectTransform::LocalRectOf(transform());
  // Simple and sliced images pass an amount of 1, so a stored fillAmount has no effect on them.
  if (type != Type::Filled) return FillPolygon(r, FillMethod::Horizontal, 0, true, 1);
  return FillPolygon(r, fillMethod, fillOrigin, fillClockwise, fillAmount_);
}

std::vector<Vector2> Image::FillPolygon(const Rect& r, FillMethod method, int origin, bool clockwise, float amount) {
  amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return {};
  const std::vector<Vector2> whole{r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
  // Returning here keeps full turns away from Pie, where the start and end rays would coincide.
  if (amount >= 1) return whole;
  // The radial cases index tables of four with this value. The straight fills treat any origin
  // other than Right or Top as the left or bottom edge.
  origin = std::clamp(origin, 0, 3);
  switch (method) {
    case FillMethod::Horizontal: {
      const float w = r.width * amount;
      const float x0 = origin == Right ? r.xMax() - w : r.xMin();
      return {{x0, r.yMin()}, {x0 + w, r.yMin()}, {x0 + w, r.yMax()}, {x0, r.yMax()}};
    }
    case FillMethod::Vertical: {
      const float h = r.height * amount;
      const float y0 = origin == Top ? r.yMax() - h : r.yMin();
      return {{r.xMin(), y0}, {r.xMax(), y0}, {r.xMax(), y0 + h}, {r.xMin(), y0 + h}};
    }
    case FillMethod::Radial90: {
      // Centre at the origin corner; the range of angles that covers the rectangle.
      const Vector2 centres[] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
      // Lowest angle of the quarter turn facing into the rectangle from each corner. At amount 0.5
      // from the bottom left, a clockwise fill runs from 90 down to 45 degrees, the other from 0
      // up to 45.
      const float low[] = {0, 1.5f * kPi, kPi, 0.5f * kPi};
      const float span = 0.5f * kPi;
      const float lo = low[origin];
      return clockwise ? Pie(r, centres[origin], lo + span, -span * amount) : Pie(r, centres[origin], lo, span * amount);
    }
    case FillMethod::Radial180: {
      const Vector2 centres[] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                 {r.xMax(), r.center().y}};
      const float low[] = {0, -0.5f * kPi, kPi, 0.5f * kPi};
      const float lo = low[origin];
      return clockwise ? Pie(r, centres[origin], lo + kPi, -kPi * amount) : Pie(r, centres[origin], lo, kPi * amount);
    }
    case FillMethod::Radial360: {
      const float start[] = {1.5f * kPi, 0, 0.5f * kPi, kPi};
      const float sweep = 2 * kPi * amount;
      return Pie(r, r.center(), start[origin], clockwise ? -sweep : sweep);
    }
  }
  return whole;
}

// Splits the rectangle and the sprite into matching 3 by 3 grids. Each slice pairs a target
// rectangle in canvas units with its source rectangle in sprite pixels.
std::vector<Image::Slice> Image::SlicedQuads(const Rect& r, Vector2 spriteSize, Vector4 border,
                                            float pixelsPerUnitMultiplier, bool fillCenter) {
  std::vector<Slice> out;
  // Written as negated comparisons so that NaN sizes are rejected too.
  if (!(r.width > 0) || !(r.height > 0) || !(spriteSize.x > 0) || !(spriteSize.y > 0)) return out;
  const auto finite = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  // Sprite pixels, each border kept within the sprite.
  float l = std::min(finite(border.x), spriteSize.x), rt = std::min(finite(border.z), spriteSize.x - l);
  // The border holds left, bottom, right, top in x, y, z, w. The first of each pair wins: on a
  // sprite 100 wide, a left of 70 cuts a right of 50 down to 30.
  float b = std::min(finite(border.y), spriteSize.y), t = std::min(finite(border.w), spriteSize.y - b);
  const float unitsPerPixel = 1.0f / (pixelsPerUnitMultiplier > 0 && std::isfinite(pixelsPerUnitMultiplier)
                                          ? pixelsPerUnitMultiplier
                                          : 1.0f);
  // Borders in the rectangle's units, shrunk together where they would cross.
  float ul = l * unitsPerPixel, ur = rt * unitsPerPixel, ub = b * unitsPerPixel, ut = t * unitsPerPixel;
  // Borders of 60 and 40 in a width of 50 scale by 0.5 to 30 and 20, so they meet exactly and the
  // middle column vanishes.
  if (ul + ur > r.width) {
    const float k = r.width / (ul + ur);
    ul *= k;
    ur *= k;
  }
  if (ub + ut > r.height) {
    const float k = r.height / (ub + ut);
    ub *= k;
    ut *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + ul, r.xMax() - ur, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + ub, r.yMax() - ut, r.yMax()};
  // Source cuts keep the unshrunk borders, so a narrow rectangle squeezes the border art instead
  // of cropping it.
  const float us[4] = {0, l, spriteSize.x - rt, spriteSize.x};
  const float vs[4] = {0, b, spriteSize.y - t, spriteSize.y};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
      // Drops cells without area, such as those of a zero border.
      if (!(w > 1e-6f) || !(h > 1e-6f)) continue;
      out.push_back({Rect(xs[col], ys[row], w, h), Rect(us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row])});
    }
  }
  return out;
}

}  // namespace engine

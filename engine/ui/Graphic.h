#pragma once
// Something a canvas draws: the base of Image and Text. It keeps its colour,
// whether it takes pointers (raycastTarget) and the tint a button or slider
// lays over it; the renderer draws colour x tint. Only active, enabled
// graphics under an enabled canvas are drawn or hit.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::white;
  bool raycastTarget = true;

  Color tint() const { return tint_; }
  void tint(Color value) { tint_ = value; }
  // Null when the object was made with a plain Transform.
  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // Whether a screen point falls inside its rectangle.
  bool Raycast(Vector2 screenPoint) const;
  // Below 1 while a pressed button shrinks it: pointers still hit it where it
  // was at its own size, so a finger near the edge keeps its click.
  float hitScale() const { return hitScale_; }
  void hitScale(float value) { hitScale_ = value; }

 private:
  Color tint_ = Color::white;
  float hitScale_ = 1;
};

}  // namespace engine

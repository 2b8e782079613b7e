/*
 * Each answer is worked out from the object's current transform, and the graphic itself stores no
 * canvas or rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return Canvas::Of(transform()); }

bool Graphic::Raycast(Vector2 screenPoint) const { return RectTransform::ContainsScreenPointOf(transform(), screenPoint); }

}  // namespace engine

#pragma once
// The engine's widgets as layout components, with the fields a file may set:
//   Image         sprite, color, type (simple|sliced|filled), fillMethod
//                 (horizontal|vertical|radial90|radial180|radial360), fillOrigin,
//                 fillClockwise, fillAmount, fillCenter, preserveAspect,
//                 pixelsPerUnitMultiplier, radius (a sliced sprite's corners
//                 drawn at that many units), raycastTarget
//   Text          text, style (a theme text style), font, fontSize, color,
//                 alignment (upperLeft .. lowerRight), lineSpacing, wrap,
//                 effect (none|outline|shadow), effectColor, effectDistance,
//                 raycastTarget (false unless set: labels let touches through)
//   Button        onClick, onPointerDown, onPointerUp (bindings), target,
//                 style (a theme button style), interactable, pressedScale,
//                 normalColor, pressedColor, disabledColor, fadeDuration
//   Slider        minValue, maxValue, wholeNumbers, value, direction
//                 (leftToRight ..), fillRect, handleRect, onValueChanged,
//                 target, interactable
//   HorizontalLayoutGroup, VerticalLayoutGroup   padding, childAlignment, spacing,
//                 childControlWidth/Height, childForceExpandWidth/Height,
//                 reverseArrangement
//   GridLayoutGroup  padding, childAlignment, cellSize, spacing, startCorner,
//                 startAxis, constraint, constraintCount
//   ScrollSnap    content, horizontal, pageSpacing, flickVelocity, snapSpeed, startingPage
//   ReferenceFit  minimumSize
//   RectMask2D, SafeArea, Canvas (sortOrder)
//
// A binding is the handler's name with its one argument, if any:
// "Button_StarClicked(3)", "Button_VolumeClicked(0.5)", "SelectAvatar(Tile)".
// It calls that handler of the nearest component above the button (itself
// included) that declares handlers (a screen, or the bar the button sits
// in), or of the nearest component of the type `target` names. A button
// bound on click to a handler "X...Clicked" must be named "X...".
namespace engine {

class LayoutWidgets {
 public:
  // Idempotent.
  static void Register();
};

}  // namespace engine

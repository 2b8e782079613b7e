#pragma once
// A screen-space UI root. Its units are those of a 1920x1080 reference screen
// scaled to the real one (matching width and height half each), so layouts
// keep their proportions on any device. Canvases are listed in creation
// order; they draw, and take pointers, by sort order, then creation order
// (later on top). A canvas below another canvas is part of that one.
//
// ForceUpdateCanvases is the canvas pass: it places each root canvas on the
// screen, runs the layout controllers top-down and brings every rect
// transform up to date. The event system runs it before routing pointers and
// once per frame at the render step.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Transform;

class Canvas : public Behaviour {
 public:
  // How the reference screen is fitted to the real one. MatchWidthOrHeight
  // blends width and height by matchWidthOrHeight; at 20:9 (2400x1080) that
  // gives 2147x966 units and at 4:3 (2048x1536) 1662x1246, narrower than the
  // reference. Expand keeps the whole reference on the screen (at least
  // 1920x1080 units: 2400x1080 at 20:9, 1920x1440 at 4:3), so a layout made
  // at the reference never runs off the screen; Shrink fills it instead (at
  // most 1920x1080 units).
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  int sortOrder = 0;
  Vector2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 scales with the screen's width, 1 with its height.
  float matchWidthOrHeight = 0.5f;

  // Screen pixels per canvas unit (of the root canvas).
  float scaleFactor() const;
  // The root canvas's size in canvas units.
  Vector2 size() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;

  // Canvases of the active scene and the survivors, in creation order.
  static std::vector<Canvas*> AllCanvases(bool includeInactive = false);
  // Active, enabled root canvases, the one drawn first (bottom) first.
  static std::vector<Canvas*> InDrawOrder();
  // The root canvas a transform is drawn on, or null.
  static Canvas* Of(const Transform* transform);
  static void ForceUpdateCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaceOnScreen();
  static void UpdateTree(Transform* node, const Rect& placed);
};

}  // namespace engine

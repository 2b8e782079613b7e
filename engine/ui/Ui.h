#pragma once
// The UI package: screen-space widgets and the routing of fingers to them.
//
// A Canvas is a UI root laid over the screen in reference units (1920x1080
// scaled to the real screen). Below it every element has a RectTransform: a
// rectangle placed by anchors, pivot, anchored position and size relative to
// its parent's. Graphics draw and take pointers — Image (sprite or colour,
// with fill or nine slices) and Text (wrapped, outlined or shadowed). Widgets built on them: Button (click, press, release),
// Slider, the layout groups (Horizontal, Vertical, Grid) that place their
// children, and ScrollSnap, a paged view that rests on whole pages. A
// RectMask2D clips its children. A SafeArea keeps its children clear of a
// phone's notch and rounded corners.
//
// The EventSystem, made with the first canvas, reads the input state at the
// start of each frame and sends press, release, click and drag events to the
// behaviours that implement the handler interfaces (EventHandlers.h); at the
// render step it runs the canvas pass that lays everything out. The renderer
// reads what the widgets keep: rectangles, colours and tints, sprites, fill
// polygons and texts. Scripts work the UI through the commands of
// UiScriptCommands.h, with the same simulated touches a test uses.
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScriptCommands.h"
#include "engine/ui/VerticalLayoutGroup.h"

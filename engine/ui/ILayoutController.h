#pragma once
// A component that places the children of its object (layout groups, the
// scroll view's pages). The canvas pass calls it top-down, parents first,
// before the canvases are drawn and before pointer events are routed.
namespace engine {

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayout() = 0;
};

}  // namespace engine

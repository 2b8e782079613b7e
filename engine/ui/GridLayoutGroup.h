#pragma once
// Children in a grid of equal cells (each child is sized to cellSize),
// filled from startCorner along startAxis. The column or row count is fixed
// by the constraint, or as many as fit (flexible). The whole grid packs
// towards childAlignment inside the padding.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // at least 1

  void SetLayout() override;
};

}  // namespace engine

/*
 * Places children in cells of one size. SetLayout picks the column and row counts, cuts them down
 * to the cells in use, aligns that block inside the padding and then places each child by its
 * index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Rounds up, for a positive b: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }
}  // namespace

void GridLayoutGroup::SetLayout() {
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Rect group = GroupRect();
  const Vector2 inner = InnerSize(group);
  const int fixed = std::max(1, constraintCount);

  int columns = 1, rows = 1;
  if (constraint == Constraint::FixedColumnCount) {
    columns = fixed;
    rows = CeilDiv(n, columns);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
    columns = CeilDiv(n, rows);
  } else {
    // The last cell needs no gap after it, so one gap is added to the room: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that just
    // fits.
    auto fit = [](float room, float cell, float gap) {
      return cell + gap > 0 ? std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap)))) : 1;
    };
    columns = fit(inner.x, cellSize.x, spacing.x);
    rows = fit(inner.y, cellSize.y, spacing.y);
  }

  // Cells in use: `perLine` along the start axis, as many lines as needed.
  const bool alongRows = startAxis == Axis::Horizontal;
  // Capped at n so that two children in a row with room for five are aligned as a block of two.
  const int perLine = std::min(alongRows ? columns : rows, n);
  const int lines = CeilDiv(n, perLine);
  const int shownColumns = alongRows ? perLine : lines;
  const int shownRows = alongRows ? lines : perLine;

  const Vector2 required(static_cast<float>(shownColumns) * cellSize.x + static_cast<float>(shownColumns - 1) * spacing.x,
                         static_cast<float>(shownRows) * cellSize.y + static_cast<float>(shownRows - 1) * spacing.y);
  const Vector2 start(padding.left + (inner.x - required.x) * HorizontalFraction(childAlignment),
                      padding.top + (inner.y - required.y) * VerticalFraction(childAlignment));
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < n; ++i) {
    int x = alongRows ? i % perLine : i / perLine;
    int y = alongRows ? i / perLine : i % perLine;
    // Mirrors within the block in use: with 3 columns shown, the first child goes to column 2.
    if (fromRight) x = shownColumns - 1 - x;
    if (fromBottom) y = shownRows - 1 - y;
    const Vector2 topLeft(start.x + static_cast<float>(x) * (cellSize.x + spacing.x),
                          start.y + static_cast<float>(y) * (cellSize.y + spacing.y));
    PlaceChild(children[static_cast<size_t>(i)], group, topLeft, cellSize);
  }
}

}  // namespace engine

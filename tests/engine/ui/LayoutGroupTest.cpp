/*
 * Checks where horizontal, vertical and grid layout groups put their children. Each case builds
 * the same 600x400 group with three children, adds a layout component, sets it up, and compares
 * the children's boxes with a list worked out by hand. Boxes forces the layout and converts screen
 * rectangles to the group's own corner, and ExpectBoxes compares them one by one. The last test
 * lets an ordinary world step do the layout instead.
 */
#include <gmock/gmock.h>

#include "UiTest.h"

using namespace engine;

namespace {

// Child rectangles are checked in the group's own units, measured from its
// top-left corner with y downwards: {left, top, width, height}.
struct Box {
  float left, top, width, height;
};

class UiLayoutTest : public UiTest {
 protected:
  // A 600x400 group with three children of 100x50, 150x50 and 100x80.
  RectTransform* Group() {
    // Each call makes a new canvas, and the children all start at the same position, so the
    // distinct places seen later come from the layout component that the test adds.
    Canvas* canvas = MakeCanvas();
    RectTransform* group = Element("Group", canvas->transform(), {0, 0}, {600, 400}, false);
    group->pivot({0.5f, 0.5f});
    Element("A", group, {0, 0}, {100, 50}, false);
    Element("B", group, {0, 0}, {150, 50}, false);
    Element("C", group, {0, 0}, {100, 80}, false);
    return group;
  }
  static std::vector<Box> Boxes(RectTransform* group) {
    // No frame runs between setting up a group and measuring it, so the layout has to be forced
    // here.
    Canvas::ForceUpdateCanvases();
    const Rect g = group->ScreenRect();
    std::vector<Box> out;
    for (Transform* child : group->children()) {
      // Inactive children are left out, so the indices of the result follow the active children
      // and not the sibling order.
      if (!child->gameObject()->activeInHierarchy()) continue;
      // The cast is unchecked: every child of a measured group must be a RectTransform.
      const Rect r = static_cast<RectTransform*>(child)->ScreenRect();
      // Screen y runs upwards, so the distance from the top is the group's upper edge less the
      // child's. Nothing is divided by the canvas scale, so the figures hold while one unit is one
      // pixel.
      out.push_back({r.xMin() - g.xMin(), g.yMax() - r.yMax(), r.width, r.height});
    }
    return out;
  }
  static void ExpectBoxes(const std::vector<Box>& got, const std::vector<Box>& want) {
    // A failed ASSERT returns from this helper only, which keeps the loop from indexing past the
    // shorter list; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].left, want[i].left, 0.01f);
      EXPECT_NEAR(got[i].top, want[i].top, 0.01f);
      EXPECT_NEAR(got[i].width, want[i].width, 0.01f);
      EXPECT_NEAR(got[i].height, want[i].height, 0.01f);
    }
  }
};

TEST_F(UiLayoutTest, HorizontalAndVerticalGroupsPlaceTheirChildren) {
  struct Case {
    const char* what;
    bool vertical;
    std::function<void(HorizontalOrVerticalLayoutGroup&)> setup;
    std::vector<Box> want;
  };
  // The children are 350 wide together, leaving 250 free. Centred, the row starts at 250 / 2 =
  // 125. Expanded but not controlled, each child is followed by a third of it, 83.333, so the
  // second starts at 183.333 and the third at 183.333 + 150 + 83.333 = 416.667. The column is 180
  // high, so at the bottom it starts at 400 - 180 = 220.
  const Case cases[] = {
      {"row, upper left", false, [](auto&) {}, {{0, 0, 100, 50}, {100, 0, 150, 50}, {250, 0, 100, 80}}},
      {"row, padding and spacing", false,
       [](auto& g) {
         // The first value is the left padding and the third the top one, so the row starts at
         // (10, 20). With the spacing of 5 the next children start at 115 and 270.
         g.padding = {10, 0, 20, 0};
         g.spacing = 5;
       },
       {{10, 20, 100, 50}, {115, 20, 150, 50}, {270, 20, 100, 80}}},
      {"row, middle centre", false, [](auto& g) { g.childAlignment = TextAnchor::MiddleCenter; },
       {{125, 175, 100, 50}, {225, 175, 150, 50}, {375, 160, 100, 80}}},
      {"row, lower right, reversed", false,
       [](auto& g) {
         // Reversed, the first child ends up rightmost, at 600 - 100 = 500, and the others follow
         // to its left. All three rest on the bottom edge, so the taller one starts higher, at
         // 320.
         g.childAlignment = TextAnchor::LowerRight;
         g.reverseArrangement = true;
       },
       {{500, 350, 100, 50}, {350, 350, 150, 50}, {250, 320, 100, 80}}},
      {"row, controlled and expanded", false,
       [](auto& g) {
         // Two gaps of 30 leave 540 of the 600, so each child gets 180 whatever its own width, and
         // the full height of 400.
         g.childControlWidth = g.childControlHeight = true;
         g.childForceExpandWidth = g.childForceExpandHeight = true;
         g.spacing = 30;
       },
       {{0, 0, 180, 400}, {210, 0, 180, 400}, {420, 0, 180, 400}}},
      {"row, expanded but not controlled", false, [](auto& g) { g.childForceExpandWidth = true; },
       {{0, 0, 100, 50}, {183.333f, 0, 150, 50}, {416.667f, 0, 100, 80}}},
      {"column, upper left, spacing", true, [](auto& g) { g.spacing = 10; },
       {{0, 0, 100, 50}, {0, 60, 150, 50}, {0, 120, 100, 80}}},
      {"column, lower centre", true, [](auto& g) { g.childAlignment = TextAnchor::LowerCenter; },
       {{250, 220, 100, 50}, {225, 270, 150, 50}, {250, 320, 100, 80}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* group = Group();
    HorizontalOrVerticalLayoutGroup* layout = nullptr;
    if (c.vertical) {
      layout = group->gameObject()->AddComponent<VerticalLayoutGroup>();
    } else {
      layout = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    }
    c.setup(*layout);
    ExpectBoxes(Boxes(group), c.want);
    // The group sits below the canvas, so destroying the root removes the whole tree before the
    // next case builds another.
    Destroy(group->root()->gameObject());
    Frames(1);
  }
}

TEST_F(UiLayoutTest, GridGroupsFillCellsByCornerAxisAndConstraint) {
  struct Case {
    const char* what;
    std::function<void(GridLayoutGroup&)> setup;
    int children;
    std::vector<Box> want;
  };
  // Two columns of 250 fit into 600 and a third does not, so the last child wraps to the next row.
  // The two cases that set no cell size rely on a default of 100x100.
  const Case cases[] = {
      {"flexible: as many columns as fit", [](auto& g) { g.cellSize = {250, 100}; }, 3,
       {{0, 0, 250, 100}, {250, 0, 250, 100}, {0, 100, 250, 100}}},
      {"fixed two columns, spacing, padding",
       [](auto& g) {
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         // The second column starts at 5 + 100 + 10 = 115 and the second row at 7 + 100 + 20 =
         // 127.
         g.constraintCount = 2;
         g.cellSize = {100, 100};
         g.spacing = {10, 20};
         g.padding = {5, 0, 7, 0};
       },
       3, {{5, 7, 100, 100}, {115, 7, 100, 100}, {5, 127, 100, 100}}},
      {"fixed one row, from the lower right",
       [](auto& g) {
         g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
         g.constraintCount = 1;
         // The first cell sits in the bottom right corner, at 600 - 100 and 400 - 100, and later
         // ones go left from it.
         g.startCorner = GridLayoutGroup::Corner::LowerRight;
         g.childAlignment = TextAnchor::LowerRight;
       },
       3, {{500, 300, 100, 100}, {400, 300, 100, 100}, {300, 300, 100, 100}}},
      {"vertical start axis, centred",
       [](auto& g) {
         // Children fill downwards first: two in the first column, then the third at the top of
         // the second. The block of 200x200 is centred, so it starts at 200 across and 100 down.
         g.startAxis = GridLayoutGroup::Axis::Vertical;
         g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
         g.constraintCount = 2;
         g.childAlignment = TextAnchor::MiddleCenter;
       },
       3, {{200, 100, 100, 100}, {200, 200, 100, 100}, {300, 100, 100, 100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* group = Group();
    auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
    c.setup(*grid);
    ExpectBoxes(Boxes(group), c.want);
    Destroy(group->root()->gameObject());
    Frames(1);
  }
}

TEST_F(UiLayoutTest, InactiveChildrenTakeNoPlaceAndNewChildrenArePlacedBeforeTheyAreDrawn) {
  RectTransform* group = Group();
  group->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // With the 150 wide middle child hidden, the last one closes up to 100, right behind the first.
  group->GetChild(1)->gameObject()->SetActive(false);
  ExpectBoxes(Boxes(group), {{0, 0, 100, 50}, {100, 0, 100, 80}});

  Frames(1);
  RectTransform* late = Element("Late", group, {0, 0}, {60, 60}, false);
  // The new child was appended last; moving it to the front means the layout has to shift the
  // existing children as well.
  late->SetAsFirstSibling();
  world.Step(1.0 / 60);  // the render step lays it out
  const Rect g = group->ScreenRect();
  EXPECT_NEAR(late->ScreenRect().xMin() - g.xMin(), 0, 0.01f);
  // The former first child now has index 1 and must start after the 60 units that the new one
  // takes.
  EXPECT_NEAR(static_cast<RectTransform*>(group->GetChild(1))->ScreenRect().xMin() - g.xMin(), 60, 0.01f);
}

}  // namespace

/*
 * Drives a paged scroll view with simulated touches and checks which page it settles on and what
 * it reports. Setup registers two prefabs built in code, instantiates the view and adds three
 * pages; the tests then drag, tap or call the view directly and let time run so that the snap
 * animation can finish. Button clicks and page changes go to one log, where changes count pages
 * from 0 and clicks from 1.
 */
#include <gmock/gmock.h>

#include "UiTest.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// A full-width view of three pages; each page holds a button in its middle.
class UiScrollSnapTest : public UiTest {
 protected:
  void SetUp() override {
    Prefab::Register(Prefab("TestScrollView", [] {
      GameObject* root = GameObject::CreateWith<RectTransform>("ScrollView");
      auto* rt = static_cast<RectTransform*>(root->transform());
      rt->sizeDelta({1920, 600});
      root->AddComponent<Image>();
      GameObject* viewport = GameObject::CreateWith<RectTransform>("Viewport", root->transform());
      auto* vp = static_cast<RectTransform*>(viewport->transform());
      vp->anchorMin({0, 0});
      vp->anchorMax({1, 1});
      vp->sizeDelta({0, 0});
      viewport->AddComponent<RectMask2D>();
      GameObject* content = GameObject::CreateWith<RectTransform>("Content", viewport->transform());
      auto* ct = static_cast<RectTransform*>(content->transform());
      ct->anchorMin({0, 0});
      ct->anchorMax({1, 1});
      ct->sizeDelta({0, 0});
      root->AddComponent<ScrollSnap>();
      return root;
    }));
    Prefab::Register(Prefab("TestPage", [] {
      GameObject* page = GameObject::CreateWith<RectTransform>("Page");
      // The page is narrower than the 1920 view, so the spacing of 1920 checked below follows the
      // view's width and not the page's.
      static_cast<RectTransform*>(page->transform())->sizeDelta({1600, 500});
      GameObject* button = GameObject::CreateWith<RectTransform>("Button", page->transform());
      static_cast<RectTransform*>(button->transform())->sizeDelta({300, 200});
      button->AddComponent<Image>();
      button->AddComponent<Button>();
      return page;
    }));
    Canvas* canvas = MakeCanvas();
    GameObject* view = Instantiate(*Prefab::Find("TestScrollView"), canvas->transform());
    snap = view->GetComponent<ScrollSnap>();
    for (int p = 0; p < 3; ++p) {
      GameObject* page = snap->AddPage(*Prefab::Find("TestPage"));
      page->name("Page - " + std::to_string(p + 1));
      page->transform()->Find("Button")->gameObject()->GetComponent<Button>()->onClick.AddListener(
          [this, p] { j.Add("click page " + std::to_string(p + 1)); });
    }
    snap->onPageChanged.AddListener([this](int page) { j.Add("page " + std::to_string(page)); });
    Frames(1);
  }

  // Drags from the centre by `dx` units over `frames` frames and lets go.
  void Swipe(float dx, int frames) {
    const Vector2 from = Centre();
    Down(from);
    for (int i = 1; i <= frames; ++i) Move(from + Vector2(dx * static_cast<float>(i) / static_cast<float>(frames), 0));
    Up(from + Vector2(dx, 0));
  }
  float PageCentreX(int page) { return snap->Pages()[static_cast<size_t>(page)]->ScreenCenter().x; }

  ScrollSnap* snap = nullptr;
};

TEST_F(UiScrollSnapTest, PagesBuiltFromATemplateSitOnePageApart) {
  EXPECT_EQ(snap->pageCount(), 3);
  EXPECT_EQ(snap->CurrentPage(), 0);
  EXPECT_NEAR(PageCentreX(0), 960, 0.01f);
  EXPECT_NEAR(PageCentreX(1), 960 + 1920, 0.01f);
  EXPECT_NEAR(PageCentreX(2), 960 + 3840, 0.01f);
}

TEST_F(UiScrollSnapTest, ReleasingSnapsToTheNearestPage) {
  Swipe(-700, 120);  // slow, under half a page: back to page 0
  EXPECT_TRUE(snap->isSnapping());
  Seconds(1);
  EXPECT_EQ(snap->CurrentPage(), 0);
  EXPECT_NEAR(PageCentreX(0), 960, 0.01f);

  // Half a page is 960 units, so 1100 crosses it where 700 did not. The earlier return to page 0
  // changed no page and must leave no line in the log.
  Swipe(-1100, 120);  // slow, past half a page: on to page 1
  Seconds(1);
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_NEAR(PageCentreX(1), 960, 0.01f);
  EXPECT_FALSE(snap->isSnapping());
  EXPECT_THAT(j.lines, ElementsAre("page 1"));
}

TEST_F(UiScrollSnapTest, AFastFlickTurnsOnePageEvenWhenShort) {
  Swipe(-300, 4);  // 300 units in a fifteenth of a second
  Seconds(1);
  EXPECT_EQ(snap->CurrentPage(), 1);
  Swipe(-300, 4);
  Seconds(1);
  Swipe(-300, 4);  // already on the last page
  Seconds(1);
  EXPECT_EQ(snap->CurrentPage(), 2);
  Swipe(300, 4);
  Seconds(1);
  EXPECT_EQ(snap->CurrentPage(), 1);
  EXPECT_NEAR(PageCentreX(1), 960, 0.01f);
}

TEST_F(UiScrollSnapTest, AFlickThatEndsWithTheFingerHeldStillDoesNotTurn) {
  const Vector2 from = Centre();
  Down(from);
  // This covers the same 300 units in four steps as the flick that turns a page. The pause must
  // let the measured speed die away, leaving distance to decide.
  for (int i = 1; i <= 4; ++i) Move(from + Vector2(-75.0f * static_cast<float>(i), 0));
  Frames(30);  // half a second without moving
  Up(from + Vector2(-300, 0));
  Seconds(1);
  EXPECT_EQ(snap->CurrentPage(), 0);
}

TEST_F(UiScrollSnapTest, ATapOnAPageButtonClicksButADragOverItOnlyScrolls) {
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("click page 1"));
  j.Clear();
  // The press lands on page 1's button, yet the log must show just the page change, because a drag
  // takes the touch away from the button. The "page 1" here and the later "click page 2" mean the
  // same page.
  Swipe(-1100, 30);
  Seconds(1);
  EXPECT_THAT(j.lines, ElementsAre("page 1"));
  Tap(Centre());
  EXPECT_THAT(j.lines, ElementsAre("page 1", "click page 2"));
}

TEST_F(UiScrollSnapTest, GoToPageClampsAnimatesOnRealTimeAndReports) {
  Time::timeScale(0);
  // 7 is clamped to the last index, 2, and CurrentPage changes at once, before time has run for
  // the animation.
  snap->GoToPage(7);
  EXPECT_EQ(snap->CurrentPage(), 2);
  Seconds(1);
  EXPECT_NEAR(PageCentreX(2), 960, 0.01f);
  snap->GoToPage(0, false);
  EXPECT_NEAR(PageCentreX(0), 960, 0.01f);
  EXPECT_THAT(j.lines, ElementsAre("page 2", "page 0"));
}

TEST_F(UiScrollSnapTest, DraggingPastTheEndsResistsAndSpringsBack) {
  const Vector2 from = Centre();
  Down(from);
  for (int i = 1; i <= 30; ++i) Move(from + Vector2(30.0f * static_cast<float>(i), 0));  // 900 units the wrong way
  const float pulled = PageCentreX(0) - 960;
  // A page that followed the finger fully would read 900, and one blocked at the edge 0. The
  // bounds accept resistance in between without fixing its formula.
  EXPECT_GT(pulled, 100);
  EXPECT_LT(pulled, 600);
  Up(from + Vector2(900, 0));
  Seconds(1);
  EXPECT_NEAR(PageCentreX(0), 960, 0.01f);
}

TEST_F(UiScrollSnapTest, RemovedPagesGoAndTheViewStaysInRange) {
  // Starting on the last page leaves the index out of range once the pages are removed, so it has
  // to fall back to 0.
  snap->GoToPage(2, false);
  snap->RemoveAllPages();
  Frames(1);
  EXPECT_EQ(snap->pageCount(), 0);
  EXPECT_EQ(snap->CurrentPage(), 0);
  snap->AddPage(*Prefab::Find("TestPage"));
  Frames(1);
  EXPECT_NEAR(PageCentreX(0), 960, 0.01f);
}

}  // namespace

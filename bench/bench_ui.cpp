// The UI's per-frame cost with 500 widgets on screen: the canvas pass (rect
// transforms brought up to date, layout groups placing their children), a
// raycast through all of them, and whole headless frames in which a finger
// presses and releases a button. Goal: well under 1 ms a frame, so the menus
// leave the frame to the 3D scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

constexpr int kColumns = 10;
constexpr int kRows = 50;  // 500 buttons

// Ten vertical columns of fifty buttons, each with a label, in a horizontal
// row of columns: two levels of layout groups over 500 widgets.
struct UiScene {
  UiScene() {
    Debug::SetStderr(false);
    world = std::make_unique<World>();
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* row = GameObject::CreateWith<RectTransform>("Row", canvasObject->transform());
    auto* rowRect = static_cast<RectTransform*>(row->transform());
    rowRect->anchorMin({0, 0});
    rowRect->anchorMax({1, 1});
    rowRect->sizeDelta({0, 0});
    row->AddComponent<HorizontalLayoutGroup>()->spacing = 8;
    for (int c = 0; c < kColumns; ++c) {
      GameObject* column = GameObject::CreateWith<RectTransform>("Column" + std::to_string(c), row->transform());
      static_cast<RectTransform*>(column->transform())->sizeDelta({180, 1080});
      column->AddComponent<VerticalLayoutGroup>()->spacing = 1;
      for (int r = 0; r < kRows; ++r) {
        GameObject* b = GameObject::CreateWith<RectTransform>("Button" + std::to_string(c * kRows + r), column->transform());
        static_cast<RectTransform*>(b->transform())->sizeDelta({180, 20});
        b->AddComponent<Image>();
        b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        GameObject* label = GameObject::CreateWith<RectTransform>("Label", b->transform());
        auto* text = label->AddComponent<Text>();
        text->text("Level " + std::to_string(c * kRows + r + 1));
        text->raycastTarget = false;
      }
    }
    world->StepFrames(2);
    target = RectTransform::ScreenCenterOf(GameObject::Find("Canvas/Row/Column9/Button499")->transform());
  }
  ~UiScene() { world.reset(); }

  std::unique_ptr<World> world;
  Vector2 target{0, 0};
  int clicks = 0;
};

void BM_CanvasPass500Widgets(benchmark::State& state) {
  UiScene scene;
  for (auto _ : state) Canvas::ForceUpdateCanvases();
  state.SetLabel("1000 rect transforms, 11 layout groups");
}
BENCHMARK(BM_CanvasPass500Widgets)->Unit(benchmark::kMicrosecond);

void BM_RaycastThrough500Widgets(benchmark::State& state) {
  UiScene scene;
  EventSystem& events = World::Current().Subsystem<EventSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(events.Raycast(scene.target));
}
BENCHMARK(BM_RaycastThrough500Widgets)->Unit(benchmark::kMicrosecond);

// One frame each: a press on the last button, then its release (a click).
void BM_FrameWithTapOn500Widgets(benchmark::State& state) {
  UiScene scene;
  bool down = false;
  for (auto _ : state) {
    down = !down;
    Input::SimulateTouch(1, scene.target, down ? TouchPhase::Began : TouchPhase::Ended);
    scene.world->StepFrames(1);
  }
  if (state.iterations() > 1 && scene.clicks == 0) state.SkipWithError("the taps never clicked");
  state.counters["clicks"] = scene.clicks;
}
BENCHMARK(BM_FrameWithTapOn500Widgets)->Unit(benchmark::kMicrosecond);

// A frame with nothing touched: the render-step canvas pass and the widgets' updates.
void BM_IdleFrameWith500Widgets(benchmark::State& state) {
  UiScene scene;
  for (auto _ : state) scene.world->StepFrames(1);
}
BENCHMARK(BM_IdleFrameWith500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

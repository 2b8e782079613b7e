// Layout files at start-up and on screen. Goals: reading and checking the
// theme and every layout, then building each panel of the menu scene, within
// 5 ms; one canvas pass over the heaviest screen, a level selection of 30
// level buttons in three snapping pages, within 0.3 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutLibrary.h"
#include "engine/layout/LayoutTheme.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "game/content/GameLayouts.h"

namespace {

using namespace engine;

// Times two parts of the layout system: loading the theme and layouts and building the menu's
// panels from them, and a canvas pass over a level selection that is already built. Both hang
// their panels under a canvas made here. The level selection comes from JSON held in this source:
// it is parsed against the current theme, built into objects, bound to BenchLevelSelect by name,
// and then filled by copying its page and button templates.
GameObject* MakeCanvas() {
  GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<Canvas>();
  return canvas;
}

// Every layout the menu scene builds, and the common ones it shares.
int BuildMenuPanels(Transform* canvas) {
  int built = 0;
  for (const char* scene : {"MainMenu", game::GameLayouts::kCommon}) {
    // The comparison adds 1 for a panel that was built and 0 for a null result, so a layout that
    // fails to build lowers the menuPanels counter instead of stopping the run.
    for (const std::string& key : LayoutLibrary::Keys(scene)) built += LayoutLibrary::Build(key, canvas) != nullptr;
  }
  return built;
}

// Sprites and fonts already decoded (a second load, F5), and from the files.
void LoadAndBuild(benchmark::State& state, bool cold) {
  Debug::SetStderr(false);
  World world;
  Resources::SetRoot(NITRO_SOURCE_ASSETS);
  int panels = 0;
  for (auto _ : state) {
    // Dropping the resources inside the timed part makes each cold pass pay for reading and
    // decoding again. The warm variant keeps what earlier passes loaded, but still reads and
    // checks the layouts.
    if (cold) Resources::UnloadAll();
    std::string error;
    if (!game::GameLayouts::Load(NITRO_SOURCE_ASSETS, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    GameObject* canvas = MakeCanvas();
    panels = BuildMenuPanels(canvas->transform());
    // Tearing down the canvas and running a frame are kept off the clock, so the result covers
    // loading and building only. The canvas has to go on each pass, or panels would pile up in the
    // world and later passes would run beside more and more objects.
    state.PauseTiming();
    Destroy(canvas);
    world.StepFrames(1);
    state.ResumeTiming();
  }
  state.counters["layouts"] = static_cast<double>(LayoutLibrary::Keys().size());
  state.counters["menuPanels"] = panels;
}
void BM_LoadAllAndBuildMenuLayouts(benchmark::State& state) { LoadAndBuild(state, false); }
void BM_LoadAllAndBuildMenuLayoutsCold(benchmark::State& state) { LoadAndBuild(state, true); }
BENCHMARK(BM_LoadAllAndBuildMenuLayouts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAllAndBuildMenuLayoutsCold)->Unit(benchmark::kMillisecond);

// A level selection as its layout would have it: a page template with a
// grid, a level button template (plate, number, lock, three stars, best
// time), copied into three pages of ten by code.
class BenchLevelSelect : public Behaviour {
 public:
  Ref<ScrollSnap> scroll;
  Prefab page;
  Prefab levelButton;
  // Ties the keys in the component's JSON to these members. The values there are object names:
  // "scroll": "Pages" points at the object called Pages, while page and levelButton name the two
  // templates. A renamed key or object must be changed on both sides.
  static void DeclareLayout(LayoutBinding<BenchLevelSelect>& layout) {
    layout.Field("scroll", &BenchLevelSelect::scroll);
    layout.Field("page", &BenchLevelSelect::page);
    layout.Field("levelButton", &BenchLevelSelect::levelButton);
  }
};

// The grid fits ten buttons on a page of 1500 by 760: five columns take 5 * 260 + 4 * 30 = 1420
// across, and two rows take 2 * 300 + 40 = 640 down. Larger cells, or more than ten buttons a
// page, need these sizes worked out again.
const char* kLevelSelect = R"j({
  "name": "LevelSelect",
  "components": {"Image": {"color": "navy"}, "BenchLevelSelect": {"scroll": "Pages", "page": "Page", "levelButton": "LevelButton"}},
  "children": [
    {"name": "Title", "rect": {"anchor": "stretchTop", "pivot": [0.5, 1], "position": [0, -40], "size": [-200, 120]},
     "components": {"Text": {"text": "SELECT LEVEL", "style": "title", "alignment": "middleCenter"}}},
    {"name": "Pages", "rect": {"anchor": "center", "position": [0, -60], "size": [1500, 760]},
     "components": {"ScrollSnap": {}},
     "children": [
       {"name": "Viewport", "components": {"RectMask2D": {}}, "children": [
         {"name": "Content", "children": [
           {"name": "Page", "template": true, "rect": {"anchor": "center", "size": [1500, 760]},
            "components": {"GridLayoutGroup": {"cellSize": [260, 300], "spacing": [30, 40], "constraint": "fixedColumnCount",
                                               "constraintCount": 5, "childAlignment": "middleCenter"}}}]}]}]},
    {"name": "LevelButton", "template": true, "rect": {"anchor": "center", "size": [260, 300]},
     "components": {"Image": {"sprite": "level_button", "type": "sliced", "color": "accent"}, "Button": {"pressedScale": 0.94}},
     "children": [
       {"name": "Text_LevelNumber", "rect": {"anchor": "center", "position": [0, 30], "size": [220, 120]},
        "components": {"Text": {"text": "30", "style": "number", "alignment": "middleCenter"}}},
       {"name": "Image_Lock", "rect": {"anchor": "center", "position": [0, 30], "size": [110, 110]},
        "components": {"Image": {"sprite": "lock", "preserveAspect": true}}},
       {"name": "Stars", "rect": {"anchor": "bottom", "pivot": [0.5, 0], "position": [0, 70], "size": [220, 60]},
        "components": {"HorizontalLayoutGroup": {"spacing": 6, "childAlignment": "middleCenter"}},
        "children": [
          {"name": "Star1", "rect": {"size": [60, 60]}, "components": {"Image": {"sprite": "star"}}},
          {"name": "Star2", "rect": {"size": [60, 60]}, "components": {"Image": {"sprite": "star"}}},
          {"name": "Star3", "rect": {"size": [60, 60]}, "components": {"Image": {"sprite": "star_empty"}}}]},
       {"name": "Text_Time", "rect": {"anchor": "stretchBottom", "pivot": [0.5, 0], "position": [0, 16], "size": [-20, 48]},
        "components": {"Text": {"text": "00:01:23", "style": "caption", "alignment": "middleCenter"}}}]}
  ]})j";

void BM_CanvasPassLevelSelect30Buttons(benchmark::State& state) {
  Debug::SetStderr(false);
  World world;
  std::string error;
  // Comes before the parse, which takes LayoutTheme::Current() and meets theme names in the JSON
  // such as the title style and the accent colour.
  if (!game::GameLayouts::Load(NITRO_SOURCE_ASSETS, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The name given here must match the component key in the JSON, and it is registered before the
  // document that uses it is parsed and built.
  RegisterLayoutComponent<BenchLevelSelect>("BenchLevelSelect");
  auto doc = LayoutDocument::Parse(kLevelSelect, "Bench/LevelSelect", "LevelSelect.json", "LevelSelect",
                                   LayoutTheme::Current(), error);
  if (!doc) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameObject* canvas = MakeCanvas();
  auto* screen = LayoutBuilder::Build(doc, canvas->transform())->GetComponent<BenchLevelSelect>();
  // The path starts at the object holding the ScrollSnap, Pages, so it leaves that name out.
  // Renaming Viewport or Content in the JSON breaks this lookup.
  Transform* content = screen->scroll->transform()->Find("Viewport/Content");
  for (int p = 0; p < 3; ++p) {
    GameObject* page = Instantiate(screen->page, content);
    for (int b = 0; b < 10; ++b) Instantiate(screen->levelButton, page->transform());
  }
  // Two frames run before the timing, which keeps the work of the screen's first frames out of the
  // measured passes.
  world.StepFrames(2);
  // Nothing changes between passes, so this is the cost of a forced update over a settled screen,
  // not of laying out new content.
  for (auto _ : state) Canvas::ForceUpdateCanvases();
  // Each button has 8 rects: itself, the number, the lock, the star row, three stars and the time.
  // The 30 copies therefore make up 240 of the total.
  state.counters["rects"] = static_cast<double>(canvas->GetComponentsInChildren<RectTransform>().size());
}
// Reported in microseconds, so the goal of 0.3 ms reads as 300 here.
BENCHMARK(BM_CanvasPassLevelSelect30Buttons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Layout files as the game loads them: the first byte picks a layout (read
// against the shipped theme) or a theme (then the shipped rating pop-up is
// read against it); what reads is built under a canvas and laid out for a
// frame. The components are the engine's widgets and the rating pop-up's
// screen, whose handlers and fields the buttons bind; the game's other
// screens, and the screen mark (KTScreen), need the whole game and its
// scenes around them.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzFiles.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutTheme.h"
#include "engine/layout/LayoutWidgets.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Screen_RatingPopUp.h"

namespace {

const std::string kAssets = NITRO_SOURCE_ASSETS;

struct Setting {
  engine::World world;
  engine::LayoutAssets assets;
  engine::LayoutTheme theme;
  std::string popUp;  // the shipped rating pop-up's text

  Setting() {
    engine::Debug::SetStderr(false);
    engine::Resources::SetRoot(kAssets);
    engine::LayoutWidgets::Register();
    engine::RegisterLayoutComponent<game::Screen_RatingPopUp>("Screen_RatingPopUp");
    assets.font = [](const std::string& path) { return engine::Resources::LoadFont(path); };
    assets.sprite = [](const std::string& path) { return engine::Resources::LoadSprite(path); };
    std::string error;
    if (!engine::LayoutTheme::Load(kAssets + "/layouts/theme.json", "layouts/theme.json", Borders(), assets, theme,
                                   error)) {
      std::fprintf(stderr, "fuzz_layout: the shipped theme does not load: %s\n", error.c_str());
      std::abort();
    }
    // Without its screen mark, which only the game's screen manager reads.
    std::ifstream in(kAssets + "/layouts/Common/Screen_RatingPopUp.json");
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(in);
    json["components"].erase("KTScreen");
    popUp = json.dump();
  }
  static std::string Borders() { return kAssets + "/ui/sprites.json"; }
};

void BuildAndLayOut(engine::World& world, const std::shared_ptr<engine::LayoutDocument>& doc) {
  engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::LayoutBuilder::Build(doc, canvas->transform());
  world.StepFrames(1);
  engine::Destroy(canvas);
  world.StepFrames(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setting& setting = *new Setting();
  if (size == 0) return 0;
  std::string error;
  std::shared_ptr<engine::LayoutDocument> doc;
  if (data[0] % 2 == 0) {
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    doc = engine::LayoutDocument::Parse(text, "Fuzz/Panel", "layouts/Fuzz/Panel.json", "Panel", setting.theme, error);
  } else {
    const auto file = fuzzfiles::Write("theme.json", data + 1, size - 1);
    engine::LayoutTheme theme;
    if (engine::LayoutTheme::Load(file.string(), "layouts/theme.json", Setting::Borders(), setting.assets, theme,
                                  error)) {
      doc = engine::LayoutDocument::Parse(setting.popUp, "Common/Screen_RatingPopUp",
                                          "layouts/Common/Screen_RatingPopUp.json", "Screen_RatingPopUp", theme, error);
    }
  }
  if (doc) BuildAndLayOut(setting.world, doc);
  engine::Debug::ClearCapture();
  return 0;
}

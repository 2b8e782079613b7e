// nitro-ramps --check-content: every catalogue, course and layout checked,
// status 0 or 2, and never a game started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AssetTree.h"
#include "GameProcess.h"
#include "engine/store/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(CheckContentAppTest, TheShippedContentPassesAndABrokenLayoutIsNamedWithStatusTwo) {
  nitro_test::TempDir temp{"nitro-check-content"};
  const fs::path data = temp.Path() / "data";
  auto ok = gameprocess::Run("--check-content --data-dir " + data.string());
  EXPECT_EQ(ok.status, 0) << ok.output;
  // The numbers come from the shipped catalogue, 30 + 10 + 5 = 45 levels on as many courses, so
  // adding or removing a level there means changing this line too.
  EXPECT_NE(ok.output.find("Content is sound: 30 easy, 10 hard and 5 free levels on 45 courses"), std::string::npos)
      << ok.output;
  EXPECT_FALSE(fs::exists(data)) << "a check opens no store";

  // The shipped assets with one layout whose button names a handler the screen lacks.
  const fs::path root = AssetsWithCopyOf(temp.Path(), "layouts");
  // The layouts folder under this root is a real copy. Truncating the file through a link would
  // overwrite the shipped layout instead.
  std::ofstream(root / "layouts" / "Common" / "Screen_GameLoader.json", std::ios::trunc) << R"j({
    "name": "GameLoader", "active": false,
    "components": {"KTScreen": {"screenName": "GameLoader"}, "Screen_GameLoader": {}},
    "children": [{"name": "Button_Tap", "components": {"Image": {}, "Button": {"onClick": "Button_TapClicked"}}}]})j";
  auto broken = gameprocess::Run("--check-content --assets " + root.string());
  EXPECT_EQ(broken.status, 2) << broken.output;
  // The message has to lead to the fault: the file, the path of the object inside the layout, the
  // field, and the component on which the handler was looked for.
  EXPECT_NE(broken.output.find("layouts/Common/Screen_GameLoader.json: GameLoader/Button_Tap: Button.onClick: "
                               "no handler 'Button_TapClicked' on Screen_GameLoader"),
            std::string::npos)
      << broken.output;
}

}  // namespace

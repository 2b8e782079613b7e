// Layout files: what the loader refuses (and says), and what it binds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/store/TempDir.h"
#include "engine/core/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/layout/LayoutBinding.h"
#include "engine/layout/LayoutBuilder.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutTheme.h"
#include "engine/layout/LayoutWidgets.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A screen of the test's own with a handler of each argument type.
class ProbeScreen : public Behaviour {
 public:
  std::vector<std::string> calls;
  Ref<Text> title;
  std::vector<Ref<Image>> pictures;
  // Only an element marked as a template can be bound here. The reverse holds too: a component
  // field may not name something inside a template.
  Prefab tile;

  void Plain() { calls.push_back("plain"); }
  void Count(int n) { calls.push_back("int " + std::to_string(n)); }
  // std::to_string prints a float with six decimals, so 0.5 is logged as "float 0.500000" and 2 as
  // "float 2.000000".
  void Volume(float v) { calls.push_back("float " + std::to_string(v)); }
  void Pick(GameObject* go) { calls.push_back("element " + (go ? go->name() : std::string("null"))); }

  // These strings are the names that layout text uses, and the refusal messages quote them, so
  // renaming one means changing the JSON and the expected messages below. The member pointer's
  // type fixes which argument a binding may give: none, an int, a float or an element path.
  static void DeclareLayout(LayoutBinding<ProbeScreen>& layout) {
    // The Button_...Clicked form carries a naming rule: a button bound to Button_PlainClicked has
    // to be called Button_Plain. VolumeChanged and Pick lack that form, so buttons named Half,
    // Whole or B may use them.
    layout.Handler("Button_PlainClicked", &ProbeScreen::Plain);
    layout.Handler("Button_CountClicked", &ProbeScreen::Count);
    layout.Handler("VolumeChanged", &ProbeScreen::Volume);
    layout.Handler("Pick", &ProbeScreen::Pick);
    layout.Field("title", &ProbeScreen::title);
    layout.Field("pictures", &ProbeScreen::pictures);
    layout.Field("tile", &ProbeScreen::tile);
  }
};

// Gives the tests a theme and the registered component types that parsing looks up by name.
// GoogleTest builds a new fixture object for each test, so a test starts with its own theme while
// the registrations are repeated.
class LayoutTest : public UiTest {
 protected:
  LayoutTest() {
    LayoutWidgets::Register();
    RegisterLayoutComponent<ProbeScreen>("ProbeScreen");
    // The only named colour: "accent" resolves to this orange, while the "teal" case depends on
    // there being no such entry.
    theme.colors["accent"] = Color(1, 0.5f, 0);
    // Names that reach these callbacks are looked up in the resources, so the missing-asset cases
    // need names that no asset has: no_such_sprite and Comic.
    theme.assets.font = [](const std::string& path) { return Resources::LoadFont(path); };
    theme.assets.sprite = [](const std::string& path) { return Resources::LoadSprite(path); };
  }
  // Returns null on refusal and leaves the reason in `error`. The path passed here opens the
  // expected messages, and the name Probe stands for the root in element paths such as Probe/A/T.
  std::shared_ptr<LayoutDocument> Parse(const std::string& json, std::string& error) {
    return LayoutDocument::Parse(json, "Test/Probe", "layouts/Test/Probe.json", "Probe", theme, error);
  }
  LayoutTheme theme;
};

// A screen root around `children` (a JSON list's inside).
std::string Screen(const std::string& children, const std::string& fields = "") {
  // Both arguments are pasted in unescaped, so they must be valid JSON fragments; an empty
  // `fields` leaves ProbeScreen with {}. The j delimiter matters because bindings such as
  // "Pick(Tile)" contain a parenthesis followed by a quote, which would end a plain raw string.
  return R"j({"components": {"ProbeScreen": {)j" + fields + R"j(}}, "children": [)j" + children + "]}";
}

// `levels` elements, each the only child of the one before.
std::string Nested(int levels) {
  // Nested(2) gives {"name": "A", "children": [{"name": "A", "children": []}]}. A level opens an
  // object and a list, so it adds two to the depth: 32 levels reach 64. An opening piece is 27
  // characters long, so the 33rd starts after 864 characters, at column 865, which is the position
  // the deep case expects.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"j({"name": "A", "children": [)j";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST_F(LayoutTest, BrokenFilesAreRefusedWithTheFileTheElementAndTheField) {
  const struct {
    std::string json;
    std::string message;
  } cases[] = {
      {"[1, 2", "layouts/Test/Probe.json: not valid JSON"},
      {Screen(R"j({"name": "A", "colour": 1})j"), "layouts/Test/Probe.json: Probe/A: colour: unknown field"},
      {Screen(R"j({"name": "A"}, {"name": "A"})j"), "layouts/Test/Probe.json: Probe/A: name: a sibling has the same name"},
      {Screen(R"j({"components": {}})j"),
       "layouts/Test/Probe.json: Probe/?: name: missing (every element below the root needs one)"},
      {Screen(R"j({"name": "A", "rect": {"anchor": "middle"}})j"),
       "layouts/Test/Probe.json: Probe/A: rect.anchor: unknown anchor 'middle'"},
      {Screen(R"j({"name": "A", "rect": {"size": [1]}})j"), "layouts/Test/Probe.json: Probe/A: rect.size: expected [x, y]"},
      {Screen(R"j({"name": "A", "components": {"Picture": {}}})j"),
       "layouts/Test/Probe.json: Probe/A: Picture: unknown component type"},
      {Screen(R"j({"name": "A", "components": {"Image": {"colour": "accent"}}})j"),
       "layouts/Test/Probe.json: Probe/A: Image.colour: unknown field"},
      {Screen(R"j({"name": "A", "components": {"Image": {"color": "teal"}}})j"),
       "layouts/Test/Probe.json: Probe/A: Image.color: no colour 'teal' in the theme"},
      {Screen(R"j({"name": "A", "components": {"Image": {"fillAmount": "half"}}})j"),
       "layouts/Test/Probe.json: Probe/A: Image.fillAmount: expected a number"},
      {Screen(R"j({"name": "A", "components": {"Image": {"sprite": "no_such_sprite"}}})j"),
       "layouts/Test/Probe.json: Probe/A: Image.sprite: no sprite 'ui/no_such_sprite.png'"},
      {Screen(R"j({"name": "A", "components": {"Text": {"font": "Comic"}}})j"),
       "layouts/Test/Probe.json: Probe/A: Text.font: no font 'Comic' in the theme or the assets"},
      {Screen(R"j({"name": "A", "components": {"Text": {"style": "loud"}}})j"),
       "layouts/Test/Probe.json: Probe/A: Text.style: no text style 'loud' in the theme"},
      {Screen(R"j({"name": "Button_Go", "components": {"Button": {"onClick": "Button_GoClicked"}}})j"),
       "layouts/Test/Probe.json: Probe/Button_Go: Button.onClick: no handler 'Button_GoClicked' on ProbeScreen"},
      {Screen(R"j({"name": "Button_Count", "components": {"Button": {"onClick": "Button_CountClicked(A)"}}}, {"name": "A"})j"),
       "layouts/Test/Probe.json: Probe/Button_Count: Button.onClick: Button_CountClicked takes an int, the binding gives 'A'"},
      {Screen(R"j({"name": "Button_Count", "components": {"Button": {"onClick": "Button_CountClicked(1.5)"}}})j"),
       "layouts/Test/Probe.json: Probe/Button_Count: Button.onClick: Button_CountClicked takes an int, the binding gives '1.5'"},
      {Screen(R"j({"name": "Button_Plain", "components": {"Button": {"onClick": "Button_PlainClicked(2)"}}})j"),
       "layouts/Test/Probe.json: Probe/Button_Plain: Button.onClick: Button_PlainClicked takes no argument, the binding gives '2'"},
      {Screen(R"j({"name": "B", "components": {"Button": {"onClick": "Pick"}}})j"),
       "layouts/Test/Probe.json: Probe/B: Button.onClick: Pick takes an element path, the binding gives no argument"},
      {Screen(R"j({"name": "B", "components": {"Button": {"onClick": "Pick(Nowhere)"}}})j"),
       "layouts/Test/Probe.json: Probe/B: Button.onClick: no element 'Nowhere'"},
      {Screen(R"j({"name": "S", "components": {"Slider": {"onValueChanged": "VolumeChanged(1)"}}})j"),
       "layouts/Test/Probe.json: Probe/S: Slider.onValueChanged: the widget passes its own value; write the handler's name alone"},
      {Screen(R"j({"name": "S", "components": {"Slider": {"onValueChanged": "Button_CountClicked"}}})j"),
       "layouts/Test/Probe.json: Probe/S: Slider.onValueChanged: Button_CountClicked takes an int, the binding gives a float"},
      {Screen(R"j({"name": "Button_Other", "components": {"Button": {"onClick": "Button_PlainClicked"}}})j"),
       "layouts/Test/Probe.json: Probe/Button_Other: Button.onClick: a button bound to Button_PlainClicked is named Button_Plain, not Button_Other"},
      {R"j({"children": [{"name": "Button_Plain", "components": {"Button": {"onClick": "Button_PlainClicked"}}}]})j",
       "layouts/Test/Probe.json: Probe/Button_Plain: Button.onClick: no screen or bar above the element declares handlers"},
      {Screen(R"j({"name": "A"})j", R"j("title": "A")j"),
       "layouts/Test/Probe.json: Probe: ProbeScreen.title: 'A' has no component of the type this field needs"},
      {Screen(R"j({"name": "A", "children": [{"name": "T"}]}, {"name": "B", "children": [{"name": "T"}]})j", R"j("title": "T")j"),
       "layouts/Test/Probe.json: Probe: ProbeScreen.title: 'T' is ambiguous (Probe/A/T, Probe/B/T)"},
      {Screen(R"j({"name": "A"})j", R"j("title": "A/Text")j"),
       "layouts/Test/Probe.json: Probe: ProbeScreen.title: no element 'Text' in Probe/A"},
      {Screen(R"j({"name": "A"})j", R"j("tile": "A")j"), "layouts/Test/Probe.json: Probe: ProbeScreen.tile: 'A' is not a template"},
      {Screen(R"j({"name": "Tile", "template": true, "components": {"Text": {}}})j", R"j("title": "Tile")j"),
       "layouts/Test/Probe.json: Probe: ProbeScreen.title: 'Tile' is inside the template Probe/Tile (a Prefab field names it)"},
      {Screen(R"j({"name": "A", "active": "yes"})j"), "layouts/Test/Probe.json: Probe/A: active: expected true or false"},
      // Reading elements this deep, one call per level, overflowed the stack.
      {Screen(R"j({"name": "A", "rect": {"size": [1e999, 0]}})j"), "layouts/Test/Probe.json: not valid JSON"},
      {Nested(100000), "layouts/Test/Probe.json: nests lists and objects more than 64 deep at line 1, column 865"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Parse(c.json, error), nullptr) << c.json;
    // Only the start is compared, so a message may carry more detail after the expected text. A
    // shorter or empty error still fails, since substr then returns less than the expected string.
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.json;
  }
}

TEST_F(LayoutTest, BrokenThemesAreRefusedWithTheFileAndTheEntry) {
  // Theme refusals name the section and entry, as in sizes.body, where layout refusals name an
  // element path. The sizes.body case ends at the colon, leaving the wording of the reason open.
  const struct {
    std::string json;
    std::string message;
  } cases[] = {
      {R"({"colors": {"accent": "#FF8000"}, "sizes": {"body": 1e999}})", "layouts/theme.json: not valid JSON"},
      {R"(["colors"])", "layouts/theme.json: expected an object"},
      {R"({"colours": {}})", "layouts/theme.json: colours: unknown section"},
      {R"({"sizes": {"body": "big"}})", "layouts/theme.json: sizes.body: "},
  };
  // Load reads from disk, so the cases share one file in a temporary directory. Messages quote the
  // separate display name layouts/theme.json, which keeps the expected text independent of where
  // that directory is.
  nitro_test::TempDir dir("theme");
  const std::string file = (dir.Path() / "theme.json").string();
  for (const auto& c : cases) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file; the
    // text is written out before Load reads it, and trunc drops the previous case.
    std::ofstream(file, std::ios::trunc) << c.json;
    LayoutTheme loaded;
    std::string error;
    // The test never creates none.json in the directory, so the refusal has to come from the first
    // file.
    EXPECT_FALSE(LayoutTheme::Load(file, "layouts/theme.json", (dir.Path() / "none.json").string(), {}, loaded, error))
        << c.json;
    EXPECT_EQ(error.substr(0, c.message.size()), c.message) << c.json;
  }
}

TEST_F(LayoutTest, ButtonsPassTheirArgumentsAndReferencesAndTemplatesAreFilled) {
  std::string error;
  // Half and Whole bind the float handler from a button, so their arguments are written in the
  // text, with 2 accepted as a float. The slider names the handler alone and supplies its own
  // value.
  auto doc = Parse(Screen(R"j(
      {"name": "Title", "components": {"Text": {"text": "HI", "color": "accent"}}},
      {"name": "Button_Plain", "components": {"Image": {}, "Button": {"onClick": "Button_PlainClicked"}}},
      {"name": "Button_Count", "components": {"Image": {}, "Button": {"onClick": "Button_CountClicked(3)"}}},
      {"name": "Half", "components": {"Image": {}, "Button": {"onClick": "VolumeChanged(0.5)"}}},
      {"name": "Whole", "components": {"Image": {}, "Button": {"onClick": "VolumeChanged(2)"}}},
      {"name": "Volume", "components": {"Slider": {"maxValue": 10, "onValueChanged": "VolumeChanged"}}},
      {"name": "Tile", "template": true, "components": {"Image": {}}, "children": [
        {"name": "Button_Select", "components": {"Image": {}, "Button": {"onClick": "Pick(Tile)"}}}]},
      {"name": "Grid"})j",
                         R"j("title": "Title", "pictures": ["Button_Plain", "Half"], "tile": "Tile")j"),
                   error);
  ASSERT_NE(doc, nullptr) << error;
  MakeCanvas();
  GameObject* root = LayoutBuilder::Build(doc, GameObject::Find("Canvas")->transform());
  auto* probe = root->GetComponent<ProbeScreen>();
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->title);
  EXPECT_EQ(probe->title->text(), "HI");
  EXPECT_EQ(probe->title->color, Color(1, 0.5f, 0));
  ASSERT_EQ(probe->pictures.size(), 2u);
  EXPECT_EQ(probe->pictures[1]->gameObject()->name(), "Half");
  // The template stays as authored, inactive; copies come from the prefab.
  EXPECT_FALSE(root->transform()->Find("Tile")->gameObject()->activeSelf());
  ASSERT_TRUE(probe->tile.valid());
  GameObject* copy = Instantiate(probe->tile, root->transform()->Find("Grid"));
  // The new name tells the copy from the template: Pick(Tile) was written against Tile, and the
  // log must say "element Tile7", which shows that the reference moved to the copy along with the
  // button.
  copy->name("Tile7");
  EXPECT_TRUE(copy->activeSelf());

  for (const char* name : {"Button_Plain", "Button_Count", "Half", "Whole"}) {
    root->transform()->Find(name)->gameObject()->GetComponent<Button>()->onClick.Invoke();
  }
  copy->transform()->Find("Button_Select")->gameObject()->GetComponent<Button>()->onClick.Invoke();
  // Setting the value from code also fires onValueChanged. 7 lies within the maxValue of 10, so it
  // arrives unclamped as "float 7.000000".
  root->transform()->Find("Volume")->gameObject()->GetComponent<Slider>()->value(7);
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"plain", "int 3", "float 0.500000", "float 2.000000",
                                                    "element Tile7", "float 7.000000"}));
}

}  // namespace

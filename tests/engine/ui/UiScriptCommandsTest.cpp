/*
 * Runs small text scripts against a canvas and checks what they did or the exact words they failed
 * with. The fixture registers the commands, builds the canvas and gives its buttons listeners that
 * write presses, releases and clicks to the journal. Run advances the script and then the world by
 * a frame, in turns, so the touches a script makes travel through the event system like a
 * finger's. Afterwards the tests read the journal, the runner's state and failure text, the
 * captured log or the input state.
 */
#include <gmock/gmock.h>

#include "UiTest.h"
#include "engine/core/ScriptRunner.h"
#include "engine/store/StoreScriptCommands.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A top bar and two screens that both hold a "Button_Back"; only the main
// screen is shown.
class UiScriptTest : public UiTest {
 protected:
  void SetUp() override {
    ScriptRunner::RegisterCoreCommands();
    RegisterStoreScriptCommands();
    RegisterUiScriptCommands();
    Canvas* canvas = MakeCanvas();
    // The bar covers screen heights 880 to 1080 and the screens below it 0 to 880, so neither
    // takes touches meant for the other.
    RectTransform* top = Element("TopBar", canvas->transform(), {0, 440}, {1920, 200}, false);
    settings = AddButton("Button_Settings", top, {800, 0});
    title = Element("text_topBarTitle", top, {0, 0}, {600, 100}, false)->gameObject()->AddComponent<Text>();
    title->text("MAIN MENU");
    title->raycastTarget = false;
    main = Element("MainMenu", canvas->transform(), {0, -100}, {1920, 880}, false);
    play = AddButton("Button_Play", main, {0, 0});
    AddButton("Button_Back", main, {-800, 300});
    RectTransform* garage = Element("Garage", canvas->transform(), {0, -100}, {1920, 880}, false);
    AddButton("Button_Back", garage, {-800, 300});
    garage->gameObject()->SetActive(false);
    RectTransform* slider = Element("Slider_Music", main, {0, -300}, {1000, 40});
    music = slider->gameObject()->AddComponent<Slider>();
    Frames(1);
  }
  Button* AddButton(const std::string& name, Transform* parent, Vector2 at) {
    RectTransform* rt = Element(name, parent, at, {200, 100});
    auto* b = rt->gameObject()->AddComponent<Button>();
    // The name is captured by copy, because the listeners outlive the reference passed to
    // AddButton.
    b->onClick.AddListener([this, name] { j.Add("clicked " + name); });
    b->onPointerDown.AddListener([this, name] { j.Add("down " + name); });
    b->onPointerUp.AddListener([this, name] { j.Add("up " + name); });
    return b;
  }
  // Runs the script to its end as the app does: the runner before each frame.
  ScriptRunner::State Run(const std::string& text) {
    runner.LoadText(text, "test.script");
    // The limit of 600 frames keeps a script that never ends from hanging the test: Run then
    // returns Running, which matches neither expected result. Leaving the loop before Frames(1)
    // adds no frame once the script is over, so a frame count taken around Run measures the script
    // alone.
    for (int frame = 0; frame < 600; ++frame) {
      if (runner.Advance() != ScriptRunner::State::Running) break;
      Frames(1);
    }
    return runner.state();
  }

  ScriptRunner runner;
  Button* settings = nullptr;
  Button* play = nullptr;
  Text* title = nullptr;
  RectTransform* main = nullptr;
  Slider* music = nullptr;
};

TEST_F(UiScriptTest, TapPressAndReleaseGoThroughTheEventSystem) {
  EXPECT_EQ(Run("tap Button_Play\n"
                "press TopBar/Button_Settings\n"
                "release Button_Settings\n"),
            ScriptRunner::State::Finished)
      << runner.failure();
  // A press and a release given as separate commands add up to a click just as a tap does, and the
  // click comes after the release. The button is found both by part of its path and by its bare
  // name.
  EXPECT_THAT(j.lines, ElementsAre("down Button_Play", "up Button_Play", "clicked Button_Play", "down Button_Settings",
                                   "up Button_Settings", "clicked Button_Settings"));
}

TEST_F(UiScriptTest, ATapTakesEffectBeforeTheNextCommand) {
  // The title changes only in the click listener, so the expect on the next line passes only if
  // the tap has run through to its click by then.
  play->onClick.AddListener([this] { title->text("GARAGE"); });
  EXPECT_EQ(Run("tap Button_Play\nexpect text text_topBarTitle ^GARAGE$\n"), ScriptRunner::State::Finished)
      << runner.failure();
}

TEST_F(UiScriptTest, BadNamesFailAndListTheCandidates) {
  struct Case {
    const char* script;
    std::vector<const char*> mentions;
  };
  // The number after test.script is the line of the failing command, hence 2 for the tap that
  // follows "frames 1". A path that leads to a hidden object is reported as inactive, not as
  // missing. "expect active" has to consider hidden objects too, which is why both Button_Back
  // objects match there.
  const Case cases[] = {
      {"tap Button_Ply", {"test.script:1:", "no object named Button_Ply", "Canvas/MainMenu/Button_Play",
                          "Canvas/TopBar/Button_Settings"}},
      {"frames 1\ntap Garage/Button_Back", {"test.script:2:", "Garage/Button_Back is inactive",
                                            "Canvas/Garage/Button_Back (inactive)"}},
      {"expect active Button_Back true", {"Button_Back is ambiguous", "Canvas/MainMenu/Button_Back",
                                          "Canvas/Garage/Button_Back (inactive)"}},
      {"expect text text_title MAIN", {"no object named text_title", "Canvas/TopBar/text_topBarTitle"}},
      {"release Button_Play", {"release Button_Play: not pressed", "pressed now: (none)"}},
      {"key down Spacebar", {"unknown key 'Spacebar'"}},
      {"drag Button_Play ten 0", {"malformed command, expected: drag NAME DX DY [SECONDS]"}},
      {"tilt 0 1", {"malformed command, expected: tilt X Y Z"}},
      {"expect text text_topBarTitle [", {"bad regex /[/"}},
  };
  // One runner serves all rows, so this also shows that a failed script does not block the next
  // one loaded. The differing messages prove that a failure is not left over from the row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), ScriptRunner::State::Failed);
    for (const char* m : c.mentions) EXPECT_THAT(runner.failure(), HasSubstr(m));
  }
}

TEST_F(UiScriptTest, AmbiguityAmongActiveObjectsAndSeveralTextsAreErrors) {
  Element("Button_Play", main, {0, 300}, {10, 10});
  EXPECT_EQ(Run("tap Button_Play"), ScriptRunner::State::Failed);
  EXPECT_THAT(runner.failure(), HasSubstr("Button_Play is ambiguous, give more of its path"));
  // The command names the button rather than a text, so the texts beneath it are candidates. With
  // two of them there is no single one to compare.
  Element("text_more", settings->transform(), {0, 0}, {50, 50}, false)->gameObject()->AddComponent<Text>();
  Element("text_other", settings->transform(), {0, 0}, {50, 50}, false)->gameObject()->AddComponent<Text>();
  EXPECT_EQ(Run("expect text Button_Settings x"), ScriptRunner::State::Failed);
  EXPECT_THAT(runner.failure(), HasSubstr("holds several texts, name one"));
  EXPECT_THAT(runner.failure(), HasSubstr("Canvas/TopBar/Button_Settings/text_more"));
}

TEST_F(UiScriptTest, TappingAButtonThatCannotBeUsedIsAnError) {
  play->interactable(false);
  EXPECT_EQ(Run("tap Button_Play"), ScriptRunner::State::Failed);
  EXPECT_THAT(runner.failure(), HasSubstr("the button Canvas/MainMenu/Button_Play is not interactable"));
  // Made interactable again first, so the second failure can only come from the component being
  // disabled.
  play->interactable(true);
  play->enabled(false);
  EXPECT_EQ(Run("press Button_Play"), ScriptRunner::State::Failed);
  EXPECT_THAT(runner.failure(), HasSubstr("is switched off"));
  // Neither refusal let a touch through to the button, not even a press without a click.
  EXPECT_THAT(j.lines, testing::IsEmpty());
}

TEST_F(UiScriptTest, ACoveredButtonGetsNothingAndTheLogSaysWhatTookTheTouch) {
  // The popup shares the main screen's centre, 540 - 100 = 440, which is also where Button_Play
  // sits. It has an image but no handler, so it stops the touch without using it, and the script
  // still finishes.
  Element("Popup", main->parent(), {0, -100}, {600, 400});  // later sibling: over Button_Play
  EXPECT_EQ(Run("tap Button_Play"), ScriptRunner::State::Finished) << runner.failure();
  EXPECT_THAT(j.lines, testing::IsEmpty());
  EXPECT_TRUE(Debug::AnyCapturedMatches("tap Button_Play: the touch at \\(960, 440\\) lands on nothing that takes it"));
}

TEST_F(UiScriptTest, DragsMoveAcrossFramesInCanvasUnits) {
  Screen::SetResolution(3840, 2160);
  EXPECT_EQ(Run("drag Slider_Music 250 0 0.5\n"), ScriptRunner::State::Finished) << runner.failure();
  // The drag starts at the slider's centre, value 0.5, and 250 of its 1000 units add 0.25. At this
  // resolution a canvas unit spans two pixels, so 250 taken as pixels would end at 0.625.
  EXPECT_NEAR(music->value(), 0.75f, 1e-3f);
  const uint64_t before = Time::frameCount();
  EXPECT_EQ(Run("drag Slider_Music -500 0\n"), ScriptRunner::State::Finished) << runner.failure();
  EXPECT_NEAR(music->value(), 0.0f, 1e-3f);
  // Without a duration the whole drag takes two frames.
  EXPECT_EQ(Time::frameCount() - before, 2u);
}

TEST_F(UiScriptTest, KeysTiltAndActivityAreScripted) {
  EXPECT_EQ(Run("key down Space\n"
                "expect active MainMenu true\n"
                "expect active Garage false\n"
                "tilt 0.5 0 -0.8\n"
                "key up space\n"),
            ScriptRunner::State::Finished)
      << runner.failure();
  EXPECT_EQ(Input::acceleration(), Vector3(0.5f, 0, -0.8f));
  // The script wrote "Space" and then "space": key names match whatever their case.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(Run("expect active Garage true"), ScriptRunner::State::Failed);
  EXPECT_THAT(runner.failure(), HasSubstr("Canvas/Garage is inactive, expected active"));
  // The anchors make this fail: the title begins with MAIN but goes on with MENU.
  EXPECT_EQ(Run("expect text text_topBarTitle ^MAIN$"), ScriptRunner::State::Failed);
  EXPECT_THAT(runner.failure(), HasSubstr("is \"MAIN MENU\", expected /^MAIN$/"));
}

}  // namespace

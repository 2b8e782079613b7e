/*
 * Checks how the player picks a mode and confirms it. A mode button stores the level type and the
 * highlight index and moves the highlight; ModeSelect then acts on the choice, opening the level
 * select for Easy and Hard or loading a course directly for Free. Tests put values in the store
 * before Build, as an earlier session would have left them.
 */
#include "game/screens/Screen_ModeSelect.h"

#include "MenuWorld.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using namespace game;

namespace {

class Screen_ModeSelectTest : public MenuWorld {
 protected:
  Screen_ModeSelectTest() {
    panels = [this](Transform*) {
      GameObject* panel = Panel("ModeSelect", KTScreenName::ModeSelect);
      screen = panel->AddComponent<Screen_ModeSelect>();
      // The order gives the stored index its meaning: 0 lights Free, 1 Easy and 2 Hard.
      for (const char* name : {"Hover_Free", "Hover_Easy", "Hover_Hard"}) {
        screen->hoverImage.push_back(RefTo(Widget<Image>(name, panel->transform())));
      }
      Panel("LevelSelect", KTScreenName::LevelSelect);
    };
    world.RegisterScene("GamePlay", [] { GameObject::Create("GamePlayMarker"); });
  }
  void Open() { GUIManager::Instance()->OpenScreen(screen->gameObject()); }
  std::vector<bool> Highlights() const {
    std::vector<bool> shown;
    for (const auto& image : screen->hoverImage) shown.push_back(image->gameObject()->activeSelf());
    return shown;
  }
  Screen_ModeSelect* screen = nullptr;
};

TEST_F(Screen_ModeSelectTest, FirstRunHighlightsEasyAndConfirmOpensTheLevelSelect) {
  Build();
  Open();
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(data->currentGameMode, LevelType::EASY);
  screen->ModeSelect();
  EXPECT_EQ(Current(), KTScreenName::LevelSelect);
}

TEST_F(Screen_ModeSelectTest, ModeButtonsRecordAndHighlightOnly) {
  struct Case {
    std::function<void(Screen_ModeSelect&, int)> button;
    int hover;
    LevelType stored;
  };
  // Easy is lit by default, so it comes last; pressed first, its highlight would prove nothing.
  const Case cases[] = {{[](Screen_ModeSelect& s, int i) { s.Button_HardModeClicked(i); }, 2, LevelType::HARD},
                        {[](Screen_ModeSelect& s, int i) { s.Button_FreeModeClicked(i); }, 0, LevelType::FREE},
                        {[](Screen_ModeSelect& s, int i) { s.Button_EasyModeClicked(i); }, 1, LevelType::EASY}};
  Build();
  Open();
  for (const Case& c : cases) {
    c.button(*screen, c.hover);
    EXPECT_EQ(Screen_ModeSelect::CURRENT_LEVELTYPE(), c.stored);
    EXPECT_EQ(store->GetInt("CurrentMode", -1), c.hover);
    std::vector<bool> expected(3, false);
    expected[static_cast<size_t>(c.hover)] = true;
    EXPECT_EQ(Highlights(), expected);
    EXPECT_EQ(Current(), KTScreenName::ModeSelect) << "nothing opens before the confirm";
  }
}

TEST_F(Screen_ModeSelectTest, HardReopensWithItsHighlightAndOpensTheLevelSelect) {
  // The level type and the highlight are separate keys, and both have to say Hard for a consistent
  // reopening.
  store->SetInt("CURRENT_LEVELTYPE", 2);
  store->SetInt("CurrentMode", 2);
  Build();
  Open();
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(data->currentGameMode, LevelType::HARD);
  screen->ModeSelect();
  EXPECT_EQ(Current(), KTScreenName::LevelSelect);
}

TEST_F(Screen_ModeSelectTest, FreeLoadsARandomFreeCourseAtOnceWithoutAnAdvert) {
  Build();
  Seconds(1.05);
  // An advert is made available, so the count of 0 at the end means it was passed over and not
  // merely missing.
  network->InterstitialLoads(true);
  Open();
  screen->Button_FreeModeClicked(0);
  screen->ModeSelect();
  EXPECT_EQ(data->currentGameMode, LevelType::FREE);
  ASSERT_NE(levels->currentSelectedLevel, nullptr);
  EXPECT_EQ(levels->currentSelectedLevel->type, LevelType::FREE);
  EXPECT_NE(Current(), KTScreenName::LevelSelect);
  // The level is chosen at once, but the scene changes on the next frame.
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "GamePlay");
  EXPECT_EQ(network->interstitialShows, 0);
}

TEST_F(Screen_ModeSelectTest, ADamagedStoredHighlightShowsEasysAndIsKept) {
  // With three highlights the valid indices are 0 to 2, so 7 falls back to Easy, index 1, without
  // being written over.
  store->SetInt("CurrentMode", 7);
  Build();
  Open();
  EXPECT_EQ(Highlights(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(store->GetInt("CurrentMode", 0), 7);
  EXPECT_TRUE(Debug::AnyCapturedMatches("CurrentMode 7"));
}

}  // namespace

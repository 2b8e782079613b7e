#include "game/screens/Screen_LevelSelect.h"

#include <gmock/gmock.h>

#include "MenuWorld.h"
#include "engine/ui/Button.h"
#include "game/screens/Screen_ModeSelect.h"
#include "game/screens/StarHandler.h"

using namespace engine;
using namespace game;

namespace {

// The templates as a layout gives them: a scroll view with its content
// area two levels down, a page, and a level button with its named parts.
Prefab ScrollView() {
  // The function just describes the objects; they come into being when the template is
  // instantiated.
  return Prefab("ScrollView", [] {
    GameObject* view = MenuWorld::Element("ScrollView");
    // The inner call makes the viewport under the view, and the outer one puts the content under
    // that.
    MenuWorld::Element("Content", MenuWorld::Element("Viewport", view->transform())->transform());
    return view;
  });
}
Prefab Page() {
  return Prefab("Page", [] { return MenuWorld::Element("Page"); });
}
Prefab LevelItem() {
  return Prefab("LevelItem", [] {
    GameObject* item = MenuWorld::Element("LevelItem");
    item->AddComponent<Button>();
    GameObject* plate = MenuWorld::Element("image_LevelTimeBg", item->transform());
    // The time is a child of its plate, so hiding the plate hides the time with it.
    MenuWorld::Element("Text_Time", plate->transform())->AddComponent<Text>();
    MenuWorld::Element("Image_Lock", item->transform())->AddComponent<Image>();
    MenuWorld::Element("Text_LevelNumber", item->transform())->AddComponent<Text>();
    auto* stars = item->AddComponent<StarHandler>();
    for (int i = 0; i < 3; ++i) {
      GameObject* star = MenuWorld::Element("Star" + std::to_string(i + 1), item->transform());
      // Stars start hidden, so any star a test counts was switched on by the screen.
      star->SetActive(false);
      stars->image_showingStars.emplace_back(star);
    }
    return item;
  });
}

class Screen_LevelSelectTest : public MenuWorld {
 protected:
  Screen_LevelSelectTest() {
    panels = [this](Transform*) {
      GameObject* panel = Panel("LevelSelect", KTScreenName::LevelSelect);
      screen = panel->AddComponent<Screen_LevelSelect>();
      screen->scrollSnapTemplate = ScrollView();
      screen->levelPageItem = Page();
      screen->levelItem = LevelItem();
      // Copied while the scene is built, so a test that wants another page size sets the field
      // before Build().
      screen->pageSize = pageSize;
      screen->text_Title = "SELECT LEVEL";
      screen->image_bg = RefTo(Widget<Image>("Background", panel->transform()));
      // Bound to no field of the screen; it is one more sibling that the scroll view has to be
      // placed under.
      Widget<Text>("Title", panel->transform());
      screen->text_levelsCategory = RefTo(Widget<Text>("Category", panel->transform()));
      screen->text_unlockedLevel = RefTo(Widget<Text>("Progress", panel->transform()));
    };
    // Gives the load a scene to switch to, so a test can check the active scene's name.
    world.RegisterScene("GamePlay", [] { GameObject::Create("GamePlayMarker"); });
  }
  void Open() {
    GUIManager::Instance()->OpenScreenExplicitly(KTScreenName::LevelSelect);
    ASSERT_EQ(Current(), KTScreenName::LevelSelect);
  }
  std::vector<Transform*> Pages() const { return screen->contentRoot->children(); }
  // Buttons are named after their level's index from zero, counted across pages: with five to a
  // page, 11 is on the third. Returns null when no page has that index.
  GameObject* LevelButton(int index) const {
    for (Transform* page : Pages()) {
      if (Transform* button = page->Find(std::to_string(index))) return button->gameObject();
    }
    return nullptr;
  }
  static bool Shown(const GameObject* item, const char* part) { return item->transform()->Find(part)->gameObject()->activeSelf(); }
  static int StarsShown(const GameObject* item) {
    int n = 0;
    // Each active star adds 1, as the bool converts to an int.
    for (const auto& star : item->GetComponent<StarHandler>()->image_showingStars) n += star->activeSelf();
    return n;
  }
  static std::string TextOf(const GameObject* item, const char* path) {
    return item->transform()->Find(path)->gameObject()->GetComponent<Text>()->text();
  }

  int pageSize = 5;
  Screen_LevelSelect* screen = nullptr;
};

TEST_F(Screen_LevelSelectTest, TwelveLevelsMakeThreePagesOfFiveFiveAndTwo) {
  Build();
  Open();
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 3u);
  // Twelve levels at five to a page: 5 + 5 + 2.
  const size_t expected[] = {5, 5, 2};
  int index = 0;
  for (size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(pages[p]->gameObject()->name(), "Page - " + std::to_string(p + 1));
    ASSERT_EQ(pages[p]->children().size(), expected[p]);
    for (Transform* button : pages[p]->children()) {
      // The name is the index from zero, while the label shows one more.
      EXPECT_EQ(button->gameObject()->name(), std::to_string(index));
      EXPECT_EQ(TextOf(button->gameObject(), "Text_LevelNumber"), std::to_string(index + 1));
      // The column is the index modulo 5, 320 apart: index 7 is in column 2, at -624 + 640 = 16.
      // With five to a page there is a single row, so y stays 153.
      EXPECT_EQ(button->localPosition(), Vector3(-624 + 320 * (index % 5), 153, 0));
      EXPECT_EQ(button->localScale(), Vector3(1.2f, 1.2f, 0));
      ++index;
    }
  }
  // Left on the index of the last level listed, 11 of 0 to 11.
  EXPECT_EQ(levels->currentLevelNumber, 11);
  EXPECT_EQ(screen->scrollSnapObject->transform()->GetSiblingIndex(), 1) << "over the backdrop, under the rest";
  EXPECT_EQ(screen->image_bg->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(Title(), "SELECT LEVEL");
  EXPECT_EQ(screen->text_levelsCategory->text(), "LEVEL SELECTION");
}

TEST_F(Screen_LevelSelectTest, PageSizeTenGivesTwoRowsThenOneButton) {
  pageSize = 10;
  Build();
  Open();
  const auto pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0]->children().size(), 10u);
  // The last column: -624 + 4 * 320 = 656.
  EXPECT_EQ(pages[0]->children()[4]->localPosition(), Vector3(656, 153, 0));
  // The sixth button starts the second row: x is back at -624 and y drops by 300, from 153 to
  // -147.
  EXPECT_EQ(pages[0]->children()[5]->localPosition(), Vector3(-624, -147, 0));
  EXPECT_EQ(pages[0]->children()[9]->localPosition(), Vector3(656, -147, 0));
  ASSERT_EQ(pages[1]->children().size(), 2u);
  // Positions start afresh on each page, so the eleventh level stands where the first one does.
  EXPECT_EQ(pages[1]->children()[0]->localPosition(), Vector3(-624, 153, 0));
  EXPECT_EQ(pages[1]->children()[1]->localPosition(), Vector3(-304, 153, 0));
}

TEST_F(Screen_LevelSelectTest, LocksTimesAndStarsAsStored) {
  Build();
  // The managers exist once Build() has run, and the screen is still closed, so these changes are
  // in place before the buttons are made.
  levels->UnlockLevel(levels->easyLevels[1].get());
  levels->SetLevelTime(levels->easyLevels[0].get(), 83.4f);
  levels->SetLevelStarsAchieved(levels->easyLevels[0].get(), 2);
  Open();
  const GameObject* done = LevelButton(0);
  // 83.4 seconds are one minute and 23 seconds; the fraction is dropped.
  EXPECT_EQ(TextOf(done, "image_LevelTimeBg/Text_Time"), "Time: 00:01:23");
  EXPECT_EQ(StarsShown(done), 2);
  const GameObject* fresh = LevelButton(1);
  // Unlocked but never finished: the plate is shown with a zero time, whereas a locked level hides
  // it.
  EXPECT_EQ(TextOf(fresh, "image_LevelTimeBg/Text_Time"), "Time: 00:00:00");
  EXPECT_TRUE(Shown(fresh, "image_LevelTimeBg"));
  EXPECT_FALSE(Shown(fresh, "Image_Lock"));
  EXPECT_EQ(StarsShown(fresh), 0);
  const GameObject* locked = LevelButton(2);
  EXPECT_TRUE(Shown(locked, "Image_Lock"));
  EXPECT_FALSE(Shown(locked, "image_LevelTimeBg"));
  EXPECT_FALSE(locked->GetComponent<Button>()->interactable()) << "a locked level ignores taps";
}

TEST_F(Screen_LevelSelectTest, ReopeningRebuildsWithFreshProgressAndKeepsEachLevelsStars) {
  Build();
  Open();
  // Stored while the first set of buttons is on show, so the reopened screen has to read it anew.
  levels->SetLevelStarsAchieved(levels->easyLevels[0].get(), 3);
  levels->UnlockAndSetNextLevel(levels->easyLevels[0].get());
  GUIManager::Instance()->Back();
  Open();
  // Gives the old pages a frame to go; counted along with the new ones they would make six.
  Frames(1);
  ASSERT_EQ(Pages().size(), 3u) << "the old pages are gone";
  EXPECT_EQ(StarsShown(LevelButton(0)), 3);
  // The stars of level 0 must not carry over to the buttons built after it.
  EXPECT_EQ(StarsShown(LevelButton(11)), 0);
  EXPECT_FALSE(Shown(LevelButton(1), "Image_Lock"));
  // The next level has index 1, and the label counts from one.
  EXPECT_EQ(screen->text_unlockedLevel->text(), "( 2 / 12 )");
}

TEST_F(Screen_LevelSelectTest, ProgressLabelOnAFirstRunAndAfterTheWrap) {
  Build();
  Open();
  EXPECT_EQ(screen->text_unlockedLevel->text(), "( 1 / 12 )");
  // There is no level after index 11, so the next one wraps to the first and the label reads 1
  // again.
  levels->UnlockAndSetNextLevel(levels->easyLevels[11].get());
  // Rebuilds the pages in place, without closing the screen.
  screen->CreateLevelPages();
  EXPECT_EQ(screen->text_unlockedLevel->text(), "( 1 / 12 )");
}

TEST_F(Screen_LevelSelectTest, HardStillListsTheEasyLevels) {
  Build();
  data->currentGameMode = LevelType::HARD;
  Open();
  EXPECT_EQ(data->currentGameMode, LevelType::EASY);
  // Twelve is the length of the easy list; the hard one has three.
  EXPECT_EQ(screen->levels.Count(), 12);
  EXPECT_EQ(screen->levels[0], levels->easyLevels[0]);
}

TEST_F(Screen_LevelSelectTest, TappingLevelThreeLogsItAndLoadsTheGame) {
  Build();
  // Unlocked first, since a locked level's button is not interactable.
  levels->UnlockLevel(levels->easyLevels[2].get());
  Open();
  LevelButton(2)->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(levels->currentSelectedLevel, levels->easyLevels[2]);
  // The log uses the index from zero, so level three is EASY_2.
  EXPECT_TRUE(Debug::AnyCapturedMatches("Current Level=EASY_2"));
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "GamePlay");
}

TEST_F(Screen_LevelSelectTest, LetsGoPlaysTheNextLevelInLine) {
  Build();
  // Finishing index 4 makes index 5 the next in line, which the button then plays without a level
  // being tapped.
  levels->UnlockAndSetNextLevel(levels->easyLevels[4].get());
  Open();
  screen->Button_LetsGoClicked();
  EXPECT_EQ(levels->currentSelectedLevel, levels->easyLevels[5]);
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "GamePlay");
}

TEST_F(Screen_LevelSelectTest, AnInterstitialStandsBeforeTheGameThenTheLoaderContinues) {
  Build();
  // Leaves time for the manager's first request before the network answers it.
  Seconds(1.05);
  network->InterstitialLoads(true);
  Open();  // may show an interstitial itself, without the loader
  // A second ad is loaded after a long wait, so one is ready even if opening the screen used up
  // the first.
  Seconds(16);
  network->InterstitialLoads(true);
  // Taken as a baseline, because the opening may already have shown an ad.
  const int shownBefore = network->interstitialShows;
  LevelButton(0)->GetComponent<Button>()->onClick.Invoke();
  EXPECT_EQ(network->interstitialShows, shownBefore + 1);
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "Menu") << "the scene waits for the loader's tap";
  // Closing the ad brings up the loader at once, and its tap then runs the scene load that was
  // held back.
  network->InterstitialCloses();
  ASSERT_EQ(Current(), KTScreenName::GameLoader);
  GameObject::Find("GameLoader/Button_TapToContinue")->GetComponent<Button>()->onClick.Invoke();
  Frames(1);
  EXPECT_EQ(world.activeScene().name(), "GamePlay");
}

}  // namespace

/*
 * Follows the rating pop-up from opening to closing: RateGame puts it over the current screen, the
 * star buttons set a score, and Submit or Not Now takes it off again, with Submit opening the
 * store page from four stars up. Build creates the rate manager, a main screen, the shipped pop-up
 * layout and the screen manager in one scene. Tests press buttons through their click events and
 * read back star sprites, the top screen and the opened URLs. A test without the fixture checks
 * how the identifier is escaped in the store address.
 */
#include <gmock/gmock.h>

#include "GameWorld.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTestClips.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/framework/GUIManager.h"
#include "game/framework/KTRateManager.h"
#include "game/framework/KTScreen.h"
#include "game/framework/KTSoundManager.h"
#include "game/framework/Screen_RatingPopUp.h"

using namespace engine;
using namespace game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RatingTest : public GameWorldTest {
 protected:
  RecordingHaptics* haptics = RecordingHaptics::Install();
  // The two blank sprites are told apart by address alone, so no image data is needed.
  std::shared_ptr<Sprite> empty = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> full = std::make_shared<Sprite>();
  // The scene callback fills these pointers. The pop-up ones stay null when Build is told to leave
  // it out, so the star and click helpers need a scene that has it.
  GameObject* mainPanel = nullptr;
  GameObject* popUpPanel = nullptr;
  Screen_RatingPopUp* popUp = nullptr;

  // A scene with a main screen, the pop-up over it and the rate manager.
  void Build(bool withPopUp = true) {
    LoadShippedLayouts();
    world.RegisterScene("UI", [this, withPopUp] {
      GameObject::Create("KTRateManager")->AddComponent<KTRateManager>();
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      mainPanel = GameObject::Create("MainMenu", canvas->transform());
      auto* screen = mainPanel->AddComponent<KTScreen>();
      screen->screenName = KTScreenName::Main;
      screen->fullScreen = true;
      screen->firstScreen = true;
      if (withPopUp) {
        popUpPanel = LayoutLibrary::Build("Common/Screen_RatingPopUp", canvas->transform());
        popUp = popUpPanel->GetComponent<Screen_RatingPopUp>();
        // Replaces the layout's sprites before the pop-up is shown; FullStars reports any star
        // carrying neither of these two.
        popUp->starEmpty = empty;
        popUp->starFull = full;
      }
      GameObject::Create("GUIManager")->AddComponent<GUIManager>();
    });
    world.LoadScene("UI");
    world.FlushSceneLoad();
    Frames(1);
  }

  // The layout's button of that name (the n-th star for Button_Star).
  Button* ButtonNamed(const std::string& name, int nth = 0) {
    for (Button* b : popUpPanel->GetComponentsInChildren<Button>(true)) {
      // The countdown runs only when the name matches, so other buttons are not counted. For nth =
      // 2 the first two matches lower it to 0 and the third is returned.
      if (b->name() == name && nth-- == 0) return b;
    }
    return nullptr;
  }
  void Click(const std::string& name, int nth = 0) {
    Button* b = ButtonNamed(name, nth);
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_NE(b, nullptr) << name << " " << nth;
    b->onClick.Invoke();
  }
  // Stars count from 1 and matches from 0, so star 3 is match 2.
  void Star(int number) { Click("Button_Star", number - 1); }

  std::vector<int> FullStars() const {
    std::vector<int> out;
    for (size_t i = 0; i < popUp->stars.size(); ++i) {
      const auto& sprite = popUp->stars[i]->sprite();
      EXPECT_TRUE(sprite == empty || sprite == full) << "star " << i + 1;
      if (sprite == full) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
  // Looks only at the top of the stack.
  bool PopUpOpen() const { return GUIManager::Instance()->CURRENTSCREENNAME() == KTScreenName::RatingPopUp; }
};

}  // namespace

TEST_F(RatingTest, RateGameOpensThePopUpOverTheCurrentScreenWithEveryStarEmpty) {
  Build();
  ASSERT_EQ(popUp->stars.size(), 5u);
  EXPECT_FALSE(popUpPanel->activeSelf());
  KTRateManager::Instance()->RateGame();
  EXPECT_TRUE(PopUpOpen());
  EXPECT_TRUE(popUpPanel->activeSelf());
  EXPECT_TRUE(mainPanel->activeSelf());  // an overlay
  EXPECT_EQ(popUp->bundleID(), Application::identifier());
  EXPECT_THAT(FullStars(), IsEmpty());
}

TEST_F(RatingTest, ALowerStarAfterAHigherOneLeavesThatManyAndSubmitOnlyCloses) {
  Build();
  KTRateManager::Instance()->RateGame();
  Star(3);
  EXPECT_THAT(FullStars(), ElementsAre(1, 2, 3));
  // The last press decides, not the highest: star 3 empties again.
  Star(2);
  EXPECT_THAT(FullStars(), ElementsAre(1, 2));
  EXPECT_EQ(popUp->starsGiven(), 2);
  Click("Button_Submit");
  EXPECT_FALSE(PopUpOpen());
  EXPECT_FALSE(popUpPanel->activeSelf());
  EXPECT_TRUE(mainPanel->activeSelf());
  EXPECT_THAT(Application::openedURLs(), IsEmpty());
}

TEST_F(RatingTest, SubmitOpensTheStorePageOnlyForFourStarsOrMore) {
  Build();
  // The zero row submits without pressing any star, and the 3 and 4 rows sit on either side of the
  // threshold.
  const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {5, true}};
  for (const auto& [stars, opens] : cases) {
    // Opened addresses pile up across rounds, so each round starts from an empty list and must add
    // exactly one or none.
    world.app().openedUrls.clear();
    KTRateManager::Instance()->RateGame();
    if (stars > 0) Star(stars);
    Click("Button_Submit");
    EXPECT_FALSE(PopUpOpen()) << stars;
    if (opens) {
      EXPECT_THAT(Application::openedURLs(), ElementsAre("market://details?id=" + Application::identifier())) << stars;
    } else {
      EXPECT_THAT(Application::openedURLs(), IsEmpty()) << stars;
    }
  }
}

TEST_F(RatingTest, NotNowClosesWithoutRatingAndTheNextShowingStartsAfresh) {
  Build();
  KTRateManager::Instance()->RateGame();
  Star(5);
  Click("Button_NotNow");
  EXPECT_FALSE(PopUpOpen());
  EXPECT_THAT(Application::openedURLs(), IsEmpty());

  KTRateManager::Instance()->RateGame();
  EXPECT_THAT(FullStars(), IsEmpty());
  EXPECT_EQ(popUp->starsGiven(), 0);
  Click("Button_Submit");  // the five stars pressed earlier are not a rating now
  EXPECT_THAT(Application::openedURLs(), IsEmpty());
}

TEST_F(RatingTest, EveryButtonGivesTheClickAndAMediumImpact) {
  // Created outside the scene that Build loads. The source pointer is used after that load, which
  // relies on the sound manager's object outliving scene changes.
  GameObject* soundObject = GameObject::Create("KTSoundManager");
  auto* source = soundObject->AddComponent<AudioSource>();
  source->playOnAwake = false;
  soundObject->AddComponent<KTSoundManager>()->sounds = {
      KTSound{{audiotest::Constant(0.5f, 48000)}, SoundType::BUTTON, 1, 1}};
  Build();
  KTRateManager::Instance()->RateGame();
  EXPECT_THAT(haptics->played, IsEmpty());  // opening is not a press
  Star(1);
  EXPECT_TRUE(source->isPlaying());
  Click("Button_NotNow");
  // The pop-up must be reopened, since Not Now has just closed it. Reopening adds no impact, so
  // three presses leave three entries.
  KTRateManager::Instance()->RateGame();
  Click("Button_Submit");
  EXPECT_THAT(haptics->played,
              ElementsAre(HapticPattern::MediumImpact, HapticPattern::MediumImpact, HapticPattern::MediumImpact));
}

TEST_F(RatingTest, RateGameWithoutAPopUpOrAScreenManagerChangesNothing) {
  KTRateManager* rate = GameObject::Create("KTRateManager")->AddComponent<KTRateManager>();
  // No GUIManager exists yet, so the call only logs.
  rate->RateGame();
  EXPECT_TRUE(Debug::AnyCapturedMatches("no screen manager"));

  Build(/*withPopUp=*/false);
  // The scene adds a KTRateManager of its own, so the test asks for the current instance again
  // instead of reusing the earlier pointer.
  KTRateManager::Instance()->RateGame();
  EXPECT_EQ(GUIManager::Instance()->navPanel().size(), 1u);
  EXPECT_EQ(GUIManager::Instance()->CURRENTSCREENNAME(), KTScreenName::Main);
  EXPECT_TRUE(Debug::AnyCapturedMatches("no RatingPopUp screen"));
}

TEST(RatingStoreURLTest, TheIdentifierIsEscapedAsAQueryValue) {
  // Letters, digits, dots, underscores, hyphens and tildes pass unchanged; other bytes become a
  // percent sign and two upper-case hex digits. Escaping & and = keeps the whole identifier inside
  // the one id value, a space becomes %20 and not a plus sign, and the two UTF-8 bytes of the
  // accented letter are escaped one by one.
  const std::pair<const char*, const char*> cases[] = {
      {"com.nitroramps.game", "market://details?id=com.nitroramps.game"},
      {"com.Example_app-2~x", "market://details?id=com.Example_app-2~x"},
      {"com.evil&id=other", "market://details?id=com.evil%26id%3Dother"},
      {"a b/#?", "market://details?id=a%20b%2F%23%3F"},
      {"caf\xc3\xa9", "market://details?id=caf%C3%A9"},
  };
  for (const auto& [id, url] : cases) EXPECT_EQ(Screen_RatingPopUp::StoreURL(id), url) << id;
}

// The win screen: best time and record, stars, the coin payment in real
// time, double coins after a watched video, the rating pop-up's run, and
// Free mode's next course.
#include "InGameScreensWorld.h"

using namespace engine;
using namespace game;

namespace {

// The fixture gives the tests a won run with figures of their choosing, so coins, stars and times
// can be compared with exact numbers instead of whatever a simulated drive produced.
class LevelWinTest : public screenstest::InGameScreensTest {
 protected:
  // The run won and the screen opened as the level run opens it, but shown
  // the given figures.
  void Won(float levelTime, int coins, int stars) {
    Race(levels->easyLevels[0]);
    run()->LevelCompleted();
    // After LevelCompleted the run takes a while to bring up the win screen itself; the last two
    // tests wait 2.6 s for that. Opening it explicitly here skips the delay.
    GUIManager::Instance()->OpenScreenExplicitly(KTScreenName::Win);
    ASSERT_EQ(Screen(), KTScreenName::Win);
    // Show starts the star reveal and the coin payment, so the waits in the tests are measured
    // from the return of Won.
    win->Show(levels->easyLevels[0], levelTime, coins, stars);
  }
  const Level* First() const { return levels->easyLevels[0].get(); }
  int Coins() const { return data->COINS(); }
};

TEST_F(LevelWinTest, BestTimeAndRecord) {
  // A stored time of 0 stands for no time yet, so 40 is a record against it although 40 is the
  // larger number. After that a run must be strictly faster: 40 against 45 is a record, 40 against
  // 40 is not.
  const struct {
    const char* name;
    float stored;
    float run;
    bool record;
    float best;
  } cases[] = {{"first win", 0, 40, true, 40},
               {"faster", 45, 40, true, 40},
               {"equal is no record", 40, 40, false, 40},
               {"slower keeps the best", 35, 40, false, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    levels->SetLevelTime(First(), c.stored);
    // Three stars are stored first so that the single star of this run would be noticed if the
    // better result were kept.
    levels->SetLevelStarsAchieved(First(), 3);
    Won(c.run, 100, 1);
    EXPECT_EQ(win->buttonNewRecord->activeSelf(), c.record);
    EXPECT_EQ(levels->GetLevelTime(First()), c.best);
    EXPECT_EQ(win->text_bestTime->text(), GameManager::FormatToTimeString(c.best));
    EXPECT_EQ(win->text_currentTime->text(), GameManager::FormatToTimeString(c.run));
    EXPECT_EQ(win->text_currentLevel->text(), "1");
    // The stars are overwritten whatever the time.
    EXPECT_EQ(levels->GetLevelStarsAchieved(First()), 1);
  }
}

TEST_F(LevelWinTest, StarsAreRevealedOneByOneWhileTheWorldStandsStill) {
  for (int stars : {1, 3}) {
    SCOPED_TRACE(stars);
    Won(30, 100, stars);
    // With the time scale at 0, a reveal driven by scaled time would never get past its start.
    Time::timeScale(0);
    // Early in the reveal the first star is out and the second is not. The second check tells
    // something about the order when three stars were earned; with one star the second stays
    // hidden anyway.
    Wait(0.1);
    EXPECT_TRUE(win->image_starFill[0]->gameObject()->activeSelf());
    EXPECT_FALSE(win->image_starFill[1]->gameObject()->activeSelf());
    Wait(1.5);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(win->image_starFill[static_cast<size_t>(i)]->gameObject()->activeSelf(), i < stars) << i;
    }
    EXPECT_NEAR(win->image_starFill[0]->transform()->localScale().x, 1.0f, 1e-4f);
    if (stars == 1) {
      // An unearned star keeps the small scale of 0.4, while an earned one has grown to 1 by the
      // end.
      EXPECT_NEAR(win->image_starFill[2]->transform()->localScale().x, 0.4f, 1e-4f);
    }
  }
}

TEST_F(LevelWinTest, CoinsArrive075sAfterShowAtAnyTimeScaleAndTwiceAfterAWatchedVideo) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    Won(30, 120, 2);
    Time::timeScale(scale);
    // The balance carries over from one pass to the next, so the payments are measured against its
    // value at the start of this pass.
    const int before = Coins();
    EXPECT_EQ(win->text_coinsGained->text(), "120");
    EXPECT_EQ(win->text_coinsDoubled->text(), "240");
    // The two waits bracket the payment at 0.75 s: nothing has been paid at 0.7 s, and everything
    // at 0.8 s.
    Wait(0.7);
    EXPECT_EQ(Coins(), before);
    Wait(0.1);
    EXPECT_EQ(Coins(), before + 120);
    EXPECT_TRUE(win->image_coinsTemplateList.back()->gameObject()->activeSelf());
    EXPECT_FALSE(win->image_coinsTemplateListDouble[0]->gameObject()->activeSelf());

    // No video ready: nothing happens, the button stays.
    win->Button_DoubleCoinsClicked();
    EXPECT_TRUE(win->buttonDoubleCoins->activeSelf());
    VideoReady();
    win->Button_DoubleCoinsClicked();
    // The counter runs on through both passes, and the click without a ready video must not have
    // raised it.
    EXPECT_EQ(network->videoShows, scale == 1.0f ? 1 : 2);
    EXPECT_TRUE(win->buttonDoubleCoins->activeSelf());  // until the video has been watched
    network->VideoWatched();
    EXPECT_EQ(win->text_coinsGained->text(), "240");
    EXPECT_FALSE(win->buttonDoubleCoins->activeSelf());
    // The label shows the doubled 240, but coinsGained stays at the base of 120. The video pays a
    // second 120 after a new 0.75 s delay, which makes 240 in total.
    EXPECT_EQ(win->coinsGained(), 120);
    Wait(0.7);
    EXPECT_EQ(Coins(), before + 120);
    Wait(0.1);
    EXPECT_EQ(Coins(), before + 240);
    EXPECT_TRUE(win->image_coinsTemplateListDouble.back()->gameObject()->activeSelf());
    // A second completion report pays nothing more.
    network->VideoWatched();
    Wait(1.0);
    EXPECT_EQ(Coins(), before + 240);
  }
}

TEST_F(LevelWinTest, TheRatingPopUpOpensAtTheSecondWonRunOnly) {
  for (int sessions : {0, 1, 2}) {
    SCOPED_TRACE(sessions);
    // The count goes up by one within Won, so a stored 1 becomes 2 and brings the pop-up, while 0
    // and 2 become 1 and 3 and leave the win screen in front. Won checks for the win screen before
    // calling Show, so the pop-up comes from Show.
    data->LEVEL_SESSIONS(sessions);
    Won(30, 100, 3);
    EXPECT_EQ(data->LEVEL_SESSIONS(), sessions + 1);
    EXPECT_EQ(Screen(), sessions + 1 == 2 ? KTScreenName::RatingPopUp : KTScreenName::Win);
  }
}

TEST_F(LevelWinTest, FreeModesNextIsAnotherCourseWhenThereAreTwoOrMore) {
  // One free level: it is played again.
  EXPECT_EQ(Screen_LevelWin::NextFreeLevel(levels->freeLevels[0].get()), levels->freeLevels[0]);
  levels->freeLevels = Ladder(LevelType::FREE, 3);
  // Sixty rounds make each of the three courses the played one 20 times, so even an occasional
  // repeat is likely to show.
  for (int i = 0; i < 60; ++i) {
    const LevelRef& played = levels->freeLevels[i % 3];
    const LevelRef next = Screen_LevelWin::NextFreeLevel(played.get());
    ASSERT_TRUE(next);
    EXPECT_NE(next, played);
  }
  // Through the button, in a Free run.
  data->currentGameMode = LevelType::FREE;
  Race(levels->freeLevels[1]);
  run()->LevelCompleted();
  Wait(2.6);
  ASSERT_EQ(Screen(), KTScreenName::Win);
  win->Button_NextLevelClicked();
  Frames(2);
  ASSERT_TRUE(levels->currentSelectedLevel);
  EXPECT_EQ(levels->currentSelectedLevel->type, LevelType::FREE);
  EXPECT_NE(levels->currentSelectedLevel, levels->freeLevels[1]);
}

TEST_F(LevelWinTest, TheLevelRunsWinOpensTheScreenAndPaysForReal) {
  Race(levels->easyLevels[1]);
  Wait(2.0);
  // Read before the win, so that the payment is counted whenever it falls after the screen opens.
  const int before = Coins();
  run()->LevelCompleted();
  Wait(2.6);
  ASSERT_EQ(Screen(), KTScreenName::Win);
  EXPECT_TRUE(levels->GetLevelTime(levels->easyLevels[1].get()) > 0);
  EXPECT_GE(levels->GetLevelStarsAchieved(levels->easyLevels[1].get()), 1);
  Wait(1.0);
  EXPECT_EQ(Coins(), before + win->coinsGained());
  // Without this, a payment of 0 would satisfy the balance check above.
  EXPECT_GT(win->coinsGained(), 0);
  EXPECT_FALSE(run()->winingParticles->activeSelf());
}

}  // namespace

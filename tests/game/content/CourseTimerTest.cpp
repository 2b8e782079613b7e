// The star time made of a careful person's clean run: that run earns three
// stars on the run clock's own rule, so does one a second slower (the clock
// may count an extra second at the start), one mistake costs the third star,
// and a careless run earns one.
#include "../gameplay/LevelRunWorld.h"
#include "game/content/CourseTimer.h"

using namespace game;

namespace {

class CourseTimerTest : public runtest::LevelRunTest {};

TEST_F(CourseTimerTest, ACleanRunEarnsThreeStarsOneMistakeTwoACarelessRunOne) {
  Managers();
  GameManager* run = Play(levels->easyLevels[0]);
  for (float clean : {18.0f, 41.0f, 49.0f, 83.0f, 150.0f, 191.0f}) {
    auto level = std::make_shared<Level>(*run->currentLevel);
    level->starsTime = CourseTimer::StarsTime(clean);
    run->currentLevel = level;
    const std::pair<float, int> cases[] = {
        {clean - 5, 3}, {clean, 3}, {clean + 1, 3},       // faster, clean, an extra second on the clock
        {clean + 3, 2}, {(clean + 1) * 1.15f, 2},          // a mistake, a slow run
        {clean * 1.4f, 1}};                                // careless
    for (auto [seconds, stars] : cases) {
      run->timer = std::floor(seconds);
      EXPECT_EQ(run->AchievedStars(), stars) << "clean " << clean << " s, run " << run->timer << " s";
    }
  }
}

}  // namespace

// The menus on the real binary, as a player goes through them: from a fresh
// install through the garage, the modes and the level select into a run,
// and settings that outlive a restart. The store is read with sqlite3.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

// One data directory serves all Play calls of a test, so a second call acts as a restart of the
// same installation, while the next test begins with an empty one.
class MenuRoadTest : public ::testing::Test {
 protected:
  MenuRoadTest() {
    // The process id and the test name keep test processes that run side by side out of each
    // other's directories.
    dir = fs::temp_directory_path() / ("nitro-menu-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed never reached its destructor, and process ids come round again, so
    // leftovers have to go before a fresh install can be assumed.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~MenuRoadTest() override { fs::remove_all(dir); }

  // Each call overwrites menu.script but leaves the data directory alone. Adverts are off unless a
  // test asks for them.
  gameprocess::Result Play(const std::string& script, const std::string& ads = "off") {
    const fs::path file = dir / "menu.script";
    std::ofstream(file) << script;
    return gameprocess::Run("--headless --ads " + ads + " --data-dir " + (dir / "data").string() + " --script " +
                            file.string());
  }
  // Gives the stored value with its type in front, such as int:500, so a value saved under the
  // wrong type fails the comparison too.
  std::string Stored(const std::string& key) const { return gameprocess::Stored(dir / "data", key); }

  fs::path dir;
};

// Button_HardMode stores level type 2 yet leads to the easy list: EASYLevel2Unlocked opens the
// button named 2, which starts easy_03 because the buttons count from 0. Expected texts are
// patterns, so the dots in LEVEL.SELECTION match any character.
TEST_F(MenuRoadTest, FirstLaunchBuysAndSelectsACarThenPlaysLevelThree) {
  const gameprocess::Result run = Play(R"(set pref COINS int 2000
set pref EASYLevel2Unlocked int 1
expect screen Main
tap Button_Play
frames 2
expect screen Garage
expect text Garage/Header/Name Buggy
tap Button_Right
frames 2
expect text Garage/Header/Name Hatch
expect active Garage/Button_BuyVehicle true
tap Button_BuyVehicle
frames 2
expect active Garage/Button_BuyVehicle false
tap Button_Select
frames 2
tap Button_Next
frames 2
expect screen ModeSelect
tap Button_HardMode
tap Button_ModeSelect
frames 2
expect screen LevelSelect
expect text Header/Category LEVEL.SELECTION
expect text Header/Progress 1./.30
tap 2
frames 3
expect log Current Level=easy_03
expect scene GamePlay
frames 30
expect active easy_03 true
expect active vehicle_hatch true
)");
  ASSERT_EQ(run.status, 0) << run.output;
  // The script starts with 2000 coins and the Hatch costs 1500, which leaves 500. It is vehicle 1,
  // the car one step to the right of the Buggy.
  EXPECT_EQ(Stored("COINS"), "int:500");
  EXPECT_EQ(Stored("Vehicle1Unlocked"), "int:1");
  EXPECT_EQ(Stored("currentSelectedVehicle"), "int:1");
  EXPECT_EQ(Stored("CURRENT_LEVELTYPE"), "int:2");
}

// The queue of two interstitials is checked first, since a missing advert proves nothing when none
// was ready to show. The advert check then runs both right after the tap and once the run has
// loaded.
TEST_F(MenuRoadTest, FreeModeStartsARunAtOnceWithoutAnAdvertAndBackWorksOnTheWay) {
  // Adverts are loaded by the time the player gets to the modes.
  const gameprocess::Result run = Play(R"(wait 2.5
expect ads queued interstitial 2
tap Button_Play
frames 2
tap Button_Next
frames 2
tap TopBar/Bar/Button_Back
frames 2
expect screen Garage
tap Button_Next
frames 2
tap Button_FreeMode
tap Button_ModeSelect
expect ad shown none
frames 3
expect scene GamePlay
expect ad shown none
)", "test");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Stored("CURRENT_LEVELTYPE"), "int:0");
  EXPECT_EQ(Stored("CurrentMode"), "int:0");
}

// Eleven taps on the minus button must end at exactly 0.0, not below it. The third option of both
// the steering and the graphics row is stored as 3.
TEST_F(MenuRoadTest, SettingsChangedFromTheBottomBarHoldAfterARestart) {
  gameprocess::Result run = Play(R"(tap BottomBar/Bar/Button_Settings
frames 2
expect screen Settings
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_SoundClicked_Negtive
tap Button_VibrationOn
tap Steering/Option3/Button_VehicleControls
tap Graphics/Option3/Button_GameGraphicsQuality
frames 2
tap Button_Close
frames 2
expect screen Main
)");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Stored("SOUND_VOLUME"), "float:0.0");
  EXPECT_EQ(Stored("IsVibrationEnabled"), "int:0");
  EXPECT_EQ(Stored("CURRENT_CONTROLS"), "int:3");
  EXPECT_EQ(Stored("GRAPHICS_QUALITY"), "int:3");

  // The log is checked before any frame is asked for, so the saved quality must be applied during
  // start-up. The settings are then opened from the top bar instead of the bottom one, and must
  // show the same choices.
  run = Play(R"(expect log Graphics quality Ultra \(level 5\)
tap TopBar/Bar/Right/Button_Settings
frames 2
expect active Button_VibrationOn/Off true
expect active Steering/Highlight_Tilt true
expect active Graphics/Highlight_High true
expect active Graphics/Highlight_Medium false
)");
  ASSERT_EQ(run.status, 0) << run.output;
}

}  // namespace

/*
 * Checks where a haptic pattern goes once it is played. Haptics::Play hands it to the installed
 * backend: the desktop one records it and writes a debug line, while a recorder put in its place
 * keeps it to itself. The tests observe this through the backend's list, the captured log and a
 * real log file, so log level and log target are shared state that a test has to put back.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "TestWorld.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {
// Kept by hand: a new pattern must be added here, or the tests that loop over this list will miss
// it. The first test also relies on the order.
constexpr HapticPattern kAll[] = {HapticPattern::LightImpact, HapticPattern::MediumImpact, HapticPattern::HeavyImpact,
                                  HapticPattern::SoftImpact,  HapticPattern::RigidImpact,  HapticPattern::Success,
                                  HapticPattern::Failure};
}  // namespace

TEST_F(WorldTest, HapticsStartOnTheDesktopBackendWhichRecordsAndLogsAtDebugLevel) {
  // The pointer form of the cast gives null for another backend, so the next check fails cleanly
  // instead of throwing.
  auto* desktop = dynamic_cast<DesktopHaptics*>(&Haptics::Backend());
  ASSERT_NE(desktop, nullptr);
  for (HapticPattern p : kAll) Haptics::Play(p);
  EXPECT_THAT(desktop->played(), ElementsAre(HapticPattern::LightImpact, HapticPattern::MediumImpact,
                                           HapticPattern::HeavyImpact, HapticPattern::SoftImpact,
                                           HapticPattern::RigidImpact, HapticPattern::Success, HapticPattern::Failure));
  for (const char* line : {"light impact", "medium impact", "heavy impact", "soft impact", "rigid impact", "success",
                           "failure"}) {
    // The text is a regular expression, and the closing $ makes the pattern's name end the line.
    EXPECT_TRUE(Debug::AnyCapturedMatches(std::string("Haptics: ") + line + "$")) << line;
  }
}

TEST_F(WorldTest, DesktopHapticsLinesReachTheLogFileOnlyAtDebugLevel) {
  // The process id keeps test runs at the same time from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("nitro-haptics-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  ASSERT_TRUE(Debug::SetFile(file));
  const LogLevel before = Debug::Level();
  Debug::SetLevel(LogLevel::Info);
  Haptics::Play(HapticPattern::SoftImpact);
  Debug::SetLevel(LogLevel::Debug);
  Haptics::Play(HapticPattern::RigidImpact);
  // Level and file are put back before the checks, so a failed check below cannot leave them
  // changed for later tests.
  Debug::SetLevel(before);
  Debug::SetFile({});
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_EQ(text.find("soft impact"), std::string::npos);
  EXPECT_NE(text.find("[debug] Haptics: rigid impact"), std::string::npos);
}

TEST_F(WorldTest, AnInstalledBackendReceivesEveryPatternAndNullRestoresTheDesktopOne) {
  RecordingHaptics* recorder = RecordingHaptics::Install();
  Haptics::Play(HapticPattern::Success);
  Haptics::Play(HapticPattern::HeavyImpact);
  EXPECT_THAT(recorder->played, ElementsAre(HapticPattern::Success, HapticPattern::HeavyImpact));
  // Proves the backend was replaced, not joined by a second one: these plays left no desktop line
  // in the log.
  EXPECT_FALSE(Debug::AnyCapturedMatches("Haptics: "));  // the desktop backend never saw them

  Haptics::Install(nullptr);
  ASSERT_NE(dynamic_cast<DesktopHaptics*>(&Haptics::Backend()), nullptr);
  Haptics::Play(HapticPattern::Failure);
  EXPECT_TRUE(Debug::AnyCapturedMatches("Haptics: failure"));
}

TEST(HapticPatternTest, EveryPatternHasItsOwnName) {
  std::set<std::string> names;
  for (HapticPattern p : kAll) names.insert(HapticPatternName(p));
  // A set drops duplicates, so two patterns sharing a name would make it smaller than the list.
  EXPECT_EQ(names.size(), std::size(kAll));
  EXPECT_EQ(names.count("unknown pattern"), 0u);
}

/*
 * Drives the haptic operations against a recording backend and checks what arrives there. Seven
 * static operations are paired with the pattern each must produce, and the stored preference
 * "IsVibrationEnabled" decides whether calls get through at all. The backend's played list grows
 * with each call that reaches it, so it has to be cleared before a comparison that concerns a
 * single round. The last test covers the component side: one manager per scene, and patterns that
 * work with no manager present.
 */
#include <gmock/gmock.h>

#include <utility>

#include "GameWorld.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/framework/KTVibrationsManager.h"

using namespace engine;
using namespace game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Operation = void (*)();
// The loops below reach the operations through this table, so an operation without a row is not
// covered by them. Expected totals come from std::size and follow when a row is added.
const std::pair<Operation, HapticPattern> kOperations[] = {
    {&KTVibrationsManager::LightImpact, HapticPattern::LightImpact},
    {&KTVibrationsManager::MediumImpact, HapticPattern::MediumImpact},
    {&KTVibrationsManager::HeavyImpact, HapticPattern::HeavyImpact},
    {&KTVibrationsManager::SoftImpact, HapticPattern::SoftImpact},
    {&KTVibrationsManager::RigidImpact, HapticPattern::RigidImpact},
    {&KTVibrationsManager::Success, HapticPattern::Success},
    {&KTVibrationsManager::Failure, HapticPattern::Failure},
};

class HapticSwitchTest : public GameWorldTest {
 protected:
  RecordingHaptics* haptics = RecordingHaptics::Install();

  // Calls every operation once; returns what reached the backend.
  std::vector<HapticPattern> PlayAll() {
    // Without the clear, a second call in the same test would also return the patterns of the
    // first.
    haptics->played.clear();
    for (const auto& [operation, pattern] : kOperations) operation();
    return haptics->played;
  }
};

}  // namespace

TEST_F(HapticSwitchTest, FreshInstallPlaysEveryPatternAsItsOwn) {
  GameObject::Create("Vibrations")->AddComponent<KTVibrationsManager>();
  EXPECT_TRUE(KTVibrationsManager::IsVibrationEnabled());
  // Reading the switch must not store its default: the key stays absent until something sets it.
  EXPECT_FALSE(PlayerPrefs::HasKey("IsVibrationEnabled"));
  for (const auto& [operation, pattern] : kOperations) {
    haptics->played.clear();
    operation();
    EXPECT_THAT(haptics->played, ElementsAre(pattern)) << HapticPatternName(pattern);
  }
}

TEST_F(HapticSwitchTest, SwitchedOffEveryPatternIsSilentUntilSwitchedOnAgain) {
  KTVibrationsManager::SetVibration(false);
  // The fallback of -1 differs from both stored values, so a key that was never written fails here
  // instead of passing as 0.
  EXPECT_EQ(PlayerPrefs::GetInt("IsVibrationEnabled", -1), 0);
  EXPECT_FALSE(KTVibrationsManager::IsVibrationEnabled());
  EXPECT_THAT(PlayAll(), IsEmpty());

  KTVibrationsManager::SetVibration(true);
  EXPECT_EQ(PlayerPrefs::GetInt("IsVibrationEnabled", -1), 1);
  EXPECT_EQ(PlayAll().size(), std::size(kOperations));
}

TEST_F(HapticSwitchTest, OnlyAStoredOneCountsAsOn) {
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& [stored, on] : cases) {
    PlayerPrefs::SetInt("IsVibrationEnabled", stored);
    EXPECT_EQ(KTVibrationsManager::IsVibrationEnabled(), on) << stored;
    EXPECT_EQ(PlayAll().size(), on ? std::size(kOperations) : 0u) << stored;
  }
  // A value of another type is not the switch at all: the default holds.
  PlayerPrefs::SetString("IsVibrationEnabled", "1");
  EXPECT_TRUE(KTVibrationsManager::IsVibrationEnabled());
}

TEST_F(HapticSwitchTest, OneManagerPerSceneNotKeptAcrossLoadsYetPatternsWorkEverywhere) {
  world.RegisterScene("Menu", [] {
    GameObject::Create("Vibrations")->AddComponent<KTVibrationsManager>();
    GameObject::Create("Copy")->AddComponent<KTVibrationsManager>();
  });
  world.RegisterScene("Other", [] { GameObject::Create("Nothing"); });
  world.LoadScene("Menu");
  world.FlushSceneLoad();
  Frames(1);
  // Both objects of the scene add a manager, and the one created first is the one that stays.
  EXPECT_EQ(world.FindObjectsOfType<KTVibrationsManager>().size(), 1u);
  EXPECT_EQ(KTVibrationsManager::Instance()->name(), "Vibrations");

  world.LoadScene("Other");
  Frames(1);
  EXPECT_EQ(KTVibrationsManager::Instance(), nullptr);
  KTVibrationsManager::Failure();  // from a scene without a manager
  // The list was not cleared in this test, so a single entry also shows that neither scene load
  // played a pattern.
  EXPECT_THAT(haptics->played, ElementsAre(HapticPattern::Failure));
}

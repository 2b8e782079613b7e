/*
 * Loads sound catalogues from JSON, first the game's own and then small fixtures, and checks both
 * the result and the refusals. A load returns a bool, fills the catalogue passed in and explains a
 * failure through the error string. The fixture class points the resource root at the source
 * assets for the length of a test, because clip paths are resolved while the catalogue loads.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"
#include "game/framework/SoundCatalogue.h"

using namespace game;
using ::testing::HasSubstr;

namespace {

// The resource root and the stderr switch are static state shared by the whole process, so the
// constructor changes them and the destructor puts them back for the tests that follow.
class SoundCatalogueTest : public ::testing::Test {
 protected:
  // The initializer list runs before the body, so the old root is read before SetRoot replaces it.
  SoundCatalogueTest() : previousRoot_(engine::Resources::Root()) {
    engine::Debug::SetStderr(false);
    engine::Resources::SetRoot(NITRO_SOURCE_ASSETS);  // the clips the fixtures name
  }
  ~SoundCatalogueTest() override {
    engine::Resources::SetRoot(previousRoot_);
    engine::Debug::SetStderr(true);
  }

  static std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path(NITRO_FIXTURES) / "sounds" / (name + ".json");
  }

 private:
  std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(SoundCatalogueTest, TheGamesCatalogueGivesEveryTypeItsClipsAndALoopingTune) {
  SoundCatalogue catalogue;
  std::string error;
  ASSERT_TRUE(SoundCatalogue::Load(std::filesystem::path(NITRO_SOURCE_ASSETS) / "catalogue" / "sounds.json", catalogue,
                                   error))
      << error;
  std::set<SoundType> types;
  for (const KTSound& sound : catalogue.sounds) {
    types.insert(sound.type);
    EXPECT_FALSE(sound.clips.empty()) << SoundTypeText(sound.type);
    for (const auto& clip : sound.clips) ASSERT_NE(clip, nullptr);
  }
  // The set drops repeated types, so equal sizes mean that each known type has at least one entry.
  EXPECT_EQ(types.size(), std::size(kAllSoundTypes));
  ASSERT_NE(catalogue.music, nullptr);
  EXPECT_GE(catalogue.music->length(), 20.0f);
  EXPECT_LE(catalogue.music->length(), 40.0f);
}

TEST_F(SoundCatalogueTest, AnEmptyClipListKeepsATypeSilent) {
  SoundCatalogue catalogue;
  std::string error;
  ASSERT_TRUE(SoundCatalogue::Load(Fixture("silent_type_allowed"), catalogue, error)) << error;
  // All eight entries load although the last has an empty clip list. An empty list is valid; a
  // list that is left out is refused, as the no_clips case below shows.
  ASSERT_EQ(catalogue.sounds.size(), 8u);
  EXPECT_EQ(catalogue.sounds.back().type, SoundType::WinFire);
  EXPECT_TRUE(catalogue.sounds.back().clips.empty());
  EXPECT_FLOAT_EQ(catalogue.sounds.front().volume, 0.8f);
}

TEST_F(SoundCatalogueTest, BrokenFilesAreRefusedNamingTheFileTheEntryAndTheField) {
  // Each row pairs a fixture name with a part of the expected error. Entries and clips are counted
  // from 0, so "clips[1]" is the second clip of its sound. Some rows leave out the file name and
  // check just the entry and the field.
  const std::pair<const char*, const char*> cases[] = {
      {"missing_file", "missing_file.json: cannot read"},
      {"not_json", "not_json.json: not valid JSON"},
      {"not_an_object", "not_an_object.json: must be an object"},
      {"unknown_top_field", "unknown_top_field.json: unknown field \"tempo\""},
      {"no_music", "no_music.json: music is missing"},
      {"music_missing_file", "music_missing_file.json: music \"sounds/no_such_tune\" is not a playable"},
      {"sounds_not_a_list", "sounds_not_a_list.json: sounds must be a list of sounds"},
      {"unknown_type", "unknown_type.json: sounds entry 0 \"Horn\": type must be one of BUTTON, Coins"},
      {"misspelt_field", "sounds entry 0 \"BUTTON\": unknown field \"volum\" (did you mean \"volume\"?)"},
      {"volume_too_loud", "sounds entry 0 \"BUTTON\": volume must be from 0 to 1, got 1.5"},
      {"pitch_zero", "sounds entry 0 \"BUTTON\": pitch must be"},
      {"no_clips", "sounds entry 0 \"BUTTON\": clips is missing"},
      {"clips_not_a_list", "sounds entry 0 \"BUTTON\": clips must be a list of clip paths"},
      {"clip_not_a_path", "sounds entry 0 \"BUTTON\": clips[1] must be a clip path"},
      {"clip_missing_file", "sounds entry 0 \"BUTTON\": clips[1] \"sounds/klick\" is not a playable"},
      {"clip_outside_assets", "clips[0] \"../tests/fixtures/sounds/click\" is not a playable"},
      {"type_twice", "sounds entry 1 \"BUTTON\": type BUTTON is already the type of entry 0"},
      {"field_twice", "field_twice.json: sounds entry 0: field \"volume\" appears twice"},
      {"type_left_out", "type_left_out.json: sounds has no entry of type WinFire"},
  };
  for (const auto& [fixture, message] : cases) {
    SoundCatalogue catalogue;
    // One placeholder entry makes a partial write visible: a load that cleared or filled the list
    // before it failed would change the size from 1.
    catalogue.sounds.resize(1);  // a failed load leaves what was there
    std::string error;
    EXPECT_FALSE(SoundCatalogue::Load(Fixture(fixture), catalogue, error)) << fixture;
    EXPECT_THAT(error, HasSubstr(message)) << fixture;
    EXPECT_EQ(catalogue.sounds.size(), 1u) << fixture;
  }
}

/*
 * Loads the shipped catalogue and checks the rules its content must keep, then feeds the loaders a
 * set of broken files and compares the error text. The good catalogue serves both halves: it is
 * examined by itself, and it is the earlier content that a failed load must leave alone. Errors
 * come back as a false result plus a string that leads from the file to the entry and the field.
 * The last test goes straight to CatalogueFile::Parse with inline text to check repeated fields at
 * several depths.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/data/CatalogueFile.h"
#include "game/data/GameCatalogue.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Both roots are macros holding string literals that the build must define.
const fs::path kAssets = NITRO_SOURCE_ASSETS;
const fs::path kFixtures = fs::path(NITRO_FIXTURES) / "catalogue";

// Binary mode keeps line-ending translation away from the picture bytes. A file that cannot be
// opened gives an empty string, which the size check at the call then reports.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(GameCatalogueTest, TheShippedCatalogueLoads) {
  GameCatalogue c;
  std::string error;
  ASSERT_TRUE(GameCatalogue::Load(kAssets, c, error)) << error;
  EXPECT_EQ(c.easyLevels.Count(), 30);
  EXPECT_EQ(c.hardLevels.Count(), 10);
  EXPECT_EQ(c.freeLevels.Count(), 5);
  // The same pacing rules apply to both lists. Free levels are left out, so their order is not
  // bound by them.
  for (const LevelsList* list : {&c.easyLevels, &c.hardLevels}) {
    // Later levels are faster, never the other way round; and longer on the
    // whole (each course's own mix of ideas sets its length).
    float first = 0, last = 0;
    // Integer division: 30 easy levels give 10, so levels 0 to 9 are weighed against 20 to 29; 10
    // hard levels give 3, so 0 to 2 against 7 to 9. The two groups never overlap.
    const int third = list->Count() / 3;
    for (int i = 1; i < list->Count(); ++i) {
      // Equal speeds in neighbouring levels pass; just a drop fails.
      EXPECT_GE((*list)[i]->boostSpeed, (*list)[i - 1]->boostSpeed) << (*list)[i]->levelTemplate;
    }
    for (int i = 0; i < third; ++i) {
      first += (*list)[i]->starsTime;
      last += (*list)[list->Count() - 1 - i]->starsTime;
    }
    // Sums over a third allow single levels to be shorter than the one before, as long as the
    // final third takes more than one and a half times as long as the first.
    EXPECT_GT(last, first * 1.5f);
  }
  EXPECT_EQ(c.easyLevels[0]->levelTemplate, "easy_01");
  EXPECT_EQ(c.easyLevels[0]->type, LevelType::EASY);
  EXPECT_EQ(c.hardLevels[9]->levelTemplate, "hard_10");
  EXPECT_EQ(c.hardLevels[9]->type, LevelType::HARD);
  EXPECT_EQ(c.freeLevels[4]->type, LevelType::FREE);

  ASSERT_GE(c.vehicleList.Count(), 6);
  EXPECT_EQ(c.vehicleList[0]->vehiclePrice, 0);  // the vehicle every player owns
  std::set<std::string> names;
  std::set<int> prices;
  for (const auto& v : c.vehicleList) {
    // The second member of insert's result is false when the value was already in the set, so a
    // duplicate fails at the entry that repeats it.
    EXPECT_TRUE(names.insert(v->vehicleName).second) << v->vehicleName;
    EXPECT_TRUE(prices.insert(v->vehiclePrice).second) << v->vehicleName;
  }

  ASSERT_GE(c.avatars.size(), 12u);
  std::set<int> ids;
  std::set<std::string> pictures;
  for (const UserAvatar& a : c.avatars) {
    EXPECT_TRUE(ids.insert(a.ID).second) << a.ID;
    const std::string png = ReadBytes(kAssets / (UserAvatar::PicturePath(a.ID) + ".png"));
    // A PNG opens with an 8-byte signature, then 4 bytes of chunk length and 4 of chunk type, so
    // the width starts at byte 16 and the height at 20. Reading both needs 24 bytes, and this must
    // stop the test before the indexing below.
    ASSERT_GE(png.size(), 24u) << a.ID;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << a.ID;
    // Joins four bytes, highest first, as PNG stores them: 00 00 01 00 gives 256. The casts matter
    // because char may be signed, and a byte of 0x80 or more would then spread its sign bits over
    // the rest.
    const auto side = [&](size_t at) {
      return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_GE(side(16), 96) << "width of avatar " << a.ID;
    EXPECT_GE(side(20), 96) << "height of avatar " << a.ID;
    // Compares whole files, so this finds byte-identical copies but not the same picture encoded
    // differently.
    EXPECT_TRUE(pictures.insert(png).second) << "avatar " << a.ID << " repeats another's picture";
  }
  // A fresh install has avatar 0 selected, so the list cannot do without it.
  EXPECT_TRUE(ids.contains(0));
}

// Entry numbers in the messages count from 0, so entry 1 "easy_02" is the second in its list. The
// quoted name or the ID in brackets is added when the entry has a usable one; an entry without a
// name is given by number alone.
TEST(GameCatalogueTest, BrokenFilesNameTheFileTheEntryAndTheField) {
  enum Kind { kLevels, kVehicles, kAvatars };
  const struct {
    const char* fixture;
    Kind kind;
    std::string message;  // the whole message, or its start when it ends in "..."
  } cases[] = {
      {"levels_bad_json.json", kLevels, "levels_bad_json.json: not valid JSON: parse error at line 4, column 61: syntax error ..."},
      {"levels_missing_field.json", kLevels,
       "levels_missing_field.json: easyLevels entry 1 \"easy_02\": starsTime is missing"},
      {"levels_wrong_type.json", kLevels,
       "levels_wrong_type.json: hardLevels entry 1 \"hard_02\": boostSpeed must be a number, got \"fast\""},
      {"levels_zero_stars_time.json", kLevels,
       "levels_zero_stars_time.json: easyLevels entry 0 \"easy_01\": starsTime must be > 0, got 0"},
      {"levels_empty_easy.json", kLevels, "levels_empty_easy.json: easyLevels must hold at least one level"},
      {"levels_bad_course_name.json", kLevels,
       "levels_bad_course_name.json: easyLevels entry 0 \"../Easy 01.json\": levelTemplate must be a name of "
       "lower-case letters, digits and _ that starts with a letter (at most 64), got \"../Easy 01.json\""},
      {"levels_unknown_field.json", kLevels,
       "levels_unknown_field.json: freeLevels entry 1 \"free_02\": unknown field \"startime\" (did you mean "
       "\"starsTime\"?)"},
      {"levels_unknown_list.json", kLevels, "levels_unknown_list.json: unknown field \"expertLevels\""},
      {"levels_missing_list.json", kLevels, "levels_missing_list.json: freeLevels is missing"},
      {"levels_duplicate_field.json", kLevels,
       "levels_duplicate_field.json: easyLevels entry 1: field \"starsTime\" appears twice"},
      {"vehicles_negative_price.json", kVehicles,
       "vehicles_negative_price.json: entry 3 \"Ranger\": vehiclePrice must be >= 0, got -5"},
      {"vehicles_fractional_price.json", kVehicles,
       "vehicles_fractional_price.json: entry 0 \"Buggy\": vehiclePrice must be a whole number, got 12.5"},
      {"vehicles_price_too_big.json", kVehicles,
       "vehicles_price_too_big.json: entry 0 \"Buggy\": vehiclePrice must be at most 2147483647, got 3000000000"},
      {"vehicles_rating_out_of_range.json", kVehicles,
       "vehicles_rating_out_of_range.json: entry 0 \"Buggy\": uiNos must be from 0 to 1, got 1.5"},
      {"vehicles_steering_out_of_range.json", kVehicles,
       "vehicles_steering_out_of_range.json: entry 0 \"Buggy\": steeringAngle must be > 0 and at most 90, got 120"},
      {"vehicles_missing_name.json", kVehicles, "vehicles_missing_name.json: entry 0: vehicleName is missing"},
      {"vehicles_unknown_field.json", kVehicles,
       "vehicles_unknown_field.json: entry 0 \"Buggy\": unknown field \"vehiclPrice\" (did you mean "
       "\"vehiclePrice\"?)"},
      {"vehicles_empty.json", kVehicles, "vehicles_empty.json: must hold at least one vehicle"},
      {"vehicles_not_a_list.json", kVehicles, "vehicles_not_a_list.json: must be a list of vehicles, got {..."},
      {"vehicles_entry_not_object.json", kVehicles,
       "vehicles_entry_not_object.json: entry 1: must be an object holding the vehicle's fields, got \"Ranger\""},
      {"avatars_duplicate_id.json", kAvatars,
       "avatars_duplicate_id.json: entry 3 (ID 2): ID 2 is already used by entry 2"},
      {"avatars_bad_type.json", kAvatars,
       "avatars_bad_type.json: entry 1 (ID 1): type must be one of WATCH, SOFT, HARD, got \"GOLD\""},
      {"avatars_type_as_number.json", kAvatars,
       "avatars_type_as_number.json: entry 0 (ID 0): type must be one of WATCH, SOFT, HARD, got 1"},
      {"avatars_negative_price.json", kAvatars,
       "avatars_negative_price.json: entry 1 (ID 1): price must be >= 0, got -300"},
      {"avatars_no_start_avatar.json", kAvatars,
       "avatars_no_start_avatar.json: no avatar has ID 0, the avatar every player starts with"},
      {"avatars_missing_picture.json", kAvatars,
       "avatars_missing_picture.json: entry 1 (ID 999): its picture Avatars-assets/999.png is missing from ..."},
      {"no_such_file.json", kVehicles, "no_such_file.json: cannot read ..."},
  };
  for (const auto& c : cases) {
    // What was loaded before a failed load is kept as it was.
    GameCatalogue kept;
    std::string error;
    // Loaded afresh for each row, so that damage done by one broken file cannot show up as a
    // failure of the next.
    ASSERT_TRUE(GameCatalogue::Load(kAssets, kept, error)) << error;
    const fs::path file = kFixtures / c.fixture;
    // Starts as true so that a kind without a case in the switch fails the check below instead of
    // passing unnoticed.
    bool loaded = true;
    switch (c.kind) {
      case kLevels: loaded = GameCatalogue::LoadLevels(file, kept, error); break;
      case kVehicles: loaded = GameCatalogue::LoadVehicles(file, kept.vehicleList, error); break;
      case kAvatars: loaded = GameCatalogue::LoadAvatars(file, kAssets, kept.avatars, error); break;
    }
    EXPECT_FALSE(loaded) << c.fixture;
    if (c.message.ends_with("...")) {
      // Drops the three dots and compares the rest as a prefix, for messages whose tail is not
      // fixed here.
      EXPECT_THAT(error, ::testing::StartsWith(c.message.substr(0, c.message.size() - 3))) << c.fixture;
    } else {
      EXPECT_EQ(error, c.message) << c.fixture;
    }
    // A level file carries three lists. When the fault is in freeLevels, a loader that stored list
    // by list could already have replaced easyLevels, so more than one list is counted.
    EXPECT_EQ(kept.easyLevels.Count(), 30) << c.fixture;
    EXPECT_EQ(kept.freeLevels.Count(), 5) << c.fixture;
    EXPECT_GE(kept.vehicleList.Count(), 6) << c.fixture;
    EXPECT_GE(kept.avatars.size(), 12u) << c.fixture;
  }
}

// A parsed JSON object keeps one value per name, so a repeat can no longer be seen once parsing is
// done and has to be caught while the text is read. The message spells out the path: "list entry 2
// k" is the object under k in the third element of list.
TEST(GameCatalogueTest, RepeatedFieldsAreFoundAtAnyDepth) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"a": 1, "a": 2})", "t.json: field \"a\" appears twice"},
      {R"([{"x": 1}, {"x": 1, "y": 2, "x": 3}])", "t.json: entry 1: field \"x\" appears twice"},
      {R"({"list": [1, [2, 3], {"k": {"deep": 1, "deep": 2}}]})", "t.json: list entry 2 k: field \"deep\" appears twice"},
  };
  for (const auto& c : cases) {
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(CatalogueFile::Parse(c.text, "t.json", out, error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
  }
  // The same name in sibling objects is no repeat.
  nlohmann::json out;
  std::string error;
  EXPECT_TRUE(CatalogueFile::Parse(R"([{"x": 1}, {"x": 2, "y": {"x": 3}}])", "t.json", out, error)) << error;
  // The inner x belongs to an object nested in one that has its own x, so this checks both that
  // the text is accepted and that the inner value is kept.
  EXPECT_EQ(out[1]["y"]["x"], 3);
}

}  // namespace

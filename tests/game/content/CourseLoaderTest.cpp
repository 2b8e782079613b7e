// Reading course files: every mistake is refused with a message naming the
// file, the entry and the field, and nothing half-read is kept.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/content/course/CourseLoader.h"
#include "game/data/CatalogueFile.h"

using namespace game;

namespace {

// Reads fixture courses through CourseLoader and checks both outcomes: a good file has its values
// compared field by field, and each broken one must fail with an expected piece of message. Load
// goes from a course name to a filled CourseData, PathFor covers just the step from name to path,
// and Read takes JSON that is already parsed, which lets a test alter the document first. The
// broken cases are a table, so a new kind of mistake needs a fixture file and one row.
const std::filesystem::path kFixtures = std::filesystem::path(NITRO_FIXTURES) / "courses";

TEST(CourseLoaderTest, ReadsAGoodCourse) {
  CourseData course;
  std::string error;
  ASSERT_TRUE(CourseLoader::Load(kFixtures, "stunt", course, error)) << error;
  EXPECT_EQ(course.name, "stunt");
  EXPECT_EQ(course.theme.timeOfDay, TimeOfDay::Sunset);
  EXPECT_TRUE(course.theme.fog);
  EXPECT_FLOAT_EQ(course.theme.fogEnd, 650);
  // Colours are written as hex bytes and held as fractions of one: 0x3f is 63, and 63 / 255 is
  // about 0.247.
  EXPECT_NEAR(course.theme.skyTop.r, 0x3f / 255.0f, 1e-6f);
  ASSERT_EQ(course.pieces.size(), 8u);
  // The order of the pieces in this fixture matters beyond this test: the validator tests erase,
  // move and resize its entries by index, and expect the ramp at 1 and the booster at 2.
  const CoursePiece& booster = course.pieces[2];
  EXPECT_EQ(booster.type, CoursePieceType::Booster);
  EXPECT_FLOAT_EQ(booster.rotation.x, -8.93f);
  EXPECT_FLOAT_EQ(booster.size.z, 8.8f);
  EXPECT_EQ(course.pieces[3].failKind, FailKind::Water);
  EXPECT_EQ(course.pieces[7].decorationKind, DecorationKind::Tree);
  EXPECT_FLOAT_EQ(course.pieces[7].scale, 1);  // left out: the default
  EXPECT_EQ(course.waypoints.size(), 11u);
  EXPECT_NEAR(course.Length(), 212.7f, 0.2f);
}

// The file is given without its extension because it serves as the course name, as the prefix of
// the expected message and as the name of the test case. The message is a fragment, so wording
// around it can change freely.
struct BrokenCase {
  const char* file;
  const char* message;
};

class CourseLoaderBrokenTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(CourseLoaderBrokenTest, RefusesWithAMessageNamingTheFileEntryAndField) {
  CourseData course;
  // A marker value: if a failed load wrote to the output, the name would no longer be this one at
  // the end.
  course.name = "untouched";
  std::string error;
  EXPECT_FALSE(CourseLoader::Load(kFixtures, GetParam().file, course, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(error.rfind(std::string(GetParam().file) + ".json: ", 0), 0u) << error;
  EXPECT_EQ(course.name, "untouched");
}

// Each row's file name becomes the test's name, so it has to be unique in the table and made of
// letters, digits and underscores. Some messages carry computed limits: in tight_curve the 6 is
// half of a 12 m wide road, and a radius of 5 falls below it.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CourseLoaderBrokenTest,
    ::testing::Values(
        BrokenCase{"bad_json", "not valid JSON"},
        BrokenCase{"unknown_piece", "pieces entry 1 \"loop\": type must be one of road, ramp, landing"},
        BrokenCase{"missing_field", "pieces entry 2 \"ramp\": height is missing"},
        BrokenCase{"wrong_type", "pieces entry 0 \"road\": length must be a number, got \"long\""},
        BrokenCase{"far_position", "pieces entry 2 \"nitro\": position must be [x, y, z] of finite numbers"},
        BrokenCase{"overflow", "number overflow"},
        BrokenCase{"no_start", "start is missing"},
        BrokenCase{"name_mismatch", "name must be the file's name \"name_mismatch\", got \"tiny\""},
        BrokenCase{"misspelt_field", "pieces entry 0 \"road\": unknown field \"lenght\" (did you mean \"length\"?)"},
        BrokenCase{"tilted_road", "pieces entry 0 \"road\": rotation of a road may only turn about the vertical"},
        BrokenCase{"no_finish", "no finish and no free_trigger"},
        BrokenCase{"one_waypoint", "waypoints must hold at least two points"},
        BrokenCase{"bad_colour", "theme: skyTop must be a colour \"#rrggbb\", got \"blue\""},
        BrokenCase{"field_twice", "field \"count\" appears twice"},
        BrokenCase{"tight_curve", "pieces entry 1 \"road\": radius must be more than half the width (6), got 5"},
        BrokenCase{"no_coins", "pieces entry 1 \"coins\": count must be >= 1, got 0"},
        BrokenCase{"fog_backwards", "theme fog: end must be beyond start"},
        BrokenCase{"steep_slope", "pieces entry 0 \"road\": rise 150 over length 200 is steeper than a car climbs"},
        BrokenCase{"fast_spinner", "pieces entry 4 \"hurdle\": spin must be"},
        BrokenCase{"slide_without_period", "pieces entry 4 \"hurdle\": period is missing: a hurdle that slides"},
        BrokenCase{"period_alone", "pieces entry 4 \"hurdle\": period is given but the hurdle neither slides nor swings"},
        BrokenCase{"spin_and_swing", "pieces entry 4 \"hurdle\": spin and swing both turn the hurdle"}),
    [](const auto& info) { return std::string(info.param.file); });

// JSON text cannot hold NaN, but a document made in code can.
TEST(CourseLoaderTest, RefusesANanInATransform) {
  nlohmann::json root;
  std::string error;
  ASSERT_TRUE(CatalogueFile::Read(kFixtures / "tiny.json", root, error)) << error;
  // Entry 3 is the finish, and index 0 of its position is x. The rest of the document stays valid,
  // so the refusal can come from nothing but this number.
  root["pieces"][3]["position"][0] = std::nan("");
  CourseData course;
  EXPECT_FALSE(CourseLoader::Read(root, "tiny.json", course, error));
  EXPECT_NE(error.find("tiny.json: pieces entry 3 \"finish\": position must be [x, y, z] of finite numbers"),
            std::string::npos)
      << error;
}

TEST(CourseLoaderTest, RefusesCourseNamesThatCouldLeaveTheFolder) {
  // The names break the rule in different ways: slashes and dots that would climb out of or down
  // from the folder, an absolute path, a capital letter, an extension, and no characters at all.
  for (const char* name : {"../catalogue/levels", "/etc/passwd", "Easy_01", "easy_01.json", "", "a/b"}) {
    SCOPED_TRACE(name);
    CourseData course;
    std::string error;
    std::filesystem::path path;
    // PathFor must refuse by itself, and Load must refuse as well. Both write to the same string,
    // so the message checked below is the one left by Load.
    EXPECT_FALSE(CourseLoader::PathFor(kFixtures, name, path, error));
    EXPECT_FALSE(CourseLoader::Load(kFixtures, name, course, error));
    EXPECT_NE(error.find("must be lower-case letters, digits and _"), std::string::npos) << error;
  }
}

TEST(CourseLoaderTest, AMissingFileNamesItself) {
  CourseData course;
  std::string error;
  EXPECT_FALSE(CourseLoader::Load(kFixtures, "no_such_course", course, error));
  EXPECT_EQ(error.rfind("no_such_course.json: cannot read", 0), 0u) << error;
}

}  // namespace
